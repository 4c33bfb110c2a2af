#pragma once
// Every picture of the program, each drawn at its final size and depth.

#include <QImage>
#include <QString>

namespace artgen {

// Transparent ground of the page and contents buttons, and of the home page and import buttons.
constexpr QRgb BookButtonGround = 0xFFBFB8BF; // red 191, green 184, blue 191
constexpr QRgb WebButtonGround = 0xFFBFBFBF;  // red 191, green 191, blue 191
constexpr QRgb HelpPictureKey = 0xFFB098A0;   // red 176, green 152, blue 160

QImage DrawBookPicture();                 // 640 x 450, 8 bits per pixel
QImage DrawArrowPicture(bool PointsLeft); // 36 x 36, the first-page or last-page arrow
QImage DrawContentsPicture();             // 36 x 36, the stack of books
QImage DrawCopyPicture();                 // 36 x 36, the clipboard
QImage DrawHomePicture();                 // 36 x 36, the browser's e
QImage DrawAddTopicsPicture();            // 36 x 36, the case with a plus
QImage DrawHelpPicture();                 // 84 x 67, HELP! on the window's marble
QImage DrawContentsHeader();              // 268 x 34
QImage DrawHandCursor();                  // 32 x 32, black, white and transparent
QImage DrawMainIcon(int Size);            // Size x Size in the icon's 16 colours, transparent ground

// Where the help picture stands in the window: the help button's rectangle (533, 335) 94 x 81,
// the picture centred in it.
constexpr int HelpPictureLeft = 533 + (94 - 84) / 2;
constexpr int HelpPictureTop = 335 + (81 - 67) / 2;

// Writes the resource list naming every picture. False if the file cannot be written.
bool WriteResourceList(const QString& Path);
// Composes the window from the pictures in ResourceDir, with sample text, into a PNG.
bool WritePreview(const QString& ResourceDir, const QString& Path);

} // namespace artgen
