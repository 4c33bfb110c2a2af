#pragma once
// Every picture of the program, each drawn at its final size and depth.

#include <QImage>
#include <QString>

namespace artgen {

// Transparent ground of the page and contents buttons, and of the home page and import buttons.
constexpr QRgb BookButtonGround = 0xFFBFB8BF; // red 191, green 184, blue 191
constexpr QRgb WebButtonGround = 0xFFBFBFBF;  // red 191, green 191, blue 191
constexpr QRgb HelpPictureKey = 0xFFB098A0;   // red 176, green 152, blue 160

// Each is drawn from its design at Scale device pixels per design pixel (1, 2 or 3): the sizes
// below are those at 1x, what the program shows at 100 %.
QImage DrawBookPicture(int Scale);                   // 640 x 450, 8 bits per pixel
QImage DrawArrowPicture(bool PointsLeft, int Scale); // 36 x 36, the first-page or last-page arrow
QImage DrawContentsPicture(int Scale);               // 36 x 36, the stack of books
QImage DrawCopyPicture(int Scale);                   // 36 x 36, the clipboard
QImage DrawHomePicture(int Scale);                   // 36 x 36, the browser's e
QImage DrawAddTopicsPicture(int Scale);              // 36 x 36, the case with a plus
QImage DrawHelpPicture(int Scale);                   // 84 x 67, HELP! on the window's marble
QImage DrawContentsHeader(int Scale);                // 268 x 34
QImage DrawHandCursor(int Scale);                    // 32 x 32; its hot spot in the texts HotSpotX, HotSpotY
QImage DrawMainIcon(int Size);                       // Size x Size, transparent ground
// The sizes the icon is drawn in, each for its size.
constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};
// The icon as a scalable picture (SVG). False if the file cannot be written.
bool WriteScalableIcon(const QString& Path);

// Where the help picture stands in the window: the help button's rectangle (533, 335) 94 x 81,
// the picture centred in it.
constexpr int HelpPictureLeft = 533 + (94 - 84) / 2;
constexpr int HelpPictureTop = 335 + (81 - 67) / 2;

// Writes the resource list naming every picture. False if the file cannot be written.
bool WriteResourceList(const QString& Path);
// Composes the window from the pictures in ResourceDir, with sample text, into a PNG.
bool WritePreview(const QString& ResourceDir, const QString& Path);

} // namespace artgen
