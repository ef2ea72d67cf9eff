#!/bin/sh
# Names the build of the Windows program that this machine tests, runs and
# measures, for every script and make target that needs one: "win32", the
# 32-bit product itself, where 32-bit Wine starts (the kernel runs 32-bit
# Linux programs); else "win64", the same sources built as a 64-bit program.
here=$(cd "$(dirname "$0")/.." && pwd)
if "$here/cmake/wine-run.sh" --loader 32 >/dev/null; then echo win32; else echo win64; fi
