# Entry points: `make run` opens the program, `make test` runs every test;
# both install what is missing first (`make setup`). `make bench` measures
# the song build, `make fuzz` fuzzes the core for a while (FUZZ_SECONDS per
# target); they and every build target only check that what they need is
# installed, and say what is missing.
.PHONY: check fuzz-long setup check-setup native win32 win64 windows-build linux host-tools test test-native test-windows test-linux run bench fuzz clean
.PHONY: install uninstall package test-package

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

setup:
	@./scripts/setup.sh

check-setup:
	@./scripts/setup.sh --check

native win32 win64 linux: check-setup
	@cmake --preset $@ >/dev/null
	@cmake --build out/$@ -j $(JOBS)

# The Linux tools that the end-to-end tests drive the programs' windows with.
host-tools: check-setup
	@cmake --preset native >/dev/null
	@cmake --build out/native --target e2e_host_tools -j $(JOBS)

test-native: native
	@cd out/native && ctest --output-on-failure

# A quick loop while working: the core's and the Linux program's tests,
# without the slow ones (the terminal peer and the end-to-end suites) and
# without Wine.
check: native linux
	@cd out/native && ctest -j $(JOBS) -LE slow --output-on-failure
	@cd out/linux && ctest -j $(JOBS) -LE slow --output-on-failure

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

test-windows: windows-build host-tools
	@./scripts/wine-prefix.sh
	@cd out/$(WINDOWS_BUILD) && ctest --output-on-failure

# The Linux program zelq-conv (out/linux/zelq-conv): its window in-process,
# and the real program from the command line.
test-linux: linux
	@cd out/linux && ctest --output-on-failure

# The install tree and both release packages, checked as a user gets them.
test-package: package
	@PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/packaging

test: setup
	@$(MAKE) --no-print-directory test-native test-windows test-linux test-package

# `make install PREFIX=~/.local` installs the Linux program there; the
# default is /usr/local. DESTDIR, when set, is put in front of PREFIX.
PREFIX ?= /usr/local
install: linux
	@cmake --install out/linux --prefix "$(PREFIX)" --strip

# Removes every file the last `make install` installed (whatever its PREFIX),
# as listed in out/linux/install_manifest.txt.
uninstall:
	@manifest=out/linux/install_manifest.txt; \
	if [ ! -f "$$manifest" ]; then echo "Nothing to remove: no $$manifest (make install writes it)."; exit 0; fi; \
	while IFS= read -r file || [ -n "$$file" ]; do \
	  if [ -e "$$file" ] || [ -L "$$file" ]; then rm -f -- "$$file" && echo "Removed $$file"; fi; \
	done <"$$manifest"; \
	rm -f -- "$$manifest"

# The Debian package out/linux/zelq-conv_<version>_amd64.deb and the
# Windows release out/win32/zelq-song-complier-<version>-win32.zip.
package: linux win32
	@cd out/linux && cpack --config CPackConfig.cmake
	@cd out/win32 && cpack --config CPackConfig.cmake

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
	rm -rf out/native out/win32 out/win64 out/linux out/bench out/fuzz
