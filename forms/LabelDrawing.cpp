#include "forms/internal/LabelText.h"

#include "forms/Controls.h"
#include "forms/internal/AccessibilityObserver.h"
#include "forms/internal/Canvas.h"
#include "forms/internal/CaptionText.h"
#include "system/TextCodec.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>
#include <utility>

namespace {

constexpr int TabExpandingFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextExpandTabs;

// Carriage return, line feed and the pair each begin a new line.
QString ShownLines(const std::string& Text, bool Utf8)
{
    QString Shown = QString::fromStdString(Utf8 ? Text : Cp1251ToUtf8(Text));
    Shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Shown;
}

int AlignmentFlags(TAlignment Alignment)
{
    switch (Alignment) {
    case taCenter: return Qt::AlignHCenter;
    case taRightJustify: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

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
    const TCaptionArea Area {R.Width, R.Height, Metrics.height(), WordWrap};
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

// A caption ends at its first NUL.
QString CaptionLines(const std::string& Caption)
{
    const std::string Text = Caption.substr(0, Caption.find('\0'));
    return ShownLines(Text, IsMultiByteUtf8(Text));
}

QString ReadableCaption(const std::string& Caption)
{
    // As the text drawing treats it: "&" is dropped and the character after
    // it kept (so "&&" leaves one "&"); a trailing "&" is dropped too.
    const QString Lines = CaptionLines(Caption);
    if (!Lines.contains(QLatin1Char('&')))
        return Lines;
    QString Read;
    Read.reserve(Lines.size());
    for (qsizetype I = 0; I < Lines.size(); ++I) {
        if (Lines[I] == QLatin1Char('&') && ++I == Lines.size())
            break;
        Read += Lines[I];
    }
    return Read;
}

namespace {

// How the text drawing places a label's lines: from the top, each line on a
// whole pixel below the one before; word-wrapped at the rectangle's width or
// not at all; each line aligned in the rectangle [Left, Left + Width).
struct TLineRules {
    bool WordWrap = false;
    bool ExpandTabs = false;
    TAlignment Alignment = taLeftJustify;
    qreal Left = 0;
    qreal Width = 0;
    // Lines laid out one by one (a centred or right-aligned caption with
    // tabs) follow each other without the font's leading.
    bool OneByOne = false;
};

TLineRules LineRulesOf(const TLabel& Label)
{
    const TRect R = Label.Bounds();
    TLineRules Rules;
    Rules.WordWrap = Label.WordWrap;
    Rules.Alignment = Label.Alignment;
    Rules.Width = R.Width;
    // Tabs are expanded in left-aligned text only; Qt draws the others as blanks.
    Rules.ExpandTabs = Label.Alignment == taLeftJustify;
    if (Label.WordWrap || Label.Alignment == taLeftJustify)
        return Rules;
    const QString Lines = CaptionLines(Label.Caption());
    if (Lines.contains(QLatin1Char('\t'))) {
        // DrawWithTabs: each line left-aligned with its tabs, placed by its width.
        Rules.ExpandTabs = true;
        Rules.OneByOne = true;
        return Rules;
    }
    // DrawAligned: laid out in a rectangle wide enough for the widest line.
    const int Flags = AlignmentFlags(Label.Alignment) | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextExpandTabs;
    const int Wide = QFontMetrics(ToQFont(Label.Font)).boundingRect(QRect(0, 0, 1 << 20, R.Height), Flags, Lines).width();
    const int Extra = Wide > R.Width ? Wide - R.Width : 0;
    Rules.Left = -(Label.Alignment == taCenter ? Extra / 2 : Extra);
    Rules.Width = R.Width + Extra;
    return Rules;
}

// A paragraph far longer than any label can show is laid out only so far.
constexpr qsizetype LongestLaidOut = 1 << 16;

} // namespace

std::vector<QRectF> CharacterBoxes(const TLabel& Label)
{
    const TRect R = Label.Bounds();
    const QRectF Area(0, 0, R.Width, R.Height);
    const TLineRules Rules = LineRulesOf(Label);
    const QFont Font = ToQFont(Label.Font);
    const QFontMetricsF Metrics(Font);
    const QString Text = ReadableCaption(Label.Caption());

    QTextOption Option;
    Option.setAlignment(Qt::AlignLeft);
    Option.setWrapMode(QTextOption::WordWrap);
    if (Rules.ExpandTabs)
        Option.setTabStopDistance(qRound(Metrics.horizontalAdvance(QLatin1Char('x')) * 8));
    const qreal LineWidth = Rules.WordWrap ? qMax<qreal>(0, R.Width) : 0x01000000;
    const qreal Leading = Rules.OneByOne ? 0 : Metrics.leading();

    std::vector<QRectF> Boxes;
    Boxes.reserve(size_t(qMin<qsizetype>(Text.size(), LongestLaidOut)));
    qreal Height = -Leading;
    qsizetype Start = 0;
    while (Start <= Text.size() && Height < R.Height) {
        qsizetype End = Text.indexOf(QLatin1Char('\n'), Start);
        const bool Last = End < 0;
        if (Last)
            End = Text.size();
        QString Paragraph = Text.mid(Start, qMin(End - Start, LongestLaidOut));
        if (!Rules.ExpandTabs)
            Paragraph.replace(QLatin1Char('\t'), QLatin1Char(' '));
        QTextLayout Layout(Paragraph, Font);
        Layout.setTextOption(Option);
        Layout.beginLayout();
        for (;;) {
            QTextLine Line = Layout.createLine();
            if (!Line.isValid())
                break;
            Line.setLineWidth(LineWidth);
            Height = std::ceil(Height + Leading);
            Line.setPosition(QPointF(0, Height));
            Height += Line.ascent() + Line.descent() + (Line.leadingIncluded() ? Line.leading() : 0);
            if (Height >= R.Height)
                break;
        }
        Layout.endLayout();
        // Each character's box on its line, as the line is aligned.
        qreal LineEnd = 0;
        QRectF LastLine;
        for (int I = 0; I < Layout.lineCount(); ++I) {
            const QTextLine Line = Layout.lineAt(I);
            const qreal Advance = Line.horizontalAdvance();
            qreal X = Rules.Left;
            if (Rules.Alignment == taRightJustify)
                X += Rules.Width - Advance;
            else if (Rules.Alignment == taCenter)
                X += (Rules.Width - Advance) / 2;
            const QRectF Row(X, Line.y(), Advance, Line.height());
            for (int C = Line.textStart(); C < Line.textStart() + Line.textLength(); ++C) {
                const qreal From = Line.cursorToX(C);
                const qreal To = Line.cursorToX(C + 1);
                Boxes.push_back(QRectF(X + qMin(From, To), Row.top(), std::abs(To - From), Row.height()) & Area);
            }
            LineEnd = X + Line.cursorToX(Line.textStart() + Line.textLength());
            LastLine = Row;
        }
        const bool Whole = Layout.lineCount() > 0
                           && Layout.lineAt(Layout.lineCount() - 1).textStart()
                                      + Layout.lineAt(Layout.lineCount() - 1).textLength()
                                  == Paragraph.size();
        if (!Whole || Paragraph.size() < End - Start)
            break;
        if (Last)
            break;
        // The line break: no width, at the end of its line.
        const QRectF Break = QRectF(LineEnd, LastLine.top(), 0, LastLine.height());
        Boxes.push_back(Area.contains(Break.topLeft()) ? Break : QRectF());
        Start = End + 1;
    }
    return Boxes;
}

void TLabel::SetCaption(std::string NewCaption)
{
    if (NewCaption == Text) {
        if (TAccessibilityObserver* Observer = AccessibilityObserver())
            Observer->CaptionKept(*this);
        return;
    }
    const std::string Old = std::exchange(Text, std::move(NewCaption));
    ShownAsUtf8.reset();
    Invalidate();
    if (TAccessibilityObserver* Observer = AccessibilityObserver())
        Observer->CaptionChanged(*this, Old);
}

std::string TLabel::TakeCaption()
{
    std::string Taken = std::move(Text);
    Text.clear();
    if (!Taken.empty()) {
        ShownAsUtf8.reset();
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
    // A caption ends at its first NUL.
    const size_t Nul = Text.find('\0');
    const std::string Cut = Nul == std::string::npos ? std::string() : Text.substr(0, Nul);
    const std::string& Caption = Nul == std::string::npos ? Text : Cut;
    // Decided on the whole caption, once per caption: a page is painted
    // often and may be long.
    if (!ShownAsUtf8)
        ShownAsUtf8 = IsMultiByteUtf8(Caption);
    // Plain text only: "&" underlines the next character, "&&" draws one "&".
    const int Flags = AlignmentFlags(Alignment) | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextExpandTabs
                      | (WordWrap ? Qt::TextWordWrap : 0);
    if (WordWrap || Alignment == taLeftJustify) {
        Painter.drawText(QRect(0, 0, R.Width, R.Height), Flags,
                         VisibleLines(Painter, Caption, *ShownAsUtf8, WordWrap, Flags, R));
        return;
    }
    const QString Lines = ShownLines(Caption, *ShownAsUtf8);
    if (Lines.contains(QLatin1Char('\t')))
        DrawWithTabs(Painter, Lines, Alignment, R.Width, R.Height);
    else
        DrawAligned(Painter, Lines, Flags, Alignment, R.Width, R.Height);
}
