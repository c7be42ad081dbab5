// The small controls the screens are built from: text labels (also used as links and
// buttons), pictures and single-selection list boxes. Positions, sizes and font heights are
// given in design pixels and scaled to the screen with Scaled() (window.h).
//
// Every control keeps its design layout and lays itself out again at its form's zoom
// (Zoomable): places, sizes and font heights are multiplied by the zoom after scaling,
// pictures are drawn z x z pixels per source pixel without smoothing.
//
// Design resolution: pass it to the constructor, or leave it 0 to use the DesignDpi() of the
// form the control sits on at the moment of each setter call (so call the form's
// SetDesignClientSize before laying out its controls).
//
// Mouse: every control takes the moves over itself (mouse tracking on, no button needed) and
// never passes them on to the form, whether or not it has an OnMouseMove handler, so moving
// over a label without a handler leaves the form's OnMouseMove alone. Click() and
// MouseMove() fire the handlers directly, for tests; they fire even on a hidden control.
#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QString>

#include <functional>

#include "widgets/window.h"

class QMouseEvent;

namespace kestrava::widgets {

enum class TextAlignment { Left, Center, Right };

// Handlers shared by the controls. Assign them directly: `label->OnClick = [this] { ... };`
class ControlEvents {
public:
    std::function<void()> OnClick;
    std::function<void()> OnMouseMove;

    void Click() const {
        if (auto handler = OnClick) handler();
    }
    void MouseMove() const {
        if (auto handler = OnMouseMove) handler();
    }

protected:
    // The mouse handlers of a control hand their events here. A click is a release of the
    // left button over the control after a press on it; every move fires OnMouseMove.
    void TakePress(QMouseEvent* event);
    void TakeRelease(QMouseEvent* event, const QWidget* control);
    void TakeMove(QMouseEvent* event);

private:
    bool pressed_ = false;
};

// Default font of the screens: "MS Sans Serif", falling back to an installed sans with
// Cyrillic. `pixelHeight` is already scaled.
QFont ScreenFont(int pixelHeight, bool bold = false, bool underline = false);

// A text label. Transparent (shows the form's colour) unless SetBackground is called; text
// at the top, aligned left, centred or right, shown as plain text. It uses its form's font
// until a font is set. Auto-size (the default) fits the label to its text after every
// caption or font change; a right-aligned label keeps its right edge.
class Label : public QLabel, public ControlEvents, public Zoomable {
    Q_OBJECT
public:
    explicit Label(QWidget* parent, int designDpi = 0);

    void SetBounds(int left, int top, int width, int height);  // design pixels

    void SetCaption(const QString& caption);
    QString Caption() const { return text(); }

    // Font in one call: character height in design pixels, style, colour.
    void SetFont(int height, bool bold, const QColor& colour, bool underline = false);
    void SetFontHeight(int height);
    void SetFontStyle(bool bold, bool underline);  // hover styles: plain (bold), hot (bold+underline)
    bool Bold() const { return font().bold(); }
    bool Underline() const { return font().underline(); }
    void SetFontColor(const QColor& colour);
    QColor FontColor() const;

    void SetAlignment(TextAlignment alignment);
    TextAlignment Alignment() const { return alignment_; }
    void SetAutoSize(bool autoSize);
    bool AutoSize() const { return autoSize_; }

    void SetBackground(const QColor& colour);  // own background colour
    void SetHandCursor(bool hand);

    // The label's own visible flag: true unless it was hidden, even while its form is hidden.
    bool Visible() const;
    void SetVisible(bool visible) { setVisible(visible); }

    // A label without auto-size whose text is wider than its box grows to the right to show
    // it (the box was measured for a narrower font). Kept at every zoom.
    void SetGrowToText(bool grow);

    void ApplyZoom() override;

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int Dpi() const;
    void AdjustSize();

    int designDpi_;
    TextAlignment alignment_ = TextAlignment::Left;
    bool autoSize_ = true;
    bool growToText_ = false;
    QRect design_;  // design bounds, when set
    bool hasDesign_ = false;
    int fontHeight_ = 0;  // design font height, when set
};

// A label laid out in one call, in design pixels: bounds, caption, font (height, bold,
// colour) and alignment. Auto-size is switched on last, so a label fitted to its text keeps
// the edge its design bounds anchor (the right edge when right-aligned).
Label* NewLabel(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& caption,
                int fontHeight, bool bold, const QColor& colour, TextAlignment alignment = TextAlignment::Left,
                bool autoSize = true);

// A picture at the size of its bitmap, centred, never scaled; only its position is scaled.
class PictureBox : public QLabel, public ControlEvents, public Zoomable {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent, int designDpi = 0);

    void SetPosition(int left, int top);     // design pixels
    void SetPicture(const QImage& picture);  // resizes the control to the picture
    const QImage& Picture() const { return picture_; }

    void SetHandCursor(bool hand);
    bool Visible() const;
    void SetVisible(bool visible) { setVisible(visible); }

    void ApplyZoom() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int Dpi() const;

    int designDpi_;
    QImage picture_;
    QPoint design_;  // design position
};

// A single-selection list, in its form's font until SetFontHeight. Rows are 0-based here
// (ItemIndex -1: nothing selected).
class ListBox : public QListWidget, public ControlEvents, public Zoomable {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent, int designDpi = 0);

    void SetBounds(int left, int top, int width, int height);  // design pixels
    void SetFontHeight(int height);                            // design pixels
    void SetRowHeight(int height);                             // design pixels

    void AddItem(const QString& text);
    int Count() const { return count(); }
    QString ItemText(int row) const;                 // empty for a row out of range
    void SetItemText(int row, const QString& text);  // ignored for a row out of range
    void Clear() { clear(); }

    int ItemIndex() const;
    void SetItemIndex(int row);  // -1 (or any row out of range) clears the selection

    bool Visible() const;

    void ApplyZoom() override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int Dpi() const;

    int designDpi_;
    QRect design_;
    int fontHeight_ = 0;       // design pixels; 0 = the form's font
    int designRowHeight_ = 0;  // design pixels; 0 = the font's natural row height
    int rowHeight_ = 0;        // scaled and zoomed
};

}  // namespace kestrava::widgets
