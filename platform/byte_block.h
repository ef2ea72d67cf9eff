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

/// One bit for each of the kByteBlock bytes at `bytes`, set where it is
/// `a`; the first byte's is the lowest.
inline std::uint32_t MaskOf(const void* bytes, unsigned char a) {
    ByteBlock block;
    std::memcpy(&block, bytes, sizeof block);
    const ByteBlock mask = block == a;
#ifdef __SSE2__
    return static_cast<std::uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(mask)));
#else
    // Each half's bytes are 0 or 0xFF: their top bits gathered by a product.
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    constexpr std::uint64_t kTops = 0x8080808080808080ull, kGather = 0x0002040810204081ull;
    const auto bits = [](std::uint64_t half) { return static_cast<std::uint32_t>(((half & kTops) * kGather) >> 56); };
    return bits(halves[0]) | bits(halves[1]) << 8;
#endif
}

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

/// The first `byte` in [from, end), or end. Not the C library's memchr:
/// the Windows one, Wine's too, looks at a byte at a time.
inline const char* FindByte(const char* from, const char* end, char byte) {
    const auto wanted = static_cast<unsigned char>(byte);
    for (; end - from >= static_cast<std::ptrdiff_t>(kByteBlock); from += kByteBlock)
        if (const std::size_t at = FirstOf(from, wanted); at != kByteBlock) return from + at;
    while (from < end && *from != byte) ++from;
    return from;
}
