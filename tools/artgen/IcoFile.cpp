/*
 * Packs images into the bytes of a Windows icon. IcoBytes has Dib build each bitmap first, because
 * the directory in front must state their sizes and offsets. Put16 and Put32 write low byte first
 * on any machine.
 */
#include "IcoFile.h"

#include <QtEndian>

namespace artgen {
namespace {

void Put16(QByteArray& Out, quint16 V)
{
    char B[2];
    qToLittleEndian(V, B);
    Out.append(B, 2);
}

void Put32(QByteArray& Out, quint32 V)
{
    char B[4];
    qToLittleEndian(V, B);
    Out.append(B, 4);
}

// Rows are padded to whole groups of four bytes: 48 pixels at 1 bit need 6 bytes and take 8.
int RowBytes(int Width, int BitsPerPixel) { return (Width * BitsPerPixel + 31) / 32 * 4; }

// Only exact matches count, with alpha forced to opaque like the palette's entries; an unknown
// colour becomes entry 0.
int PaletteIndex(const QList<QRgb>& Palette, QRgb Colour)
{
    const int I = int(Palette.indexOf(Colour | 0xFF000000));
    return I < 0 ? 0 : I;
}

QByteArray Dib(const QImage& Image, const QList<QRgb>& Palette)
{
    const int W = Image.width(), H = Image.height();
    const int XorRow = RowBytes(W, 4), AndRow = RowBytes(W, 1);
    QByteArray Out;
    Put32(Out, 40);    // BITMAPINFOHEADER
    Put32(Out, quint32(W));
    Put32(Out, quint32(H * 2)); // the colour rows and the mask rows together
    Put16(Out, 1);
    Put16(Out, 4);
    Put32(Out, 0);     // uncompressed
    Put32(Out, quint32((XorRow + AndRow) * H));
    Put32(Out, 0);
    Put32(Out, 0);
    Put32(Out, 16);
    Put32(Out, 0);
    // The header has promised 16 entries, so the palette must hold exactly that many or the rows
    // after it shift.
    for (QRgb C : Palette) {
        Out.append(char(qBlue(C)));
        Out.append(char(qGreen(C)));
        Out.append(char(qRed(C)));
        Out.append('\0');
    }
    for (int Y = H - 1; Y >= 0; --Y) {
        QByteArray Row(XorRow, '\0');
        for (int X = 0; X < W; ++X) {
            const QRgb C = Image.pixel(X, Y);
            const int Index = qAlpha(C) == 0 ? 0 : PaletteIndex(Palette, C);
            // The left pixel of a pair takes the high half of the byte: indices 3 and 10 give
            // 0x3A.
            Row[X / 2] = char(Row[X / 2] | (X % 2 == 0 ? Index << 4 : Index));
        }
        Out.append(Row);
    }
    for (int Y = H - 1; Y >= 0; --Y) {
        QByteArray Row(AndRow, '\0');
        for (int X = 0; X < W; ++X)
            if (qAlpha(Image.pixel(X, Y)) == 0)
                Row[X / 8] = char(Row[X / 8] | (0x80 >> (X % 8)));
        Out.append(Row);
    }
    return Out;
}

} // namespace

QByteArray IcoBytes(const QList<QImage>& Images, const QList<QRgb>& Palette)
{
    QByteArray Out;
    Put16(Out, 0); // reserved
    Put16(Out, 1); // an icon, not a cursor
    Put16(Out, quint16(Images.size()));
    QList<QByteArray> Dibs;
    for (const QImage& Image : Images)
        Dibs.push_back(Dib(Image, Palette));
    // The first bitmap follows the 6-byte header and all 16-byte entries: at 54 for three images.
    quint32 Offset = 6 + 16 * quint32(Images.size());
    for (int I = 0; I < Images.size(); ++I) {
        // A size of 256 wraps to 0 in this byte, which the format reads as 256.
        Out.append(char(Images[I].width()));
        Out.append(char(Images[I].height()));
        Out.append(char(16)); // colours
        Out.append('\0');
        Put16(Out, 1);        // planes
        Put16(Out, 4);        // bits per pixel
        Put32(Out, quint32(Dibs[I].size()));
        Put32(Out, Offset);
        Offset += quint32(Dibs[I].size());
    }
    for (const QByteArray& Dib : Dibs)
        Out.append(Dib);
    return Out;
}

} // namespace artgen
