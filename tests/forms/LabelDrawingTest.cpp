/*
 * Renders a label on a white form and judges it by pixels: against another caption that must look
 * the same or different, against text painted directly with Qt, or by where the ink lies. The
 * fixture makes the form and label afresh for each test. Within a test, Drawn replaces just the
 * width and caption, so an alignment, font or wrapping set earlier stays in force for later
 * pictures.
 */
#include "forms/Form.h"
#include "tests/drivers/FormDriver.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <QFont>
#include <QImage>
#include <QPainter>

using namespace FormDriver;

namespace {

constexpr int Width = 120;
constexpr int Height = 60;

class LabelDrawing : public testing::Test {
protected:
    void SetUp() override
    {
        StartTestApplication();
        Owned = std::make_unique<TForm>();
        Owned->SetClientSize(Width, Height);
        Owned->SetColor(RGB(255, 255, 255));
        Label = Owned->Create<TLabel>();
        Label->Font.Height = -13;
        Label->Font.Color = RGB(0, 0, 0);
        Label->Transparent = true;
        Owned->Show();
    }

    TImageData Drawn(const std::string& Caption, int LabelWidth = Width)
    {
        Label->SetBounds(0, 0, LabelWidth, Height);
        Label->SetCaption(Caption);
        return Render(*Owned);
    }

    // Ink is whatever is not pure white, so faint smoothed edges count too. This relies on the
    // form colour set in SetUp and on the transparent label.
    static bool InkInColumn(const TImageData& Image, int X)
    {
        for (int Y = 0; Y < Image.Height; ++Y)
            if (Image.Pixel(X, Y) != 0xFFFFFF)
                return true;
        return false;
    }

    std::unique_ptr<TForm> Owned; // made once the application exists
    TLabel* Label = nullptr;
};

} // namespace

TEST_F(LabelDrawing, EveryLineEndBeginsANewLine)
{
    const auto WithCr = Drawn("ab\rcd").Pixels;
    EXPECT_EQ(Drawn("ab\ncd").Pixels, WithCr);
    EXPECT_EQ(Drawn("ab\r\ncd").Pixels, WithCr);
    EXPECT_NE(Drawn("abcd").Pixels, WithCr);
}

TEST_F(LabelDrawing, CaptionEndsAtItsFirstNul)
{
    // The length 7 carries the text after the NUL into the caption; without it both captions would
    // be the same "abc".
    EXPECT_EQ(Drawn(std::string("abc\0def", 7)).Pixels, Drawn("abc").Pixels);
}

TEST_F(LabelDrawing, DoubleAmpersandDrawsOneAmpersandAndASingleOneUnderlines)
{
    const auto Doubled = Drawn("a&&b");
    // The same text drawn plainly, without any mnemonic handling.
    QImage Plain(Width, Height, QImage::Format_RGB32);
    Plain.fill(Qt::white);
    QPainter Painter(&Plain);
    // Face and size must match what the label draws with: 13 pixels here answers to Font.Height
    // -13 in SetUp. Changing one alone breaks the comparison below.
    QFont Font(QStringLiteral("Liberation Sans"));
    Font.setPixelSize(13);
    Painter.setFont(Font);
    Painter.setPen(Qt::black);
    // Without Qt::TextShowMnemonic, drawText leaves "&" as an ordinary character.
    Painter.drawText(QRect(0, 0, Width, Height), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("a&b"));
    Painter.end();
    // QImage::pixel returns the alpha byte as well, so it is masked off to leave the 24 colour
    // bits.
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            ASSERT_EQ(Doubled.Pixel(X, Y), Plain.pixel(X, Y) & 0xFFFFFF) << X << "," << Y;

    // "&b" draws "b" underlined: more ink than "b" alone, and no ampersand.
    const auto Underlined = Drawn("&b");
    // Any extra ink would make the two pictures differ, so the last column is checked too: a line
    // drawn across the whole label would fail there.
    const auto Bare = Drawn("b");
    EXPECT_NE(Underlined.Pixels, Bare.Pixels);
    EXPECT_FALSE(InkInColumn(Underlined, Width - 1));
}

TEST_F(LabelDrawing, TextIsNeverMarkup) { EXPECT_NE(Drawn("<b>x</b>").Pixels, Drawn("x").Pixels); }

TEST_F(LabelDrawing, WideCentredHeadingIsCutAtBothEdges)
{
    // The text is far wider than 60 pixels, so centring pushes it past both edges. The form stays
    // 120 wide, which leaves columns to the right of the label where escaping ink would be seen.
    Label->Alignment = taCenter;
    const auto Wide = Drawn("WWWWWWWWWWWWWWWWWWWW", 60);
    EXPECT_TRUE(InkInColumn(Wide, 0));
    EXPECT_TRUE(InkInColumn(Wide, 59));
    EXPECT_FALSE(InkInColumn(Wide, 61)); // nothing drawn outside the label
}

TEST_F(LabelDrawing, WordWrapBreaksAtTheRightEdge)
{
    Label->WordWrap = false;
    const auto OneLine = Drawn("one two three four five six", 60);
    Label->WordWrap = true;
    const auto Wrapped = Drawn("one two three four five six", 60);
    // Counts pixel rows holding ink; the break makes each row count once. Gaps between lines add
    // nothing, so the number grows with the lines of text drawn.
    const auto InkRows = [](const TImageData& Image) {
        int Rows = 0;
        for (int Y = 0; Y < Image.Height; ++Y)
            for (int X = 0; X < Image.Width; ++X)
                if (Image.Pixel(X, Y) != 0xFFFFFF) {
                    ++Rows;
                    break;
                }
        return Rows;
    };
    EXPECT_GT(InkRows(Wrapped), 2 * InkRows(OneLine));
}

TEST_F(LabelDrawing, CaptionChangesAppearAtTheNextRepaint)
{
    // Two changes follow with no render between them, and just the last may show. The picture
    // taken here proves that the label did not simply stay as it was.
    const auto Before = Drawn("one");
    Label->SetCaption("two");
    Label->SetCaption("three");
    EXPECT_EQ(Render(*Owned).Pixels, Drawn("three").Pixels);
    EXPECT_NE(Before.Pixels, Drawn("three").Pixels);
}

// Qt expands tabs only in left-aligned text; a centred heading or a
// right-aligned number must expand them too, and keep its alignment.
TEST_F(LabelDrawing, TabsAreExpandedWhateverTheAlignment)
{
    // A blank picture gives {120, -1}, a negative width, so it cannot pass the ASSERT_GT below.
    const auto InkSpan = [](const TImageData& Image) {
        int First = Image.Width, Last = -1;
        for (int X = 0; X < Image.Width; ++X)
            if (InkInColumn(Image, X)) {
                First = std::min(First, X);
                Last = X;
            }
        return std::pair{First, Last};
    };
    Label->Alignment = taLeftJustify;
    const auto [LeftFirst, LeftLast] = InkSpan(Drawn("a\tb"));
    const auto [SpacedFirst, SpacedLast] = InkSpan(Drawn("a b"));
    // Expanded, the tab reaches the next tab stop: far wider than a blank.
    ASSERT_GT(LeftLast - LeftFirst, SpacedLast - SpacedFirst + 10);
    // The left-aligned width is the measure for the other two alignments: an equal width means the
    // tab was expanded by the same amount.
    const int Wide = LeftLast - LeftFirst;

    Label->Alignment = taCenter;
    const auto [CentredFirst, CentredLast] = InkSpan(Drawn("a\tb"));
    EXPECT_EQ(CentredLast - CentredFirst, Wide);
    // Ink from column 40 to 78, for example, leaves 40 columns on the left and 120 - 1 - 78 = 41
    // on the right; the difference of 1 passes.
    EXPECT_LE(std::abs(CentredFirst - (Width - 1 - CentredLast)), 2); // as much room on either side

    Label->Alignment = taRightJustify;
    const auto [RightFirst, RightLast] = InkSpan(Drawn("a\tb"));
    EXPECT_EQ(RightLast - RightFirst, Wide);
    // The last column is 119, so ink must reach at least 117. A glyph may keep a little blank
    // space on its right side.
    EXPECT_GE(RightLast, Width - 3);
}

TEST_F(LabelDrawing, TheDesignedFontsDrawWithTheirStandInAndAnyOtherByItsName)
{
    // The fixture sets no font name, so this is the default face. "Arial" must give the same
    // pixels, and "DejaVu Sans" different ones, which shows that the name is not ignored. The last
    // check needs that font to be installed.
    const auto Designed = Drawn("Анекдот 123").Pixels;
    Label->Font.Name = "Arial";
    EXPECT_EQ(Drawn("Анекдот 123").Pixels, Designed);
    Label->Font.Name = "DejaVu Sans";
    EXPECT_NE(Drawn("Анекдот 123").Pixels, Designed);
}
