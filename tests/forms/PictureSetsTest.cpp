// The pictures compiled into the program, in their sets for 100 %, 200 % and
// 300 %: each larger one drawn anew from the same design, not the small one
// with its pixels doubled; the hand cursor and the icon in every size.

#include "forms/internal/Pictures.h"
#include "tests/drivers/FormDriver.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

int Spread(QRgb A, QRgb B)
{
    return std::max({std::abs(qRed(A) - qRed(B)), std::abs(qGreen(A) - qGreen(B)), std::abs(qBlue(A) - qBlue(B))});
}

// The 1x pixels on an edge of the drawing: a neighbour differs strongly.
bool OnAnEdge(const QImage& One, int X, int Y)
{
    const QRgb C = One.pixel(X, Y);
    return (X + 1 < One.width() && Spread(C, One.pixel(X + 1, Y)) > 64)
           || (Y + 1 < One.height() && Spread(C, One.pixel(X, Y + 1)) > 64);
}

struct Comparison {
    double MeanDifference = 0; // of the larger set averaged down, against 1x, per channel
    int Edges = 0;             // 1x pixels on an edge of the drawing
    int Redrawn = 0;           // of them, those whose block in the larger set is not one colour
};

Comparison Compare(const QImage& OneIn, const QImage& BigIn, int S)
{
    const QImage One = OneIn.convertToFormat(QImage::Format_RGB32), Big = BigIn.convertToFormat(QImage::Format_RGB32);
    Comparison Result;
    double Difference = 0;
    for (int Y = 0; Y < One.height(); ++Y)
        for (int X = 0; X < One.width(); ++X) {
            double Sum[3] = {0, 0, 0};
            int Widest = 0;
            for (int Dy = 0; Dy < S; ++Dy)
                for (int Dx = 0; Dx < S; ++Dx) {
                    const QRgb C = Big.pixel(X * S + Dx, Y * S + Dy);
                    Sum[0] += qRed(C);
                    Sum[1] += qGreen(C);
                    Sum[2] += qBlue(C);
                    Widest = std::max(Widest, Spread(C, Big.pixel(X * S, Y * S)));
                }
            const QRgb C = One.pixel(X, Y);
            Difference += std::abs(Sum[0] / (S * S) - qRed(C)) + std::abs(Sum[1] / (S * S) - qGreen(C))
                          + std::abs(Sum[2] / (S * S) - qBlue(C));
            if (OnAnEdge(One, X, Y)) {
                ++Result.Edges;
                Result.Redrawn += Widest > 24;
            }
        }
    Result.MeanDifference = Difference / (3.0 * One.width() * One.height());
    return Result;
}

class PictureSetsTest : public testing::TestWithParam<std::pair<const char*, int>> {
protected:
    void SetUp() override { FormDriver::StartTestApplication(); }
};

} // namespace

TEST_P(PictureSetsTest, IsTheSameDesignDrawnAtItsScale)
{
    const auto [Name, S] = GetParam();
    const QImage& One = PictureResource(Name, 1);
    const QImage& Big = PictureResource(Name, S);
    ASSERT_FALSE(One.isNull());
    ASSERT_FALSE(Big.isNull()) << Name << " has no set for " << S << "x";
    EXPECT_EQ(Big.size(), One.size() * S);
    EXPECT_EQ(Big.devicePixelRatio(), S);
    EXPECT_EQ(LogicalSize(Big), One.size());
    if (std::string(Name) != "book" && std::string(Name) != "contents_header") {
        // The transparent colour is the bottom-left pixel in every set.
        EXPECT_EQ(Big.pixel(0, Big.height() - 1) & 0xFFFFFF, One.pixel(0, One.height() - 1) & 0xFFFFFF);
    }

    const Comparison Seen = Compare(One, Big, S);
    EXPECT_LT(Seen.MeanDifference, 6) << "seen at 1x, the larger picture is the same one, in the same place";
    // Edges along the pixel grid come out as they would doubled; every
    // slanted or curved one is drawn at the set's own resolution. A doubled
    // picture has no such block at all.
    ASSERT_GT(Seen.Edges, 20);
    EXPECT_GT(Seen.Redrawn, 25) << "of " << Seen.Edges << " edge pixels";
    EXPECT_GT(Seen.Redrawn, Seen.Edges / 20) << "of " << Seen.Edges << " edge pixels";
}

INSTANTIATE_TEST_SUITE_P(
    EveryPicture, PictureSetsTest,
    testing::Values(std::pair{"book", 2}, std::pair{"book", 3}, std::pair{"first", 2}, std::pair{"first", 3},
                    std::pair{"last", 2}, std::pair{"last", 3}, std::pair{"contents", 2}, std::pair{"contents", 3},
                    std::pair{"copy", 2}, std::pair{"copy", 3}, std::pair{"help", 2}, std::pair{"help", 3},
                    std::pair{"home", 2}, std::pair{"home", 3}, std::pair{"addtopics", 2}, std::pair{"addtopics", 3},
                    std::pair{"contents_header", 2}, std::pair{"contents_header", 3}),
    [](const auto& Info) { return std::string(Info.param.first) + "_" + std::to_string(Info.param.second) + "x"; });

TEST(PictureScaleTest, EachRatioTakesItsSetOrTheNextLargerOne)
{
    const std::pair<double, int> Cases[] = {{1.0, 1}, {1.25, 2}, {1.5, 2}, {1.75, 2},     {2.0, 2},
                                            {2.5, 3}, {3.0, 3},  {4.0, 3}, {1.0000001, 1}};
    for (const auto& [Ratio, Set] : Cases)
        EXPECT_EQ(PictureScale(Ratio), Set) << Ratio;
}

TEST(HandCursorTest, EachSizeHasItsHotSpotJustInsideTheFingertip)
{
    FormDriver::StartTestApplication();
    const std::pair<const char*, int> Sets[] = {
        {":/cursors/HANDCURS.png", 1}, {":/cursors/HANDCURS@2x.png", 2}, {":/cursors/HANDCURS@3x.png", 3}};
    for (const auto& [Path, S] : Sets) {
        const QImage Cursor = ReadPicture(Path, "png").convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(Cursor.isNull()) << Path;
        EXPECT_EQ(Cursor.width(), 32 * S);
        EXPECT_EQ(Cursor.height(), 32 * S);
        const int X = Cursor.text("HotSpotX").toInt(), Y = Cursor.text("HotSpotY").toInt();
        EXPECT_EQ(X, 12 * S) << Path;
        EXPECT_EQ(Y, 7 * S) << Path;
        // White at the hot spot, the black edge of the tip right above it, and
        // nothing above the tip.
        EXPECT_GT(qAlpha(Cursor.pixel(X, Y)), 200) << Path;
        EXPECT_GT(qGray(Cursor.pixel(X, Y)), 200) << Path;
        EXPECT_LT(qGray(Cursor.pixel(X, Y - S)), 60) << Path;
        EXPECT_GT(qAlpha(Cursor.pixel(X, Y - S)), 200) << Path;
        EXPECT_EQ(qAlpha(Cursor.pixel(X, Y - 2 * S)), 0) << Path;
    }
}

TEST(IconTest, ComesInEverySizeADesktopAsksFor)
{
    FormDriver::StartTestApplication();
    for (const int Size : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage Icon = ReadPicture(QStringLiteral(":/icons/MAINICON-%1.png").arg(Size), "png");
        ASSERT_EQ(Icon.size(), QSize(Size, Size)) << Size;
        EXPECT_TRUE(Icon.hasAlphaChannel()) << Size;
        EXPECT_EQ(qAlpha(Icon.pixel(0, 0)), 0) << "a transparent ground, at " << Size;
        EXPECT_EQ(qAlpha(Icon.pixel(Size / 2, Size / 2)), 255) << "the book in the middle, at " << Size;
    }
    // The smallest is drawn for its size (bolder lines), not the 32 reduced.
    const QImage Small = ReadPicture(":/icons/MAINICON-16.png", "png");
    const QImage Reduced =
        ReadPicture(":/icons/MAINICON-32.png", "png").scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int Different = 0;
    for (int Y = 0; Y < 16; ++Y)
        for (int X = 0; X < 16; ++X)
            Different += Spread(Small.pixel(X, Y), Reduced.pixel(X, Y)) > 40;
    EXPECT_GT(Different, 16);
}
