# The same Windows program as a 64-bit one, for machines that run 64-bit
# Wine only (no 32-bit Linux programs, so no 32-bit Wine).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
