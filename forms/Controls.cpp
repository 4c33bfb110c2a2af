/*
 * Controls register with their form at construction and have no window, so every change of place
 * or look goes through Invalidate, which marks their rectangle in the form's window for
 * repainting.
 */
#include "forms/Controls.h"

#include "forms/Form.h"
#include "forms/internal/Canvas.h"
#include "forms/internal/FormWindow.h"
#include "forms/internal/Pictures.h"

TControl::TControl(TForm& Parent) : Owner(Parent) { Owner.AddLightControl(this); }

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    // The old rectangle must be marked before it is overwritten, or the control's former image
    // would stay on the form.
    Invalidate();
    BoundsRect = TRect{Left, Top, Width, Height};
    Invalidate();
}

void TControl::AlignTo(int ClientWidth, int ClientHeight)
{
    // A bottom control keeps its height: 20 high in a 400 by 300 client area, it gets top 280 and
    // width 400. Other alignments leave the bounds alone.
    if (Align == alClient)
        SetBounds(0, 0, ClientWidth, ClientHeight);
    else if (Align == alBottom)
        SetBounds(0, ClientHeight - BoundsRect.Height, ClientWidth, BoundsRect.Height);
}

void TControl::Invalidate()
{
    if (BoundsRect.Width > 0 && BoundsRect.Height > 0)
        Owner.Window().update(BoundsRect.Left, BoundsRect.Top, BoundsRect.Width, BoundsRect.Height);
}

void TImage::Paint(TCanvas& Canvas)
{
    if (Picture.empty())
        return;
    const QImage& Image = PictureFor(Picture, Canvas.Painter);
    const TRect R = Bounds();
    if (Stretch)
        DrawPicture(Canvas.Painter, QRectF(0, 0, R.Width, R.Height), Image);
    else
        DrawPicture(Canvas.Painter, QRectF(QPointF(0, 0), LogicalSize(Image)), Image);
}
