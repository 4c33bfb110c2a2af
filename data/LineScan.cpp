#include "data/LineScan.h"

#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';

bool BeginsLine(const char* Text, size_t I)
{
    return Text[I - 1] == CarriageReturn || (Text[I - 1] == LineFeed && Text[I - 2] == CarriageReturn);
}

size_t FindOneByOne(const char* Text, size_t I, size_t To, char A, char B, char Halt)
{
    for (; I < To; ++I)
        if (Text[I] == Halt || ((Text[I] == A || Text[I] == B) && BeginsLine(Text, I)))
            return I;
    return To;
}

#if defined(__x86_64__)

#define VORVIK_AVX2 __attribute__((target("avx2")))

VORVIK_AVX2 inline __m256i Load32(const char* At)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(At));
}

struct TWanted32 {
    __m256i A, B, Halt, Cr, Lf;
};

// The positions among the 32 from At that hold A or B right after a CR or
// an LF, or that hold Halt. After an LF a position begins a line only if a
// CR comes before the LF, which the caller checks: bare LFs are rare in text
// that has lines.
VORVIK_AVX2 inline unsigned Candidates32(const char* At, const TWanted32& W)
{
    const __m256i Bytes = Load32(At);
    const __m256i Before = Load32(At - 1);
    const __m256i Held = _mm256_or_si256(_mm256_cmpeq_epi8(Bytes, W.A), _mm256_cmpeq_epi8(Bytes, W.B));
    const __m256i AfterEnd = _mm256_or_si256(_mm256_cmpeq_epi8(Before, W.Cr), _mm256_cmpeq_epi8(Before, W.Lf));
    const __m256i Found = _mm256_or_si256(_mm256_and_si256(Held, AfterEnd), _mm256_cmpeq_epi8(Bytes, W.Halt));
    return static_cast<unsigned>(_mm256_movemask_epi8(Found));
}

// 64 bytes a step, without a branch until a candidate is found: in running
// text the wanted letters come every few hundred bytes, too often for a test
// of the letters alone to be predicted.
VORVIK_AVX2 size_t FindBy32(const char* Text, size_t I, size_t To, char A, char B, char Halt)
{
    const TWanted32 W {_mm256_set1_epi8(A), _mm256_set1_epi8(B), _mm256_set1_epi8(Halt),
                       _mm256_set1_epi8(CarriageReturn), _mm256_set1_epi8(LineFeed)};
    for (; I + 64 <= To; I += 64) {
        uint64_t Mask = Candidates32(Text + I, W) | uint64_t(Candidates32(Text + I + 32, W)) << 32;
        for (; Mask; Mask &= Mask - 1) {
            const size_t At = I + static_cast<size_t>(__builtin_ctzll(Mask));
            if (Text[At] == Halt || BeginsLine(Text, At))
                return At;
        }
    }
    return FindOneByOne(Text, I, To, A, B, Halt);
}

// The same 16 bytes at a time, with SSE2, which every x86-64 processor has.
size_t FindBy16(const char* Text, size_t I, size_t To, char A, char B, char Halt)
{
    const __m128i WantA = _mm_set1_epi8(A);
    const __m128i WantB = _mm_set1_epi8(B);
    const __m128i WantHalt = _mm_set1_epi8(Halt);
    const __m128i Cr = _mm_set1_epi8(CarriageReturn);
    const __m128i Lf = _mm_set1_epi8(LineFeed);
    const auto Load = [Text](size_t At) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text + At)); };
    for (; I + 16 <= To; I += 16) {
        const __m128i V = Load(I);
        const __m128i Held = _mm_or_si128(_mm_cmpeq_epi8(V, WantA), _mm_cmpeq_epi8(V, WantB));
        const __m128i Halted = _mm_cmpeq_epi8(V, WantHalt);
        if (!_mm_movemask_epi8(_mm_or_si128(Held, Halted)))
            continue;
        const __m128i Before = Load(I - 1);
        const __m128i TwoBefore = Load(I - 2);
        const __m128i Starts = _mm_or_si128(_mm_cmpeq_epi8(Before, Cr),
                                            _mm_and_si128(_mm_cmpeq_epi8(Before, Lf), _mm_cmpeq_epi8(TwoBefore, Cr)));
        const __m128i Found = _mm_or_si128(_mm_and_si128(Held, Starts), Halted);
        if (const auto Mask = static_cast<unsigned>(_mm_movemask_epi8(Found)))
            return I + static_cast<size_t>(__builtin_ctz(Mask));
    }
    return FindOneByOne(Text, I, To, A, B, Halt);
}

bool HasAvx2()
{
    static const bool Has = __builtin_cpu_supports("avx2");
    return Has;
}

#endif

} // namespace

size_t FindLineStartHolding(const char* Text, size_t From, size_t To, char A, char B, char Halt)
{
#if defined(__x86_64__)
    return HasAvx2() ? FindBy32(Text, From, To, A, B, Halt) : FindBy16(Text, From, To, A, B, Halt);
#else
    return FindOneByOne(Text, From, To, A, B, Halt);
#endif
}

size_t FindLineStartHolding(TLineScanner Scanner, const char* Text, size_t From, size_t To, char A, char B, char Halt)
{
    switch (Scanner) {
    case TLineScanner::Fastest: return FindLineStartHolding(Text, From, To, A, B, Halt);
#if defined(__x86_64__)
    case TLineScanner::Sse2: return FindBy16(Text, From, To, A, B, Halt);
#else
    case TLineScanner::Sse2: break;
#endif
    case TLineScanner::OneByOne: break;
    }
    return FindOneByOne(Text, From, To, A, B, Halt);
}
