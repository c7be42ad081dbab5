// The match screen's paint box: it owns the frame as a 32-bit image of the pitch size and
// only shows it, each frame pixel as a z x z block at the screen's zoom (never smoothed). The
// frame is drawn into the image (pitch picture, then the sprites), so a test can read every
// pixel of it without a window system. A caption can be laid over the shown picture (the
// pause); it is never part of the frame itself.
#pragma once

#include <functional>

#include <QImage>
#include <QString>
#include <QWidget>

#include "render/draw_entity.h"
#include "widgets/window.h"

namespace kestrava {

class PitchView : public QWidget, public widgets::Zoomable {
    Q_OBJECT
public:
    explicit PitchView(QWidget* parent = nullptr);

    // Resizes the buffer (cleared to black) and the widget (the buffer's size times the zoom).
    void SetPaintSize(int width, int height);
    // Where the box sits at zoom 1, in the form's pixels.
    void SetPlace(const QPoint& atZoom1);

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    // The buffer as the simulation's drawing target.
    PixelBuffer Buffer();

    // Called by paintEvent before the image is shown (the owner redraws the frame there).
    void SetOnPaint(std::function<void()> onPaint) { onPaint_ = std::move(onPaint); }

    // A caption centred over the picture (empty: none), in a font of `fontHeight` pixels at
    // zoom 1.
    void SetOverlay(const QString& text, int fontHeight);
    const QString& Overlay() const { return overlay_; }

    void ApplyZoom() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Takes the moves over the pitch so that they never reach the form's hover reset.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage image_;
    QPoint place_;
    std::function<void()> onPaint_;
    QString overlay_;
    int overlayHeight_ = 0;
};

// An image as the simulation's drawing target (32-bit pixels; bits() detaches, so the
// buffer never writes into an image shared with a copy). A null image gives no pixels.
PixelBuffer PixelsOf(QImage& image);

}  // namespace kestrava
