/*
 * Writes made-up joke collections in code page 1251, paged topics whose size, title and seed the
 * caller chooses, and reports what the last two pages must show so that a reader can be checked
 * against them. One random sequence drives words, lines, jokes and pages in turn, so the same
 * arguments give the same bytes. Each page is built twice in step, as stored and as displayed, and
 * handed block by block to a callback, which gathers it for a file or for a string in memory.
 */
#include "TopicGenerator.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Page markers hold at most three digits, so a big topic has big pages
// rather than more of them.
constexpr int32_t MostPages = 998;

// Order matters: the first fifty entries are nouns, and headings draw from those alone. New nouns
// put among them need the count in Heading changed too. Letters other than ASCII and Russian ones
// make ToCp1251 throw.
const char* const Words[] = {
    "мужик",   "тёща",    "зять",       "Вовочка", "учительница", "поручик",   "Ржевский",   "Штирлиц",    "Мюллер",
    "доктор",  "пациент", "жена",       "муж",     "сосед",       "прапорщик", "студент",    "профессор",  "экзамен",
    "бутылка", "водка",   "рыбалка",    "охота",   "медведь",     "заяц",      "волк",       "колобок",    "Чапаев",
    "Петька",  "Анка",    "пулемёт",    "генерал", "армия",       "казарма",   "милиционер", "гаишник",    "машина",
    "дорога",  "магазин", "продавщица", "очередь", "зарплата",    "начальник", "бухгалтер",  "совещание",  "отпуск",
    "дача",    "огород",  "картошка",   "самогон", "баня",        "приходит",  "говорит",    "спрашивает", "отвечает",
    "думает",  "смотрит", "видит",      "кричит",  "шепчет",      "плачет",    "вчера",      "сегодня",    "опять",
    "никогда", "почему",  "зачем",      "куда",    "откуда",      "однажды",   "вдруг",      "в",          "на",
    "и",       "а",       "но",         "не",      "что",         "как",       "с",          "к",          "у",
    "за",      "под",     "от",         "до",      "это",         "там",       "тут",
};

// A fixed sequence on every platform, unlike the standard distributions.
class TRandom {
public:
    // Zero would stay zero through every shift and xor, so it is replaced by 1.
    explicit TRandom(uint32_t Seed) : State(Seed ? Seed : 1) {}
    uint32_t Next()
    {
        // From State 1 the three steps give 8193, 8193 and 270369. The order and the shift counts
        // fix the sequence, and with it every generated topic.
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return State;
    }
    // From Low to High, both included.
    int Between(int Low, int High) { return Low + static_cast<int>(Next() % uint32_t(High - Low + 1)); }

private:
    uint32_t State;
};

// Works on a code page 1251 byte: м, 0xEC, becomes 0xCC. The unsigned reference is needed because
// where char is signed these letters are negative and would fail the comparisons. Names already
// capitalized lie below 0xE0 and stay as they are.
void Capitalize(std::string& Word)
{
    if (Word.empty())
        return;
    unsigned char& First = reinterpret_cast<unsigned char&>(Word[0]);
    if (First >= 0xE0)
        First = static_cast<unsigned char>(First - 0x20);
    else if (First == 0xB8) // ё
        First = 0xA8;
}

// An extra draw anywhere, even in MakePage, changes all the text that follows it.
class TJokeWriter {
public:
    TJokeWriter(uint32_t Seed) : Random(Seed)
    {
        for (const char* Word : Words)
            Vocabulary.push_back(ToCp1251(Word));
    }

    // A sentence of varied length; dialogue lines start with a dash, as
    // collections print them.
    std::string Line(bool Dialogue)
    {
        // One line in four is long. The target is a minimum in bytes, dash included: whole words
        // are added until it is reached, so the last one may overshoot.
        const int Target = Random.Next() % 4 == 0 ? Random.Between(60, 160) : Random.Between(12, 70);
        std::string S = Dialogue ? "- " : "";
        bool First = true;
        while (static_cast<int>(S.size()) < Target) {
            std::string Word = Vocabulary[Random.Next() % Vocabulary.size()];
            if (First)
                Capitalize(Word);
            S += First ? Word : (Random.Next() % 9 == 0 ? ", " : " ") + Word;
            First = false;
        }
        static const char Ends[] = {'.', '.', '!', '?'};
        S += Ends[Random.Next() % 4];
        return S;
    }

    // One opening line, up to four replies and sometimes a closing line: one to six lines in all.
    std::vector<std::string> Joke()
    {
        std::vector<std::string> Lines{Line(false)};
        const int Replies = Random.Between(0, 4);
        for (int R = 0; R < Replies; ++R)
            Lines.push_back(Line(true));
        if (Random.Next() % 3 == 0)
            Lines.push_back(Line(false));
        return Lines;
    }

    std::string Heading()
    {
        std::string Word = Vocabulary[Random.Next() % 50];
        return ToCp1251("Анекдоты про ") + Word;
    }

    TRandom Random;

private:
    std::vector<std::string> Vocabulary;
};

struct TPage {
    std::string Bytes; // the page block as stored
    std::string Text;  // what the page label shows
    std::string Heading;
    bool HasCaption = false;
};

// BodyBytes is a lower limit that counts the marker, brace and caption; jokes are never cut, so a
// page usually runs over. With BodyBytes 0 the page holds no joke at all.
TPage MakePage(TJokeWriter& Writer, int32_t Number, size_t BodyBytes)
{
    TPage Page;
    Page.Bytes = "PAGE " + std::to_string(Number) + "\r\n{\r\n";
    if (Writer.Random.Next() % 6 == 0) {
        Page.Heading = Writer.Heading();
        Page.HasCaption = true;
        Page.Bytes += "#CAPTION " + Page.Heading + "\r\n";
    }
    bool FirstJoke = true;
    while (Page.Bytes.size() < BodyBytes) {
        if (!FirstJoke) {
            // The directive shows as one empty line. Two one-line jokes A and B are stored as A,
            // #SPACE, B with CR LF ends, and shown as A, CR, CR, B, CR.
            Page.Bytes += "#SPACE\r\n";
            Page.Text += '\r';
        }
        FirstJoke = false;
        for (const std::string& Line : Writer.Joke()) {
            Page.Bytes += Line + "\r\n";
            Page.Text += Line + '\r';
            // Stray empty lines add nothing to the page.
            if (Writer.Random.Next() % 40 == 0)
                Page.Bytes += "\r\n";
        }
    }
    Page.Bytes += "}\r\n\r\n";
    return Page;
}

// Title goes in as it is, so it must already be in code page 1251.
std::string Header(const std::string& Title, int32_t LastPage)
{
    return ToCp1251("Сборник анекдотов") + "\r\nNAME: " + Title
           + "\r\nHEADER\r\nFIRST PAGE=1\r\nLAST PAGE=" + std::to_string(LastPage) + "\r\n}\r\n\r\n";
}

// An even count gives the last pair both its pages. With 12000 bytes at 1600 a page, 7 is rounded
// down to 6. PageBytes must not be zero.
int32_t PagesFor(size_t TargetBytes, size_t PageBytes)
{
    const auto Pages = static_cast<int32_t>(std::clamp<size_t>(TargetBytes / PageBytes, 2, MostPages));
    return Pages - Pages % 2;
}

// Emits the whole topic through Out; returns what the last pair must show.
TGeneratedTopic Generate(const std::string& Title, size_t TargetBytes, size_t PageBytes, uint32_t Seed,
                         const std::function<void(const std::string&)>& Out)
{
    TGeneratedTopic Topic;
    Topic.Title = Title;
    Topic.LastPage = PagesFor(TargetBytes, PageBytes);
    TJokeWriter Writer(Seed);
    std::string Head = Header(Title, Topic.LastPage);
    Topic.Bytes = Head.size();
    Out(Head);
    // The min keeps the unsigned subtraction from wrapping when the header alone exceeds the
    // target. Dividing by the final page count spreads the bytes of pages clamped or rounded away
    // over the rest.
    const size_t BodyBytes = (TargetBytes - std::min(TargetBytes, Head.size())) / size_t(Topic.LastPage);
    for (int32_t Number = 1; Number <= Topic.LastPage; ++Number) {
        TPage Page = MakePage(Writer, Number, BodyBytes);
        Topic.Bytes += Page.Bytes.size();
        Out(Page.Bytes);
        // A page without a caption of its own is headed by the topic's title.
        const std::string Heading = " " + (Page.HasCaption ? Page.Heading : Title) + " ";
        if (Number == Topic.LastPage - 1) {
            Topic.LeftText = std::move(Page.Text);
            Topic.LeftHeading = Heading;
        } else if (Number == Topic.LastPage) {
            Topic.RightText = std::move(Page.Text);
            Topic.RightHeading = Heading;
        }
    }
    return Topic;
}

// The UTF-8 sequence at Text[I] as one code point; advances I.
uint32_t NextCodePoint(const std::string& Text, size_t& I)
{
    const auto Byte = [&](size_t K) { return static_cast<unsigned char>(Text[K]); };
    const uint32_t Lead = Byte(I);
    // A lead byte with nothing after it is returned alone, so the second byte is never read past
    // the end.
    if (Lead < 0x80 || I + 1 >= Text.size()) {
        ++I;
        return Lead;
    }
    // For ё, D1 91, this gives 0x440 | 0x11 = 0x451.
    const uint32_t Code = ((Lead & 0x1F) << 6) | (Byte(I + 1) & 0x3F);
    I += 2;
    return Code;
}

} // namespace

// А to я run in the same order in both encodings, so one offset serves: т, 0x442, becomes 0xF2. Ё
// and ё lie outside that run and are mapped singly.
std::string ToCp1251(const std::string& Utf8)
{
    std::string Result;
    for (size_t I = 0; I < Utf8.size();) {
        const uint32_t Code = NextCodePoint(Utf8, I);
        if (Code < 0x80)
            Result += static_cast<char>(Code);
        else if (Code >= 0x410 && Code <= 0x44F)
            Result += static_cast<char>(0xC0 + (Code - 0x410));
        else if (Code == 0x401 || Code == 0x451)
            Result += static_cast<char>(Code == 0x401 ? 0xA8 : 0xB8);
        else
            throw std::invalid_argument("only ASCII and Cyrillic letters are written to the test topics");
    }
    return Result;
}

TGeneratedTopic WriteTopicFile(const std::string& Path, const std::string& Title, size_t TargetBytes, uint32_t Seed,
                               size_t PageBytes)
{
    std::ofstream File(Path, std::ios::binary | std::ios::trunc);
    std::string Chunk;
    // Gathers pages into writes of at least 1 MB; what is left at the end is written after
    // Generate returns.
    const auto Out = [&](const std::string& Bytes) {
        Chunk += Bytes;
        if (Chunk.size() >= (1u << 20)) {
            File.write(Chunk.data(), static_cast<std::streamsize>(Chunk.size()));
            Chunk.clear();
        }
    };
    TGeneratedTopic Topic = Generate(Title, TargetBytes, PageBytes, Seed, Out);
    File.write(Chunk.data(), static_cast<std::streamsize>(Chunk.size()));
    // A failed open or write leaves the stream in its failed state, so this one check covers them
    // all.
    if (!File.flush())
        throw std::runtime_error("cannot write " + Path);
    return Topic;
}

// The target is four typical pages, so the topic has exactly four.
std::string SmallTopicText(const std::string& Title, uint32_t Seed)
{
    std::string Text;
    Generate(Title, 4 * TypicalPageBytes, TypicalPageBytes, Seed, [&](const std::string& Bytes) { Text += Bytes; });
    return Text;
}
