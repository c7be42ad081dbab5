// The base of every screen: a QWidget with the handlers the screens are written against
// (create, show, close, paint) and modal showing that runs on our timeline.
//
//   FormCreate  - once, from Create(), after the constructor has built the controls
//   FormShow    - every time the window is shown (Show() or ShowModal())
//   FormClose   - from Close(), before the window is hidden
//   FormPaint   - from paintEvent, after the controls' background
//
// ShowModal() returns when the window has been closed by Close() (by a click or by one of
// its own timers), in both clock modes. Nested modal windows are fine: the timeline keeps
// running inside them. In drained mode a modal window that nothing will ever close (nothing
// scheduled, the idle handler did not close it) makes ShowModal give up and return with the
// window still showing.
//
// Close() only hides the window; it never quits the application. As the screens expect, it
// runs FormClose even when the window is already hidden.
//
// Also here: the helpers every borderless screen shares (MakeBorderless, PaintNavyFrame).
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include <functional>

class QPainter;

namespace kestrava::ui {

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

    void Create();     // runs FormCreate once
    void Show();       // shows without waiting; runs FormShow
    void ShowModal();  // shows, runs FormShow, returns after Close()
    void Close();      // runs FormClose, hides, ends a running ShowModal
    bool Showing() const { return showing_; }

    // Sets the client size from a design at `designDpi` to this screen (factor screen/design),
    // and centres the window on the primary screen.
    // Also records `designDpi` as the form's DesignDpi().
    void SetDesignClientSize(int width, int height, int designDpi);
    void CentreOnScreen();
    int DesignDpi() const { return designDpi_; }

    // Background colour, painted by paintEvent before FormPaint.
    void SetColor(const QColor& colour);
    QColor Color() const { return colour_; }

    // Mouse moves over the form's own background (not over its controls, which take their
    // own moves), with or without a button pressed. MouseMove() fires it, for tests.
    std::function<void()> OnMouseMove;
    void MouseMove();

protected:
    virtual void FormCreate() {}
    virtual void FormShow() {}
    virtual void FormClose() {}
    virtual void FormPaint(QPainter&) {}

    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // a window-manager close goes through Close()
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool created_ = false;
    bool showing_ = false;
    int designDpi_ = 96;
    QColor colour_;
};

// Makes `form` a borderless window (no caption bar, no border icons), optionally always on
// top, with a solid background colour. Call before the form is first shown.
void MakeBorderless(TForm& form, const QColor& colour, bool stayOnTop = false);

// The one-pixel frame along the outer edge of a widget of `width` x `height`, for FormPaint.
void PaintNavyFrame(QPainter& painter, int width, int height);

// Scale factor from a design resolution to the primary screen's logical resolution (96 when
// unknown, and offscreen): 120 dpi designs are shown at 0.8, 96 dpi designs at 1.0.
double DesignScale(int designDpi);
// designPixels x screen dpi / designDpi, rounded half away from zero (754 -> 603 at 120 dpi).
int Scaled(int designPixels, int designDpi);
// A design rectangle scaled edge by edge (left and right edges, not left and width), the way
// the screens were laid out to scale, so neighbours that touch at design still touch.
QRect ScaledRect(int left, int top, int width, int height, int designDpi);

}  // namespace kestrava::ui
