#include "Canvas.h"
#include "Controls.h"

namespace {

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
    Text = NewCaption;
    Invalidate();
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
