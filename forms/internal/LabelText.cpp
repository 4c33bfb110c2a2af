#include "forms/internal/LabelText.h"

#include "forms/Controls.h"
#include "forms/internal/Canvas.h"
#include "system/TextCodec.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>
#include <utility>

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
    const int Wide =
        QFontMetrics(ToQFont(Label.Font)).boundingRect(QRect(0, 0, 1 << 20, R.Height), Flags, Lines).width();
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
        const bool Whole =
            Layout.lineCount() > 0
            && Layout.lineAt(Layout.lineCount() - 1).textStart() + Layout.lineAt(Layout.lineCount() - 1).textLength()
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
