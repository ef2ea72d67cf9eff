// Sixteen bytes at a time, as one vector register holds them: the scans of
// a song's text run through its bytes at the speed of memory. GCC's and
// Clang's vector types, which compile to SSE2 where the target has it and to
// plain word operations where it has not (the 32-bit Windows build).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using ByteBlock = unsigned char __attribute__((vector_size(16)));
inline constexpr std::size_t kByteBlock = sizeof(ByteBlock);

inline ByteBlock LoadBlock(const void* bytes) {
    ByteBlock block;
    std::memcpy(&block, bytes, sizeof block);
    return block;
}

/// Where the first byte of `mask` (each byte 0 or 0xFF) is set; kByteBlock
/// when none is.
inline std::size_t FirstSet(ByteBlock mask) {
#ifdef __SSE2__
    // One bit a byte, in one instruction.
    const int bits = _mm_movemask_epi8(reinterpret_cast<__m128i>(mask)) | (1 << kByteBlock);
    return static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(bits)));
#else
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    // Little-endian: the first byte is the lowest.
    if (halves[0] != 0) return static_cast<std::size_t>(__builtin_ctzll(halves[0])) / 8;
    if (halves[1] != 0) return 8 + static_cast<std::size_t>(__builtin_ctzll(halves[1])) / 8;
    return kByteBlock;
#endif
}

/// Whether any byte of `mask` is set.
inline bool AnySet(ByteBlock mask) {
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}
