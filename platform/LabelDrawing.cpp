#include "LabelText.h"

#include "Accessibility.h"
#include "Canvas.h"
#include "Controls.h"

// A caption ends at its first NUL; carriage return, line feed and the pair
// each begin a new line.
QString CaptionLines(const std::string& Caption)
{
    const std::string Text = Caption.substr(0, Caption.find('\0'));
    QString Shown = ToQString(Text);
    Shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Shown;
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

int AlignmentFlags(TAlignment Alignment)
{
    switch (Alignment) {
    case taCenter: return Qt::AlignHCenter;
    case taRightJustify: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

} // namespace

void TLabel::SetCaption(const std::string& NewCaption)
{
    if (NewCaption == Text)
        return;
    const std::string Old = std::move(Text);
    Text = NewCaption;
    Invalidate();
    AnnounceCaptionChange(*this, Old);
}

void TLabel::Paint(TCanvas& Canvas)
{
    QPainter& Painter = Canvas.Painter;
    const TRect R = Bounds();
    if (!Transparent)
        Painter.fillRect(0, 0, R.Width, R.Height, ToQColor(Color));
    Painter.setFont(ToQFont(Font));
    Painter.setPen(ToQColor(Font.Color));
    // Plain text only: "&" underlines the next character, "&&" draws one "&".
    const int Flags = AlignmentFlags(Alignment) | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextExpandTabs
                      | (WordWrap ? Qt::TextWordWrap : 0);
    const QString Lines = CaptionLines(Text);
    if (WordWrap || Alignment == taLeftJustify) {
        Painter.drawText(QRect(0, 0, R.Width, R.Height), Flags, Lines);
        return;
    }
    // A line wider than the label keeps its alignment and is cut at the edges:
    // lay it out in a rectangle wide enough to hold it.
    const int Wide = Painter.fontMetrics().boundingRect(QRect(0, 0, 1 << 20, R.Height), Flags, Lines).width();
    const int Extra = Wide > R.Width ? Wide - R.Width : 0;
    const int Shift = Alignment == taCenter ? Extra / 2 : Extra;
    Painter.drawText(QRect(-Shift, 0, R.Width + Extra, R.Height), Flags, Lines);
}
