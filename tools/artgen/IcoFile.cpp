#include "IcoFile.h"

#include <QtEndian>

namespace artgen {
namespace {

void Put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void Put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

int RowBytes(int width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

int PaletteIndex(const QList<QRgb>& palette, QRgb colour)
{
    const int i = int(palette.indexOf(colour | 0xFF000000));
    return i < 0 ? 0 : i;
}

QByteArray Dib(const QImage& image, const QList<QRgb>& palette)
{
    const int w = image.width(), h = image.height();
    const int xorRow = RowBytes(w, 4), andRow = RowBytes(w, 1);
    QByteArray out;
    Put32(out, 40);    // BITMAPINFOHEADER
    Put32(out, quint32(w));
    Put32(out, quint32(h * 2)); // the colour rows and the mask rows together
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);     // uncompressed
    Put32(out, quint32((xorRow + andRow) * h));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 16);
    Put32(out, 0);
    for (QRgb c : palette) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(xorRow, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            const int index = qAlpha(c) == 0 ? 0 : PaletteIndex(palette, c);
            row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out.append(row);
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(andRow, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

} // namespace

QByteArray IcoBytes(const QList<QImage>& images, const QList<QRgb>& palette)
{
    QByteArray out;
    Put16(out, 0); // reserved
    Put16(out, 1); // an icon, not a cursor
    Put16(out, quint16(images.size()));
    QList<QByteArray> dibs;
    for (const QImage& image : images)
        dibs.push_back(Dib(image, palette));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        out.append(char(images[i].width()));
        out.append(char(images[i].height()));
        out.append(char(16)); // colours
        out.append('\0');
        Put16(out, 1);        // planes
        Put16(out, 4);        // bits per pixel
        Put32(out, quint32(dibs[i].size()));
        Put32(out, offset);
        offset += quint32(dibs[i].size());
    }
    for (const QByteArray& dib : dibs)
        out.append(dib);
    return out;
}

} // namespace artgen
