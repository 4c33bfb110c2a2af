// The book at the screen scale this process runs at (--scale=N sets
// QT_SCALE_FACTOR before the toolkit starts; the test runs once per scale):
// drawn at device resolution, with every drawn corner and the cross still
// under its hot zone, and the hand cursor drawn for the scale.

#include "MainWindowFixture.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace FormDriver;

namespace {

// Read as the toolkit reads it: with a point, whatever the locale (the
// toolkit has set the user's by the time a test runs).
double ScreenScale()
{
    const char* Factor = std::getenv("QT_SCALE_FACTOR");
    double Scale = 1.0;
    if (Factor)
        std::from_chars(Factor, Factor + std::strlen(Factor), Scale);
    return Scale;
}

int Sum(uint32_t C) { return int((C >> 16) & 0xFF) + int((C >> 8) & 0xFF) + int(C & 0xFF); }

bool IsCrossBlue(uint32_t C)
{
    const int R = (C >> 16) & 0xFF, G = (C >> 8) & 0xFF, B = C & 0xFF;
    return B > R + 60 && B > G + 30;
}

struct Box {
    double Left = 1e9, Top = 1e9, Right = -1e9, Bottom = -1e9;
    double CentreX() const { return (Left + Right) / 2; }
    double CentreY() const { return (Top + Bottom) / 2; }
};

// Distance of a point from the segment (X0, Y0)-(X1, Y1).
double FromSegment(double X, double Y, double X0, double Y0, double X1, double Y1)
{
    const double Dx = X1 - X0, Dy = Y1 - Y0;
    const double T = std::clamp(((X - X0) * Dx + (Y - Y0) * Dy) / (Dx * Dx + Dy * Dy), 0.0, 1.0);
    return std::hypot(X - (X0 + T * Dx), Y - (Y0 + T * Dy));
}

} // namespace

TEST_F(MainWindowTest, TheBookIsDrawnAtTheScreensResolution)
{
    ShowBook();
    const TImageData Shot = Render(*Form1);
    EXPECT_EQ(Shot.Width, std::lround(640 * ScreenScale()));
    EXPECT_EQ(Shot.Height, std::lround(450 * ScreenScale()));
    EXPECT_EQ(Form1->ClientWidth(), 640) << "the program's own sizes do not change";
    EXPECT_EQ(Form1->ClientHeight(), 450);
}

TEST_F(MainWindowTest, TheCrossLiesUnderItsHotZone)
{
    ShowBook();
    const TImageData Shot = Render(*Form1);
    const double S = ScreenScale();
    const TRect Zone = Form1->Image2->Bounds(); // 304, 400, 21 x 24
    // Around the zone, on the ribbon and the marble beside it.
    Box Blue;
    for (int Y = int((Zone.Top - 12) * S); Y < int((Zone.Top + Zone.Height + 12) * S) && Y < Shot.Height; ++Y)
        for (int X = int((Zone.Left - 12) * S); X < int((Zone.Left + Zone.Width + 12) * S); ++X)
            if (IsCrossBlue(Shot.Pixel(X, Y))) {
                Blue.Left = std::min(Blue.Left, X / S);
                Blue.Top = std::min(Blue.Top, Y / S);
                Blue.Right = std::max(Blue.Right, (X + 1) / S);
                Blue.Bottom = std::max(Blue.Bottom, (Y + 1) / S);
            }
    EXPECT_GE(Blue.Left, Zone.Left);
    EXPECT_GE(Blue.Top, Zone.Top);
    EXPECT_LE(Blue.Right, Zone.Left + Zone.Width);
    EXPECT_LE(Blue.Bottom, Zone.Top + Zone.Height);
    EXPECT_GT(Blue.Right - Blue.Left, 0.6 * Zone.Width) << "the cross fills its zone";
    EXPECT_GT(Blue.Bottom - Blue.Top, 0.6 * Zone.Height);

    int Clicks = 0;
    Form1->Image2->OnClick = [&](TObject*) { ++Clicks; };
    const int X = int(Blue.CentreX()), Y = int(Blue.CentreY());
    MoveTo(*Form1, X, Y);
    EXPECT_EQ(CursorShown(*Form1), TCursorKind::Hand);
    Click(*Form1, X, Y);
    EXPECT_EQ(Clicks, 1) << "the middle of the drawn cross is the hot zone";
}

TEST_F(MainWindowTest, EachFoldedCornerLiesUnderItsHotZone)
{
    ShowBook();
    const TImageData Shot = Render(*Form1);
    const double S = ScreenScale();
    for (TImage* Corner : {Form1->Image4, Form1->Image3}) {
        const TRect Zone = Corner->Bounds();
        const bool Right = Corner == Form1->Image3;
        // The fold runs along the zone's diagonal, from the page's top edge
        // at the zone's inner side down to the page's outer edge.
        const double X0 = Right ? Zone.Left : Zone.Left + Zone.Width, Y0 = Zone.Top;
        const double X1 = Right ? Zone.Left + Zone.Width : Zone.Left, Y1 = Zone.Top + Zone.Height;
        // Inside the zone's border (where the page's own edges and the flap's
        // outer edges run), the darkest pixel of every row is the fold's line.
        const int Inner = int(std::ceil(2 * S));
        const int First = int(Zone.Left * S) + Inner, End = int((Zone.Left + Zone.Width) * S) - Inner;
        int Rows = 0;
        for (int Y = int(Zone.Top * S) + Inner; Y < int((Zone.Top + Zone.Height) * S) - Inner; ++Y) {
            const double Along = ((Y + 0.5) / S - Y0) / (Y1 - Y0);
            const double FoldX = (X0 + (X1 - X0) * Along) * S;
            if (FoldX < First + 2 * S || FoldX > End - 2 * S)
                continue;
            int Darkest = First;
            for (int X = First; X < End; ++X)
                if (Sum(Shot.Pixel(X, Y)) < Sum(Shot.Pixel(Darkest, Y)))
                    Darkest = X;
            EXPECT_LT(FromSegment((Darkest + 0.5) / S, (Y + 0.5) / S, X0, Y0, X1, Y1), 1.0)
                << (Right ? "right" : "left") << " corner, device row " << Y << ": the fold is off the diagonal at "
                << Darkest;
            ++Rows;
        }
        EXPECT_GT(Rows, 18 * S) << "the fold is followed over most of the zone";

        // The middle of the flap takes the click.
        int Clicks = 0;
        Corner->OnClick = [&](TObject*) { ++Clicks; };
        const int Fx = Right ? Zone.Left + 6 : Zone.Left + Zone.Width - 6, Fy = Zone.Top + Zone.Height - 6;
        MoveTo(*Form1, Fx, Fy);
        EXPECT_EQ(CursorShown(*Form1), TCursorKind::Hand);
        Click(*Form1, Fx, Fy);
        EXPECT_EQ(Clicks, 1);
    }
}

TEST_F(MainWindowTest, AButtonsRaisedEdgeIsMadeOfWholeDevicePixels)
{
    ShowBook();
    MoveTo(*Form1, 550, 40); // over the first-page button: its raised edge
    const TImageData Shot = Render(*Form1);
    const double S = ScreenScale();
    const TRect R = Form1->SpeedButton1->Bounds();
    const long Width = std::max(1L, std::lround(S));
    const long Left = std::lround(R.Left * S), Top = std::lround(R.Top * S);
    const long Right = std::lround((R.Left + R.Width) * S), Bottom = std::lround((R.Top + R.Height) * S);
    const int Middle = int((Left + Right) / 2), Centre = int((Top + Bottom) / 2);
    for (long Step = 0; Step < Width; ++Step) {
        EXPECT_EQ(Shot.Pixel(Middle, int(Top + Step)), 0xFFFFFFu) << "top edge, device row " << Top + Step;
        EXPECT_EQ(Shot.Pixel(int(Left + Step), Centre), 0xFFFFFFu) << "left edge, device column " << Left + Step;
        EXPECT_EQ(Shot.Pixel(Middle, int(Bottom - 1 - Step)), 0x808080u) << "bottom edge";
        EXPECT_EQ(Shot.Pixel(int(Right - 1 - Step), Centre), 0x808080u) << "right edge";
    }
    // Sharp: the device pixels next to the edge are the marble's.
    EXPECT_NE(Shot.Pixel(Middle, int(Top - 1)), 0xFFFFFFu);
    EXPECT_NE(Shot.Pixel(Middle, int(Top + Width)), 0xFFFFFFu);
    EXPECT_NE(Shot.Pixel(int(Right - 1 - Width), Centre), 0x808080u);
    EXPECT_NE(Shot.Pixel(int(Right), Centre), 0x808080u);
}

TEST_F(MainWindowTest, TheHandCursorIsDrawnForTheScale)
{
    ShowBook();
    MoveTo(*Form1, 550, 40); // the first-page button
    ASSERT_EQ(CursorShown(*Form1), TCursorKind::Hand);
    const TCursorPicture Hand = CursorPicture(*Form1);
    const double S = ScreenScale();
    EXPECT_EQ(Hand.Width, std::lround(32 * S));
    EXPECT_EQ(Hand.Height, std::lround(32 * S));
    EXPECT_DOUBLE_EQ(Hand.Ratio, S);
    // The fingertip, in window pixels, wherever the screen's pixels are.
    EXPECT_EQ(Hand.HotX, 12);
    EXPECT_EQ(Hand.HotY, 7);
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int I = 1; I < argc; ++I)
        if (std::string(argv[I]).rfind("--scale=", 0) == 0)
            setenv("QT_SCALE_FACTOR", argv[I] + 8, 1);
    return RUN_ALL_TESTS();
}
