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

bool Stops(char C, const char (&Stop)[3]) { return C == Stop[0] || C == Stop[1] || C == Stop[2]; }

// Past the CR at End, and past an LF right after it.
size_t PastLineEnd(const char* Text, size_t End, size_t To)
{
    return End + 1 < To && Text[End + 1] == LineFeed ? End + 2 : End + 1;
}

size_t CopyOneByOne(const char* Text, size_t I, size_t To, char*& Out, const char (&Stop)[3])
{
    while (I < To && !Stops(Text[I], Stop)) {
        size_t End = I;
        while (End < To && Text[End] != CarriageReturn)
            ++End;
        if (End == To)
            break;
        for (size_t K = I; K <= End; ++K)
            *Out++ = Text[K];
        I = PastLineEnd(Text, End, To);
    }
    return I;
}

#if defined(__x86_64__)

#define VORVIK_AVX2 __attribute__((target("avx2")))

VORVIK_AVX2 inline __m256i Load32(const char* At) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(At)); }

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
    const TWanted32 W{_mm256_set1_epi8(A), _mm256_set1_epi8(B), _mm256_set1_epi8(Halt),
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

// Each line is copied 32 bytes at a time as its CR is looked for, so that a
// line costs about one unpredictable branch, where it ends; lines that reach
// within 32 bytes of To are copied one byte at a time.
VORVIK_AVX2 size_t CopyBy32(const char* Text, size_t I, size_t To, char*& Out, const char (&Stop)[3])
{
    const __m256i Cr = _mm256_set1_epi8(CarriageReturn);
    while (I < To && !Stops(Text[I], Stop)) {
        size_t K = 0;
        unsigned Mask = 0;
        for (; I + K + 32 <= To; K += 32) {
            const __m256i Bytes = Load32(Text + I + K);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + K), Bytes);
            Mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(Bytes, Cr)));
            if (Mask)
                break;
        }
        if (!Mask)
            return CopyOneByOne(Text, I, To, Out, Stop);
        const size_t Length = K + static_cast<size_t>(__builtin_ctz(Mask)) + 1;
        Out += Length;
        I = PastLineEnd(Text, I + Length - 1, To);
    }
    return I;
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

size_t CopyBy16(const char* Text, size_t I, size_t To, char*& Out, const char (&Stop)[3])
{
    const __m128i Cr = _mm_set1_epi8(CarriageReturn);
    while (I < To && !Stops(Text[I], Stop)) {
        size_t K = 0;
        unsigned Mask = 0;
        for (; I + K + 16 <= To; K += 16) {
            const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text + I + K));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + K), Bytes);
            Mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Bytes, Cr)));
            if (Mask)
                break;
        }
        if (!Mask)
            return CopyOneByOne(Text, I, To, Out, Stop);
        const size_t Length = K + static_cast<size_t>(__builtin_ctz(Mask)) + 1;
        Out += Length;
        I = PastLineEnd(Text, I + Length - 1, To);
    }
    return I;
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

size_t CopyTextLines(const char* Text, size_t From, size_t To, char*& Out, const char (&Stop)[3])
{
#if defined(__x86_64__)
    return HasAvx2() ? CopyBy32(Text, From, To, Out, Stop) : CopyBy16(Text, From, To, Out, Stop);
#else
    return CopyOneByOne(Text, From, To, Out, Stop);
#endif
}

size_t CopyTextLines(TLineScanner Scanner, const char* Text, size_t From, size_t To, char*& Out, const char (&Stop)[3])
{
    switch (Scanner) {
    case TLineScanner::Fastest: return CopyTextLines(Text, From, To, Out, Stop);
#if defined(__x86_64__)
    case TLineScanner::Sse2: return CopyBy16(Text, From, To, Out, Stop);
#else
    case TLineScanner::Sse2: break;
#endif
    case TLineScanner::OneByOne: break;
    }
    return CopyOneByOne(Text, From, To, Out, Stop);
}
