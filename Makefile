# Entry points: `make run` opens the program, `make test` runs every test;
# both install what is missing first (`make setup`). `make bench` measures
# the song build, `make fuzz` fuzzes the core for a while (FUZZ_SECONDS per
# target); they and every build target only check that what they need is
# installed, and say what is missing: the build targets only what building
# needs, the test targets the test stack as well.
.PHONY: check fuzz-long setup check-setup check-build native win32 win64 windows-build linux host-tools test test-native test-windows test-linux run bench fuzz clean
.PHONY: install uninstall package test-package translations

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

setup:
	@./scripts/setup.sh

check-setup:
	@./scripts/setup.sh --check

check-build:
	@./scripts/setup.sh --check build

native win32 win64 linux: check-build
	@cmake --preset $@ >/dev/null
	@cmake --build out/$@ -j $(JOBS)

# The Linux tools that the end-to-end tests drive the programs' windows with.
host-tools: check-build
	@cmake --preset native >/dev/null
	@cmake --build out/native --target e2e_host_tools -j $(JOBS)

# Every test run has a home, XDG folders and TMPDIR of its own under
# out/test-env (scripts/test-env.sh).
TEST_ENV = $(CURDIR)/scripts/test-env.sh

test-native: check-setup native
	@cd out/native && $(TEST_ENV) ctest --output-on-failure

# Brings the Linux program's catalogues (shell_qt/translations/) up to
# date with its sources: new texts come in unfinished, gone ones go.
# `make translations NEW=it` starts the catalogue of a new language.
translations: linux
	@if [ -n "$(NEW)" ]; then \
	  /usr/lib/qt6/bin/lupdate -silent -locations none -no-obsolete $$(cat out/linux/shell_qt/translated_sources.txt) \
	    -target-language "$(NEW)" -ts "shell_qt/translations/zelq-conv_$(NEW).ts"; \
	  cmake --preset linux >/dev/null; \
	fi
	@cmake --build out/linux --target update_translations

# A quick loop while working: the core's and the Linux program's tests,
# without the slow ones (the terminal peer and the end-to-end suites) and
# without Wine.
check: native linux
	@cd out/native && $(TEST_ENV) ctest -j $(JOBS) -LE slow --output-on-failure
	@cd out/linux && $(TEST_ENV) ctest -j $(JOBS) -LE slow --output-on-failure

# The build of the Windows program this machine runs under Wine: the 32-bit
# product where it runs 32-bit Wine, else the same code built as a 64-bit
# program (scripts/windows-build.sh decides, for every caller). The 32-bit
# product is built either way.
WINDOWS_BUILD = $$(./scripts/windows-build.sh)
windows-build: win32
	@if [ "$(WINDOWS_BUILD)" = win64 ]; then \
	  echo "This machine runs no 32-bit programs: the Windows tests run as 64-bit programs under Wine."; \
	  $(MAKE) --no-print-directory win64; \
	fi

test-windows: check-setup windows-build host-tools
	@$(TEST_ENV) ./scripts/wine-prefix.sh
	@cd out/$(WINDOWS_BUILD) && $(TEST_ENV) ctest --output-on-failure

# The Linux program zelq-conv (out/linux/zelq-conv): its window in-process,
# and the real program from the command line.
test-linux: check-setup linux
	@cd out/linux && $(TEST_ENV) ctest --output-on-failure

# The install tree and both release packages, checked as a user gets them.
test-package: check-setup package linux
	@PYTHONDONTWRITEBYTECODE=1 $(TEST_ENV) /usr/bin/python3 -m pytest -q -p no:cacheprovider \
	  --basetemp=out/package-tests tests/packaging

# The whole run leaves the user's home and /tmp as they were: checked here.
test: setup
	@mkdir -p out && ./scripts/leftovers.py before out/leftovers-before.txt
	@$(TEST_ENV) $(MAKE) --no-print-directory test-native test-windows test-linux test-package
	@./scripts/leftovers.py after out/leftovers-before.txt

# `make install PREFIX=~/.local` installs the Linux program there; the
# default is /usr/local. DESTDIR, when set, is put in front of PREFIX. It
# installs a build of the program alone (out/release), without its tests.
PREFIX ?= /usr/local
install: check-build
	@cmake --preset release >/dev/null
	@cmake --build out/release -j $(JOBS)
	@./scripts/install.sh "$(DESTDIR)" "$(PREFIX)"

# Removes what the last `make install` put, wherever it went (DESTDIR and
# PREFIX included), and the folders it made, where they are empty.
uninstall:
	@./scripts/uninstall.sh

# The Debian source and binary packages, by Debian's own tools, in
# out/debian (zelq-conv_<version>.dsc, zelq-conv_<version>_amd64.deb, ...),
# and the Windows release out/win32/zelq-song-complier-<version>-win32.zip.
# Both are the same bytes on any builder (scripts/source-date.sh).
VERSION = $(shell dpkg-parsechangelog -S Version)
package: check-build
	@cmake --preset win32 >/dev/null
	@cmake --build out/win32 --target conv -j $(JOBS)
	@./scripts/debian-package.sh
	@./scripts/windows-zip.py out/win32 out/win32/zelq-song-complier-$(VERSION)-win32.zip

# Opens the program under Wine; `make run SONG=path/to/tune.asm` builds that
# file as the program's command-line mode does.
run: setup
	@$(MAKE) --no-print-directory win32
	@./scripts/run.sh "$(SONG)"

# The benchmark measures an optimised host build without sanitizers, and the
# Windows build this machine runs: the 32-bit product, else the 64-bit one;
# then the start of the Linux program.
bench: check-setup windows-build linux
	@cmake --preset bench >/dev/null
	@cmake --build out/bench -j $(JOBS)
	@./scripts/wine-prefix.sh
	@./bench/run.sh
	@./bench/linux_start.sh
	@./bench/window_output.sh

# libFuzzer programs built with clang; new corpus entries stay under out/fuzz.
fuzz: check-setup
	@cmake --preset fuzz >/dev/null
	@cmake --build out/fuzz -j $(JOBS)
	@./scripts/fuzz.sh $(FUZZ_SECONDS)

# Every fuzz target (or those FUZZ_TARGETS names) for FUZZ_RUNS inputs
# (10^7) on all cores, within FUZZ_LONG_SECONDS (an hour) in all.
FUZZ_RUNS ?= 10000000
FUZZ_LONG_SECONDS ?= 3600
fuzz-long: check-setup
	@cmake --preset fuzz >/dev/null
	@cmake --build out/fuzz -j $(JOBS)
	@./scripts/fuzz-long.sh $(FUZZ_RUNS) $(FUZZ_LONG_SECONDS)

clean:
	rm -rf out/native out/win32 out/win64 out/linux out/release out/debian out/bench out/fuzz
