#!/bin/sh
# Installs what building and testing need on Debian 12, if it is missing.
# `setup.sh --check build` only says what building lacks (and fails):
# the build targets check that much. `setup.sh --check` does the same for
# building and testing. Quiet and quick when everything is there already.
set -eu

# Building: both programs and their tests' programs, the packages.
build="cmake make g++ googletest g++-mingw-w64-i686 g++-mingw-w64-x86-64 libx11-dev libxcb1-dev
  qt6-base-dev qt6-l10n-tools qt6-tools-dev libacl1-dev libattr1-dev libglib2.0-dev pkg-config zlib1g-dev libvterm-dev
  python3 librsvg2-bin dpkg-dev debhelper libwayland-dev wayland-protocols libxfixes-dev clang libclang-rt-14-dev"
# Testing: Wine, X and a headless Wayland desktop, the screen reader's and the
# screenshots' readers, the desktop integration's validators, lintian.
packages="file wine wine32 wine64 xvfb xdotool x11-utils imagemagick fonts-ipafont-gothic locales libc-l10n time
  util-linux tesseract-ocr python3-pytest qt6-wayland desktop-file-utils appstream shared-mime-info fakeroot
  binutils xdg-utils libglib2.0-bin xclip lintian man-db mandoc sway grim clang-format"
# GNOME Files, the file manager drags come from in the Linux program's tests, and Orca, the screen reader
# they listen with, without the desktop their recommendations would bring.
bare_packages="nautilus dbus-daemon orca"
if [ "${1:-}" = "--check" ] && [ "${2:-}" = "build" ]; then
  packages="" bare_packages=""
fi
packages="$build $packages"

# Installed: its status says so, also while its triggers wait to run
# ("triggers-pending", "triggers-awaited") or while another apt is still
# setting it up ("unpacked", "half-configured"). One query for all of them.
installed=$(dpkg-query -W -f='${Package}:${db:Status-Status}\n' $packages $bare_packages 2>/dev/null |
  sed -n 's/^\([^:]*\):\(installed\|triggers-pending\|triggers-awaited\|unpacked\|half-configured\)$/\1/p')
missing_of() {
  for package in "$@"; do
    printf '%s\n' "$installed" | grep -qx "$package" || printf ' %s' "$package"
  done
}
missing=$(missing_of $packages)
bare_missing=$(missing_of $bare_packages)
[ -z "$missing$bare_missing" ] && exit 0

# A build only checks: it says what is missing and leaves the machine as it is.
if [ "${1:-}" = "--check" ]; then
  echo "Missing packages:$missing$bare_missing" >&2
  echo "Run 'make setup' (or 'make run' or 'make test', which set up first) to install them." >&2
  exit 1
fi

echo "Installing:$missing$bare_missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture, for 32-bit Wine."
  $sudo dpkg --add-architecture i386
fi
# Another apt (an unattended upgrade, say) is waited for, not failed on.
apt="$sudo env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600"
$apt update
[ -z "$missing" ] || $apt install -y $missing
[ -z "$bare_missing" ] || $apt install -y --no-install-recommends $bare_missing
