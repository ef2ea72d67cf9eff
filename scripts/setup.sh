#!/bin/sh
# Installs what building and testing need on Debian 12, if it is missing.
# Quiet and quick when everything is there already.
set -eu

packages="cmake make g++ googletest file g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32 wine64 xvfb xdotool libx11-dev x11-utils
  imagemagick fonts-ipafont-gothic locales libc-l10n time util-linux tesseract-ocr python3-pytest clang libclang-rt-14-dev
  qt6-base-dev qt6-l10n-tools libacl1-dev libattr1-dev libglib2.0-dev pkg-config qt6-wayland zlib1g-dev"
# Icons, desktop files and release packages, and their tests.
packages="$packages python3 librsvg2-bin desktop-file-utils appstream shared-mime-info dpkg-dev fakeroot
  binutils xdg-utils libglib2.0-bin xclip lintian man-db"
# A headless Wayland desktop for the Linux program's tests, and their drag tool; the cursor a drag shows.
packages="$packages sway grim libwayland-dev wayland-protocols libxfixes-dev"
# GNOME Files, the file manager drags come from in the Linux program's tests, without the desktop its
# recommendations would bring.
bare_packages="nautilus dbus-daemon"

is_missing() {
  ! dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
missing=""
for package in $packages; do
  is_missing "$package" && missing="$missing $package"
done
bare_missing=""
for package in $bare_packages; do
  is_missing "$package" && bare_missing="$bare_missing $package"
done
[ -z "$missing$bare_missing" ] && exit 0

echo "Installing:$missing$bare_missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
[ -z "$missing" ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >/dev/null
[ -z "$bare_missing" ] ||
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $bare_missing >/dev/null
