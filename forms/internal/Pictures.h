#pragma once
// Private to the forms layer: pictures compiled into the program.
//
// Every picture exists in three sets, drawn for 1, 2 and 3 device pixels per
// window pixel. A window draws the set for its device pixel ratio into the
// same rectangle of window pixels; only the sets in use are ever read.

#include <QImage>
#include <QRectF>
#include <QString>
#include <string>

class QPainter;

// The set drawn for a device pixel ratio: 1 at 100 %, else the next larger
// set (2 for 125 % to 200 %, 3 above), which is reduced smoothly to fit.
int PictureScale(qreal DevicePixelRatio);

// The picture ":/pictures/<Name>.bmp", or <Name>@2x.png / @3x.png for the
// larger sets, its device pixel ratio set to the scale; a null image when
// there is none.
const QImage& PictureResource(const std::string& Name, int Scale = 1);

// The picture of the set that the painter's device needs.
const QImage& PictureFor(const std::string& Name, const QPainter& Painter);

// Draws a picture into a rectangle of window pixels: pixel for pixel when its
// set matches the device, smoothly resampled when it does not.
void DrawPicture(QPainter& Painter, const QRectF& Target, const QImage& Picture);

// The size of a picture in window pixels.
QSize LogicalSize(const QImage& Picture);

// A picture of the program's own in the given format ("bmp", "png"), read
// by the decoder built into the toolkit; a null image when there is none.
QImage ReadPicture(const QString& Path, const char* Format);

// The words that a picture shows, for those that show words (a reader cannot
// see them); empty for the others.
QString PictureWords(const std::string& Name);
