#include "data/LineScan.h"

#include <array>
#include <cstdint>
#include <cstring>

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

constexpr char Directive = '#';
constexpr char Closing = '}';

// "#" and then "SPACE" in either letter case, as the keyword test reads the
// line's characters 2 to 6: the keyword's letters are ASCII, and no byte
// but a letter's two cases upper-cases to one of them.
bool IsSpaceDirective(const char* Line, size_t Length)
{
    static constexpr char Keyword[] = "space";
    if (Length < 6 || Line[0] != Directive)
        return false;
    for (size_t K = 0; K < 5; ++K)
        if ((Line[K + 1] | 0x20) != Keyword[K])
            return false;
    return true;
}

// Past the CR at End, and past an LF right after it.
size_t PastLineEnd(const char* Text, size_t End, size_t To)
{
    return End + 1 < To && Text[End + 1] == LineFeed ? End + 2 : End + 1;
}

size_t CopyOneByOne(const char* Text, size_t I, size_t To, char*& Out)
{
    while (I < To && Text[I] != Closing) {
        size_t End = I;
        while (End < To && Text[End] != CarriageReturn)
            ++End;
        if (End == To)
            break;
        if (Text[I] == Directive) {
            if (!IsSpaceDirective(Text + I, End - I))
                break;
            *Out++ = CarriageReturn;
        } else if (End > I) {
            for (size_t K = I; K <= End; ++K)
                *Out++ = Text[K];
        }
        I = PastLineEnd(Text, End, To);
    }
    return I;
}

#if defined(__x86_64__)

// Every processor with AVX2 has POPCNT and BMI1 too; all are asked for.
#define VORVIK_AVX2 __attribute__((target("avx2,popcnt,bmi")))

VORVIK_AVX2 inline __m256i Load32(const char* At) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(At)); }

// A and B are a letter's two cases, or any two bytes that differ in one
// bit: a byte with that bit set equals Wanted where it is one of them.
struct TWanted32 {
    __m256i Fold, Wanted, Halt;
};

bool OneBitApart(char A, char B) { return __builtin_popcount(unsigned(uint8_t(A ^ B))) <= 1; }

// The positions among the 32 from At that hold A or B right after a byte
// from 8 to 15 (which a CR and an LF are), or that hold Halt. The caller
// checks that such a position does begin a line: the bytes 8 to 15 other
// than the line ends (a tab, mostly) are rare in text, and so are bare LFs
// in text that has lines.
VORVIK_AVX2 inline unsigned Candidates32(const char* At, const TWanted32& W)
{
    const __m256i Bytes = Load32(At);
    const __m256i Before = Load32(At - 1);
    const __m256i Held = _mm256_cmpeq_epi8(_mm256_or_si256(Bytes, W.Fold), W.Wanted);
    const __m256i AfterControl =
        _mm256_cmpeq_epi8(_mm256_or_si256(Before, _mm256_set1_epi8(0x07)), _mm256_set1_epi8(0x0F));
    const __m256i Found = _mm256_or_si256(_mm256_and_si256(Held, AfterControl), _mm256_cmpeq_epi8(Bytes, W.Halt));
    return static_cast<unsigned>(_mm256_movemask_epi8(Found));
}

// 64 bytes a step, without a branch until a candidate is found: in running
// text the wanted letters come every few hundred bytes, too often for a test
// of the letters alone to be predicted. A and B must be one bit apart.
VORVIK_AVX2 size_t FindBy32(const char* Text, size_t I, size_t To, char A, char B, char Halt)
{
    const char Fold = static_cast<char>(A ^ B);
    const TWanted32 W{_mm256_set1_epi8(Fold), _mm256_set1_epi8(static_cast<char>(A | Fold)), _mm256_set1_epi8(Halt)};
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

// For each mask of the bytes of an 8-byte group that stay, the shuffle that
// packs them at the group's start (0x80 makes a byte zero).
constexpr std::array<uint64_t, 256> MakePackTable()
{
    std::array<uint64_t, 256> Table{};
    for (unsigned Mask = 0; Mask < 256; ++Mask) {
        uint64_t Order = 0x8080808080808080;
        unsigned Packed = 0;
        for (unsigned Byte = 0; Byte < 8; ++Byte)
            if (Mask >> Byte & 1) {
                Order &= ~(uint64_t(0xFF) << (8 * Packed));
                Order |= uint64_t(Byte) << (8 * Packed);
                ++Packed;
            }
        Table[Mask] = Order;
    }
    return Table;
}

constexpr std::array<uint64_t, 256> PackTable = MakePackTable();

// The 64 bytes at Block whose bits are set in Keep, in their order, at Out;
// up to 8 bytes beyond them are written over.
VORVIK_AVX2 inline void Pack64(const char* Block, uint64_t Keep, char*& Out)
{
    for (unsigned Group = 0; Group < 64; Group += 16) {
        const auto Low = unsigned(Keep >> Group) & 0xFF;
        const auto High = unsigned(Keep >> (Group + 8)) & 0xFF;
        const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Block + Group));
        const __m128i Order = _mm_set_epi64x(int64_t(PackTable[High] + 0x0808080808080808), int64_t(PackTable[Low]));
        const __m128i Packed = _mm_shuffle_epi8(Bytes, Order);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(Out), Packed);
        Out += __builtin_popcount(Low);
        _mm_storeh_pd(reinterpret_cast<double*>(Out), _mm_castsi128_pd(Packed));
        Out += __builtin_popcount(High);
    }
}

VORVIK_AVX2 inline uint64_t Equal64(__m256i Low, __m256i High, __m256i Byte)
{
    return uint64_t(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(Low, Byte))))
           | uint64_t(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(High, Byte)))) << 32;
}

// The space directive test on the 8 bytes at Line, which begins with "#".
inline bool IsSpaceWord(const char* Line)
{
    uint64_t Word;
    std::memcpy(&Word, Line, sizeof Word);
    constexpr uint64_t Keyword = 0x656361707323; // "#space", little-endian
    return ((Word | 0x202020202000) & 0xFFFFFFFFFFFF) == Keyword;
}

size_t CopyBy16(const char* Text, size_t I, size_t To, char*& Out);

// 64 bytes a step, as bit masks and without a branch on the lines: what a
// line end, an empty line and a space directive drop is marked in a mask of
// the bytes that stay, and those are packed to Out 16 at a time. Only a
// step that holds a directive, or a line the caller must see, branches. The
// bytes before To that are too few for a step are copied line by line, from
// the last line start the steps reached.
VORVIK_AVX2 size_t CopyBy64(const char* Text, size_t I, size_t To, char*& Out)
{
    // Kept apart from Out: the stores through a char pointer might write
    // over Out itself, which would then be read back after every store.
    char* Next = Out;
    const __m256i Cr = _mm256_set1_epi8(CarriageReturn);
    const __m256i Lf = _mm256_set1_epi8(LineFeed);
    const __m256i Hash = _mm256_set1_epi8(Directive);
    const __m256i Brace = _mm256_set1_epi8(Closing);
    // Bit 0 of the next step: the byte before it is a CR; it begins a line
    // (I does, to start with); it lies in a space directive whose CR is
    // still ahead.
    uint64_t AfterCr = 0;
    uint64_t Begins = 1;
    uint64_t InSpace = 0;
    // The last step that began a line: where it is, its line starts, the
    // bytes it kept and where they went. The first step begins one.
    size_t LastStart = I;
    uint64_t LastStarts = 0;
    uint64_t LastKeep = 0;
    char* LastOut = Next;
    // A directive that begins in a step is tested on its first 8 bytes.
    while (To - I >= 64 + 8) {
        const char* const Block = Text + I;
        const __m256i Low = Load32(Block);
        const __m256i High = Load32(Block + 32);
        const uint64_t Ends = Equal64(Low, High, Cr);
        const uint64_t Feeds = Equal64(Low, High, Lf);
        const uint64_t AfterEnd = Ends << 1 | AfterCr;
        const uint64_t DroppedFeeds = Feeds & AfterEnd;
        const uint64_t Starts = (AfterEnd & ~Feeds) | DroppedFeeds << 1 | Begins;
        // The lines that begin with "#" or "}": space directives, or lines
        // the caller must see. The first is tested without a branch (on the
        // step's first bytes where there is none); a step seldom holds more.
        const uint64_t Marked =
            Starts
            & (uint64_t(unsigned(_mm256_movemask_epi8(
                   _mm256_or_si256(_mm256_cmpeq_epi8(Low, Hash), _mm256_cmpeq_epi8(Low, Brace)))))
               | uint64_t(unsigned(_mm256_movemask_epi8(
                     _mm256_or_si256(_mm256_cmpeq_epi8(High, Hash), _mm256_cmpeq_epi8(High, Brace)))))
                     << 32);
        uint64_t Spaces = IsSpaceWord(Block + (_tzcnt_u64(Marked) & 63)) ? Marked & (0 - Marked) : 0;
        for (uint64_t Rest = Marked & (Marked - 1); Rest; Rest &= Rest - 1) {
            const auto At = unsigned(__builtin_ctzll(Rest));
            if (IsSpaceWord(Block + At))
                Spaces |= uint64_t(1) << At;
        }
        // A borrow runs from each directive's "#" up to its CR, so the
        // difference flips the bytes from the one to the other; one that
        // runs out of the step leaves the directive open into the next.
        uint64_t Borrowed;
        const bool Open = __builtin_sub_overflow(Ends, Spaces | InSpace, &Borrowed);
        const uint64_t SpaceBytes = (Borrowed ^ Ends) & ~Ends;
        const uint64_t Keep = ~(DroppedFeeds | (Starts & Ends) | SpaceBytes);
        if (const uint64_t Stops = Marked & ~Spaces) {
            const auto At = unsigned(__builtin_ctzll(Stops));
            Pack64(Block, Keep & ((uint64_t(1) << At) - 1), Next);
            Out = Next;
            return I + At;
        }
        if (Starts) {
            LastStart = I;
            LastStarts = Starts;
            LastKeep = Keep;
            LastOut = Next;
        }
        Pack64(Block, Keep, Next);
        AfterCr = Ends >> 63;
        Begins = DroppedFeeds >> 63;
        InSpace = Open;
        I += 64;
    }
    // The steps ended on a line end, or the last line they began is taken
    // again from its start.
    size_t LineStart = I;
    if (AfterCr) {
        LineStart += Text[I] == LineFeed;
    } else if (!Begins) {
        const auto Last = unsigned(63 - __builtin_clzll(LastStarts));
        LineStart = LastStart + Last;
        Next = LastOut + __builtin_popcountll(LastKeep & ((uint64_t(1) << Last) - 1));
    }
    Out = Next;
    return CopyBy16(Text, LineStart, To, Out);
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

// Each line is copied 16 bytes at a time as its CR is looked for, so that a
// line costs about one unpredictable branch, where it ends; then it is kept,
// or replaced by a lone CR, or dropped, as it begins. Lines that reach within
// 16 bytes of To are copied one byte at a time.
size_t CopyBy16(const char* Text, size_t I, size_t To, char*& Out)
{
    const __m128i Cr = _mm_set1_epi8(CarriageReturn);
    while (I < To && Text[I] != Closing) {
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
            return CopyOneByOne(Text, I, To, Out);
        const size_t Length = K + static_cast<size_t>(__builtin_ctz(Mask));
        if (Text[I] == Directive) {
            if (!IsSpaceDirective(Text + I, Length))
                return I;
            *Out++ = CarriageReturn;
        } else if (Length > 0) {
            Out += Length + 1;
        }
        I = PastLineEnd(Text, I + Length, To);
    }
    return I;
}

bool HasAvx2()
{
    static const bool Has =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
    return Has;
}

#endif

} // namespace

size_t FindLineStartHolding(const char* Text, size_t From, size_t To, char A, char B, char Halt)
{
#if defined(__x86_64__)
    return HasAvx2() && OneBitApart(A, B) ? FindBy32(Text, From, To, A, B, Halt) : FindBy16(Text, From, To, A, B, Halt);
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

size_t CopyBodyLines(const char* Text, size_t From, size_t To, char*& Out)
{
#if defined(__x86_64__)
    return HasAvx2() ? CopyBy64(Text, From, To, Out) : CopyBy16(Text, From, To, Out);
#else
    return CopyOneByOne(Text, From, To, Out);
#endif
}

size_t CopyBodyLines(TLineScanner Scanner, const char* Text, size_t From, size_t To, char*& Out)
{
    switch (Scanner) {
    case TLineScanner::Fastest: return CopyBodyLines(Text, From, To, Out);
#if defined(__x86_64__)
    case TLineScanner::Sse2: return CopyBy16(Text, From, To, Out);
#else
    case TLineScanner::Sse2: break;
#endif
    case TLineScanner::OneByOne: break;
    }
    return CopyOneByOne(Text, From, To, Out);
}
