// The match screen's paint box: it owns the frame as a 32-bit image of the pitch size and
// only shows it. The frame is drawn into the image (pitch picture, then the sprites), so a
// test can read every pixel of it without a window system.
#pragma once

#include <functional>

#include <QImage>
#include <QWidget>

#include "Var_3D/draw_entity.h"

namespace kestrava {

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // Resizes widget and buffer (the buffer is cleared to black).
    void SetPaintSize(int width, int height);

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    // The buffer as the simulation's drawing target.
    TPixelBuffer Buffer();

    // Called by paintEvent before the image is shown (the owner redraws the frame there).
    void SetOnPaint(std::function<void()> onPaint) { onPaint_ = std::move(onPaint); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Takes the moves over the pitch so that they never reach the form's hover reset.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage image_;
    std::function<void()> onPaint_;
};

}  // namespace kestrava
