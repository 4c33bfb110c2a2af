#pragma once
// Private to the forms layer: an icon drawn in several sizes, each read the
// first time the window system asks for it, so that a screen that wants the
// small drawings never decodes the large ones before the first window.

#include <QIconEngine>
#include <QPixmap>

#include <map>

class IconFiles : public QIconEngine {
public:
    // Size in pixels -> the PNG resource drawn for it.
    explicit IconFiles(std::map<int, QString> files) : Files(std::move(files)) {}

    QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override;
    void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override;
    QSize actualSize(const QSize& Size, QIcon::Mode, QIcon::State) override { return Size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override;
    QIconEngine* clone() const override { return new IconFiles(*this); }
    QString key() const override { return QStringLiteral("IconFiles"); }

private:
    static constexpr int LargestWindowIcon = 64;
    const QPixmap& Drawing(int Size);

    std::map<int, QString> Files;
    std::map<int, QPixmap> Read;
};
