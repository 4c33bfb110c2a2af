#pragma once
// Private to the forms layer: pictures compiled into the program.

#include <QImage>
#include <QString>
#include <string>

// The picture ":/pictures/<Name>.bmp"; a null image when there is none.
const QImage& PictureResource(const std::string& Name);

// A picture of the program's own in the given format ("bmp", "png"), read
// by the decoder built into the toolkit; a null image when there is none.
QImage ReadPicture(const QString& Path, const char* Format);
