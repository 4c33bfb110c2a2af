// The drawing of a label and the changes of its caption.

#include "forms/Controls.h"
#include "forms/internal/AccessibilityObserver.h"
#include "forms/internal/Canvas.h"
#include "forms/internal/CaptionText.h"
#include "forms/internal/LabelText.h"
#include "system/TextCodec.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int TabExpandingFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextExpandTabs;

// The lines of a left-aligned or word-wrapped caption that can show. A
// wrapped cut that is only a guess is kept once its own layout runs three
// lines past the bottom edge: then every line that shows, and the one after
// it, broke where it breaks in the whole caption.
QString VisibleLines(const QPainter& Painter, const std::string& Caption, bool Utf8, bool WordWrap, int Flags,
                     const TRect& R)
{
    const QFontMetrics Metrics = Painter.fontMetrics();
    // Every line of a label is at least as high as its font's own: a line
    // of fallback glyphs takes the font's ascent and descent too.
    const TCaptionArea Area{R.Width, R.Height, Metrics.height(), WordWrap};
    for (size_t Scale = 1;; Scale *= 4) {
        const TVisibleCaption Part = VisibleCaption(Caption, Utf8, Area, Scale);
        if (Part.Proven)
            return ShownLines(Part.Text, Utf8);
        // Checking a guess costs a layout of it: worth it only where the
        // guess leaves most of the caption out.
        if (2 * Part.Text.size() >= Caption.size())
            return ShownLines(Caption, Utf8);
        QString Lines = ShownLines(Part.Text, Utf8);
        const int Height = Metrics.boundingRect(QRect(0, 0, R.Width, R.Height), Flags, Lines).height();
        if (Height >= R.Height + 3 * Metrics.height())
            return Lines;
    }
}

// Qt expands tabs in left-aligned text only. A centred or right-aligned line
// with a tab is laid out as left-aligned text, tabs expanded, and placed by
// its width as the alignment says; a line wider than the label is cut at
// the edges like any other.
void DrawWithTabs(QPainter& Painter, const QString& Lines, TAlignment Alignment, int Width, int Height)
{
    const QFontMetricsF Metrics(Painter.font());
    Painter.save();
    Painter.setClipRect(QRect(0, 0, Width, Height), Qt::IntersectClip);
    qreal Top = 0;
    for (const QString& Line : Lines.split(QLatin1Char('\n'))) {
        const QRectF Box = Metrics.boundingRect(QRectF(0, 0, 1 << 20, Height), TabExpandingFlags, Line);
        const qreal Left = Alignment == taCenter ? (Width - Box.width()) / 2 : Width - Box.width();
        Painter.drawText(QRectF(Left, Top, Box.width(), Box.height()), TabExpandingFlags | Qt::TextDontClip, Line);
        Top += Box.height();
        if (Top >= Height)
            break;
    }
    Painter.restore();
}

// A line wider than the label keeps its alignment and is cut at the edges:
// lay it out in a rectangle wide enough to hold it.
void DrawAligned(QPainter& Painter, const QString& Lines, int Flags, TAlignment Alignment, int Width, int Height)
{
    const int Wide = Painter.fontMetrics().boundingRect(QRect(0, 0, 1 << 20, Height), Flags, Lines).width();
    const int Extra = Wide > Width ? Wide - Width : 0;
    const int Shift = Alignment == taCenter ? Extra / 2 : Extra;
    Painter.drawText(QRect(-Shift, 0, Width + Extra, Height), Flags, Lines);
}

} // namespace

void TLabel::SetCaption(std::string NewCaption)
{
    if (NewCaption == Text) {
        if (TAccessibilityObserver* Observer = AccessibilityObserver())
            Observer->CaptionKept(*this);
        return;
    }
    const std::string Old = std::exchange(Text, std::move(NewCaption));
    Shown.reset();
    Invalidate();
    if (TAccessibilityObserver* Observer = AccessibilityObserver())
        Observer->CaptionChanged(*this, Old);
}

std::string TLabel::TakeCaption()
{
    std::string Taken = std::move(Text);
    Text.clear();
    if (!Taken.empty()) {
        Shown.reset();
        Invalidate();
        if (TAccessibilityObserver* Observer = AccessibilityObserver())
            Observer->CaptionChanged(*this, Taken);
    }
    return Taken;
}

void TLabel::Paint(TCanvas& Canvas)
{
    QPainter& Painter = Canvas.Painter;
    const TRect R = Bounds();
    if (!Transparent)
        Painter.fillRect(0, 0, R.Width, R.Height, ToQColor(Color));
    Painter.setFont(ToQFont(Font));
    Painter.setPen(ToQColor(Font.Color));
    // A caption ends at its first NUL; how it is shown is decided on the
    // whole of it.
    const size_t Length = Shown ? Shown->Length : std::min(Text.find('\0'), Text.size());
    const bool Whole = Length == Text.size();
    const std::string Cut = Whole ? std::string() : Text.substr(0, Length);
    const std::string& Caption = Whole ? Text : Cut;
    if (!Shown)
        Shown = TShownCaption{Length, IsMultiByteUtf8(Caption)};
    // Plain text only: "&" underlines the next character, "&&" draws one "&".
    const int Flags = AlignmentFlags(Alignment) | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextExpandTabs
                      | (WordWrap ? Qt::TextWordWrap : 0);
    if (WordWrap || Alignment == taLeftJustify) {
        Painter.drawText(QRect(0, 0, R.Width, R.Height), Flags,
                         VisibleLines(Painter, Caption, Shown->Utf8, WordWrap, Flags, R));
        return;
    }
    const QString Lines = ShownLines(Caption, Shown->Utf8);
    if (Lines.contains(QLatin1Char('\t')))
        DrawWithTabs(Painter, Lines, Alignment, R.Width, R.Height);
    else
        DrawAligned(Painter, Lines, Flags, Alignment, R.Width, R.Height);
}
