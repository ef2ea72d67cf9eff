# Entry points: `make run` opens the program, `make test` runs every test,
# `make bench` measures the song build, `make fuzz` fuzzes the core for a
# while (FUZZ_SECONDS per target). Each sets up what it needs first.
.PHONY: setup native win32 win64 linux host-tools test test-native test-windows test-linux run bench fuzz clean
.PHONY: install package test-package

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
SMALL_DISK = $$(./scripts/small-disk.sh)

setup:
	@./scripts/setup.sh

native win32 win64 linux: setup
	@cmake --preset $@ -DZELQ_SMALL_DISK="$(SMALL_DISK)" >/dev/null
	@cmake --build out/$@ -j $(JOBS)

# The Linux tools that the end-to-end tests drive the programs' windows with.
host-tools: setup
	@cmake --preset native -DZELQ_SMALL_DISK="$(SMALL_DISK)" >/dev/null
	@cmake --build out/native --target e2e_host_tools -j $(JOBS)

test-native: native
	@cd out/native && ctest --output-on-failure

# The Windows tests run under Wine: the 32-bit product's own where this
# machine runs 32-bit Wine, else the same code built as a 64-bit program.
test-windows: win32 host-tools
	@./scripts/wine-prefix.sh
	@if ./scripts/can-run-32bit.sh; then \
	  cd out/win32 && ctest --output-on-failure; \
	else \
	  echo "This machine runs no 32-bit programs: the Windows tests run as 64-bit programs under Wine."; \
	  $(MAKE) --no-print-directory win64 && cd out/win64 && ctest --output-on-failure; \
	fi

# The Linux program zelq-conv (out/linux/zelq-conv): its window in-process,
# and the real program from the command line.
test-linux: linux
	@cd out/linux && ctest --output-on-failure

# The install tree and both release packages, checked as a user gets them.
test-package: package
	@PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/packaging

test: test-native test-windows test-linux test-package

# `make install PREFIX=~/.local` installs the Linux program there; the
# default is /usr/local. DESTDIR, when set, is put in front of PREFIX.
PREFIX ?= /usr/local
install: linux
	@cmake --install out/linux --prefix "$(PREFIX)" --strip

# The Debian package out/linux/zelq-conv_<version>_amd64.deb and the
# Windows release out/win32/zelq-song-complier-<version>-win32.zip.
package: linux win32
	@cd out/linux && cpack --config CPackConfig.cmake
	@cd out/win32 && cpack --config CPackConfig.cmake

# Opens the program under Wine; `make run SONG=path/to/tune.asm` builds that
# file as the program's command-line mode does.
run: win32
	@./scripts/run.sh "$(SONG)"

# The benchmark measures an optimised host build without sanitizers, and the
# Windows build this machine runs: the 32-bit product, else the 64-bit one;
# then the start of the Linux program.
bench: setup win32 linux
	@cmake --preset bench >/dev/null
	@cmake --build out/bench -j $(JOBS)
	@./scripts/can-run-32bit.sh || $(MAKE) --no-print-directory win64
	@./scripts/wine-prefix.sh
	@./bench/run.sh
	@./bench/linux_start.sh
	@./bench/window_output.sh

# libFuzzer programs built with clang; new corpus entries stay under out/fuzz.
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build out/fuzz -j $(JOBS)
	@./scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf out/native out/win32 out/win64 out/linux out/bench out/fuzz
