#!/bin/sh
# Exit 0 when this machine runs 32-bit Wine (its kernel runs 32-bit Linux
# programs), 1 when it does not.
/usr/lib/wine/wine --version >/dev/null 2>&1
