// Reading back a GIF the program wrote, picture by picture, as a viewer shows it.
#pragma once

#include <gif_lib.h>

#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

namespace kestrava::testing {

// One image of the file: its place in the order, where it was drawn and for how long shown.
struct GifImage {
    int index = 0;
    int count = 0;
    QRect area;
    int delayCs = 0;
};

// Decodes every image and lays it over the previous picture (transparent pixels keep what
// was there; the picture starts black), calling `picture` with the picture as shown after
// each image. False when the file cannot be read whole.
inline bool ReadGifPictures(const QString& path,
                            const std::function<void(const QImage& picture, const GifImage& image)>& picture) {
    int err = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &err);
    if (!gif) return false;
    const std::unique_ptr<GifFileType, void (*)(GifFileType*)> closer(gif, [](GifFileType* g) {
        int e = 0;
        DGifCloseFile(g, &e);
    });
    if (DGifSlurp(gif) != GIF_OK || !gif->SColorMap) return false;
    QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        GraphicsControlBlock gcb{};
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &gcb);
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        for (int y = 0; y < d.Height; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(canvas.scanLine(d.Top + y)) + d.Left;
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[size_t(y) * d.Width + x];
                if (index == gcb.TransparentColor) continue;
                const GifColorType c = map->Colors[index];
                line[x] = qRgb(c.Red, c.Green, c.Blue);
            }
        }
        picture(canvas, {i, gif->ImageCount, QRect(d.Left, d.Top, d.Width, d.Height), gcb.DelayTime});
    }
    return true;
}

}  // namespace kestrava::testing
