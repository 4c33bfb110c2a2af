// A label lays out only what of its caption can show. On pages made to
// catch every way a cut could show, the label must draw exactly the pixels
// of Qt's layout of the whole caption.

#include "CaseName.h"
#include "forms/Form.h"
#include "forms/internal/Canvas.h"
#include "system/TextCodec.h"
#include "tests/drivers/FormDriver.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

using namespace FormDriver;

namespace {

std::string Repeat(const std::string& Piece, size_t Times)
{
    std::string Text;
    for (size_t K = 0; K < Times; ++K)
        Text += Piece;
    return Text;
}

// Numbered lines, so that a lost or doubled line changes the picture.
std::string NumberedLines(size_t Count, const std::string& Line, const std::string& End)
{
    std::string Text;
    for (size_t K = 0; K < Count; ++K)
        Text += std::to_string(K) + " " + Line + End;
    return Text;
}

// What becomes the name of the test through CaseName; Caption holds raw bytes, which may be UTF-8
// or not and may contain a NUL.
struct TLabelCase {
    const char* What;
    std::string Caption;
};

// Not valid UTF-8: 0xCC opens a two-byte sequence that 0xF3 cannot continue. Captions built from
// this and from Utf8Words thus cover both ways of reading text. Both strings must stay above
// PageCases, which uses them while it is being initialised.
const std::string Words = "\xCC\xF3\xE6\xE8\xEA \xEF\xF0\xE8\xF5\xEE\xE4\xE8\xF2 \xE2 \xEC\xE0\xE3\xE0\xE7\xE8\xED, ";
const std::string Utf8Words = "Мужик приходит в магазин, ";

// Most captions run far past the page, so that a cut has to happen; the last three cover pages
// with little or nothing to cut. Some turn on what lies beyond the page: a single 0xFF, a byte
// UTF-8 never uses, after 400 valid pieces changes how the whole caption is read, so judging the
// encoding by the kept part alone would draw other letters.
const TLabelCase PageCases[] = {
    {"more short lines than fit", NumberedLines(200, Words, "\r")},
    {"one paragraph far longer than the page", Repeat(Words, 3000)},
    {"an overlong word, broken anywhere", Repeat("\xE0", 20000) + "\r" + Words},
    {"overlong words between short ones", Repeat("ab " + Repeat("W", 300) + " ", 40)},
    {"tabs", NumberedLines(100, "a\tb\t\tc " + Words, "\r")},
    {"mnemonics", Repeat("&a &&b c&&&d " + Words, 400) + "&"},
    {"a NUL before the end of the page", NumberedLines(5, Words, "\r") + std::string(1, '\0') + Repeat(Words, 500)},
    {"a NUL far after it", Repeat(Words, 900) + std::string(1, '\0') + "tail"},
    {"every form of line end", Repeat("a\rb\nc\r\nd\n\re\r\r\nf\n\ng", 300) + NumberedLines(50, Words, "\r\n")},
    {"empty lines alone, then text", Repeat("\r", 5000) + Words},
    {"empty lines between CR LF pairs", Repeat("\r\n", 17) + Repeat("\n\r\n", 9) + NumberedLines(60, "x", "\r")},
    {"soft hyphens in long words", Repeat(Repeat("\xE0\xE1\xAD\xE2\xE3\xAD", 30) + " ", 200)},
    {"blanks at a line's end that no width holds",
     "a" + std::string(30000, ' ') + "b\r" + NumberedLines(40, "c", "\r")},
    {"tabs at a line's end", "a" + std::string(3000, '\t') + "b\r" + Words},
    {"UTF-8 text", NumberedLines(100, Utf8Words + Utf8Words, "\r")},
    {"UTF-8 with combining marks", Repeat("е\xCC\x81\xCC\x81\xCC\x81 ", 4000)},
    {"UTF-8 at first, code page 1251 for the whole", Repeat(Utf8Words, 400) + "\xFF"},
    {"signs the font may lack", Repeat("\x98\x01\x02\x7F\xA0", 3000) + Words},
    {"a page that fits", NumberedLines(3, Words, "\r")},
    {"an empty page", ""},
    {"a page of one line end", "\r"},
};

class LimitedLayout : public testing::TestWithParam<TLabelCase> {
protected:
    // Runs once before the first test of the suite, so the application exists before Drawn makes a
    // form.
    static void SetUpTestSuite() { StartTestApplication(); }

    // The label on a white form with a margin around it, so that ink
    // outside the label would show too.
    TImageData Drawn(const TFont& Font, TAlignment Alignment, bool WordWrap, int Width, int Height,
                     const std::string& Caption)
    {
        TForm Form;
        Form.SetClientSize(Width + 2 * Margin, Height + 2 * Margin);
        Form.SetColor(RGB(255, 255, 255));
        TLabel* Label = Form.Create<TLabel>();
        Label->SetBounds(Margin, Margin, Width, Height);
        Label->Font = Font;
        Label->Transparent = true;
        Label->Alignment = Alignment;
        Label->WordWrap = WordWrap;
        Label->SetCaption(Caption);
        Form.Show();
        return Render(Form);
    }

    // Qt's layout of the whole caption, as the label drew it before it
    // learnt to cut.
    static QImage WholeLayout(const TFont& Font, int Flags, int Width, int Height, const std::string& Caption)
    {
        // Has the same size as the form in Drawn, 213 x 300 for a page of 201 x 288. The translate
        // below puts the text's origin where the label's corner is, at (6, 6).
        QImage Image(Width + 2 * Margin, Height + 2 * Margin, QImage::Format_RGB32);
        Image.fill(Qt::white);
        QPainter Painter(&Image);
        Painter.translate(Margin, Margin);
        // Font and colour go through the program's own conversions, so a difference in pixels
        // points to the layout and not to a second way of choosing the font.
        Painter.setFont(ToQFont(Font));
        Painter.setPen(ToQColor(Font.Color));
        // Without a NUL, find returns npos and substr keeps the whole caption.
        QString Lines = QString::fromStdString(DisplayUtf8(Caption.substr(0, Caption.find('\0'))));
        // CR LF has to be replaced before the single CR; in the other order each pair would turn
        // into two line ends and add an empty line.
        Lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        Lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // As Qt::TextDontClip is not among the flags, text that overflows is clipped to the
        // rectangle and the margin stays white.
        Painter.drawText(QRect(0, 0, Width, Height), Flags, Lines);
        return Image;
    }

    // The sizes are asserted first because the loops take their bounds from one image and read
    // both. A failed ASSERT leaves just this function, so a caller with several page sizes still
    // goes on to the next.
    static void ExpectSame(const TImageData& Drawn, const QImage& Expected)
    {
        ASSERT_EQ(Drawn.Width, Expected.width());
        ASSERT_EQ(Drawn.Height, Expected.height());
        for (int Y = 0; Y < Drawn.Height; ++Y)
            for (int X = 0; X < Drawn.Width; ++X)
                ASSERT_EQ(Drawn.Pixel(X, Y), Expected.pixel(X, Y) & 0xFFFFFF) << "at " << X << "," << Y;
    }

    static TFont PageFont()
    {
        TFont Font;
        Font.Height = -11;
        Font.Bold = true;
        Font.Color = RGB(46, 32, 20);
        return Font;
    }

    static constexpr int Margin = 6;
    // Must describe the same layout as the label settings used with it: left-aligned and wrapped.
    // The unwrapped test spells out the same flags without Qt::TextWordWrap.
    static constexpr int PageFlags =
        Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextExpandTabs | Qt::TextWordWrap;
};

TEST_P(LimitedLayout, APageDrawsWhatTheWholeLayoutDraws)
{
    const std::string& Caption = GetParam().Caption;
    // The book's page area, and a narrow one where every line wraps.
    for (const auto& [Width, Height] : {std::pair{201, 288}, std::pair{37, 120}}) {
        // Failures are reported from inside ExpectSame, so the trace is what tells the two page
        // sizes apart.
        SCOPED_TRACE(std::to_string(Width) + " x " + std::to_string(Height));
        ExpectSame(Drawn(PageFont(), taLeftJustify, true, Width, Height, Caption),
                   WholeLayout(PageFont(), PageFlags, Width, Height, Caption));
    }
}

TEST_P(LimitedLayout, AnUnwrappedLabelDrawsWhatTheWholeLayoutDraws)
{
    const std::string& Caption = GetParam().Caption;
    // Larger type in a small label without wrapping: long lines are now cut at the right edge
    // instead of being continued below.
    TFont Font = PageFont();
    Font.Height = -19;
    ExpectSame(
        Drawn(Font, taLeftJustify, false, 49, 60, Caption),
        WholeLayout(Font, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextExpandTabs, 49, 60, Caption));
}

// googletest accepts only unique names made of letters, digits and underscores, so the blanks and
// commas in What cannot be used as they stand. Two cases must not lead to the same name.
INSTANTIATE_TEST_SUITE_P(TrickyPages, LimitedLayout, testing::ValuesIn(PageCases),
                         [](const testing::TestParamInfo<TLabelCase>& Info) { return CaseName(Info.param.What); });

} // namespace
