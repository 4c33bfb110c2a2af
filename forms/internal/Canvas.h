#pragma once
// Private to the forms layer: what a control paints with.

#include "forms/Types.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

class TCanvas {
public:
    explicit TCanvas(QPainter& P) : Painter(P) {}
    QPainter& Painter;
};

QColor ToQColor(TColor Color);
QFont ToQFont(const TFont& Font);
QString ToQString(const std::string& Text); // as shown: UTF-8 or code page 1251
