// Sixteen bytes at a time, as one vector register holds them: the scans of
// a song's text run through its bytes at the speed of memory. GCC's and
// Clang's vector types, which compile to SSE2 where the target has it and to
// plain word operations where it has not (the 32-bit Windows build); no
// function takes or gives one, since without SSE that would change how it
// is passed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using ByteBlock = unsigned char __attribute__((vector_size(16)));
inline constexpr std::size_t kByteBlock = sizeof(ByteBlock);

/// Where the first byte of the kByteBlock at `bytes` that is `a` or `b`
/// lies; kByteBlock when none is.
inline std::size_t FirstOfTwo(const void* bytes, unsigned char a, unsigned char b) {
    ByteBlock block;
    std::memcpy(&block, bytes, sizeof block);
    const ByteBlock mask = (block == a) | (block == b);
#ifdef __SSE2__
    // One bit a byte, in one instruction.
    const int bits = _mm_movemask_epi8(reinterpret_cast<__m128i>(mask)) | (1 << kByteBlock);
    return static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(bits)));
#else
    // Little-endian: the first byte is the lowest of the first half.
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    if (halves[0] != 0) return static_cast<std::size_t>(__builtin_ctzll(halves[0])) / 8;
    if (halves[1] != 0) return 8 + static_cast<std::size_t>(__builtin_ctzll(halves[1])) / 8;
    return kByteBlock;
#endif
}

/// The same for one byte `a`.
inline std::size_t FirstOf(const void* bytes, unsigned char a) { return FirstOfTwo(bytes, a, a); }
