#pragma once
// Private to the forms layer: pictures compiled into the program.

#include <QImage>
#include <QString>
#include <string>

// The picture ":/pictures/<Name>.bmp"; a null image when there is none.
const QImage& PictureResource(const std::string& Name);
