// Labels, pictures and list boxes of the screens, laid out in design pixels.
#include "widgets/controls.h"

#include "widgets/window.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace kestrava::widgets {

namespace {

// The design resolution of a control: its own, else its form's, else 96.
int DpiOf(const QWidget* control, int own) {
    // A positive value of the control's own wins. Otherwise the walk starts at the parent and
    // stops at the nearest Window, so nested widgets in between are passed over. Nothing is
    // cached: the control must already hang under its form when a size is worked out.
    if (own > 0) return own;
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (auto form = qobject_cast<const Window*>(w)) return form->DesignDpi();
    return 96;
}

// Visible as the screens mean it: the control's own flag, whatever its window is doing. Qt's
// isHidden() is also true for a child that was never shown because its window is not yet.
bool OwnVisible(const QWidget* w) {
    return !(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden));
}

// Moves over a control stay with it: they must not reach the form's OnMouseMove.
void TakeMouse(QWidget* w) {
    // Without tracking Qt sends moves only while a button is down, and MouseMove() would miss
    // plain hovering.
    w->setMouseTracking(true);
    w->setAttribute(Qt::WA_NoMousePropagation);
}

const QString& ScreenFontFamily() {
    // Picked once per process, at the first font request, so the QApplication must exist by then.
    // The order is the preference: with both DejaVu Sans and Noto Sans installed, DejaVu Sans is
    // used.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* name : {"MS Sans Serif", "DejaVu Sans", "Liberation Sans", "Noto Sans"})
            if (installed.contains(QString::fromLatin1(name))) return QString::fromLatin1(name);
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

void SetHandCursor(QWidget* control, bool hand) {
    if (hand)
        control->setCursor(Qt::PointingHandCursor);
    else
        control->unsetCursor();
}

}  // namespace

// ---- Mouse handling shared by the controls -----------------------------------------------

void ControlEvents::TakePress(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    event->accept();
}

void ControlEvents::TakeRelease(QMouseEvent* event, const QWidget* control) {
    // A click needs a left press taken earlier by this control and a left release inside its
    // rectangle; dragging off before letting go cancels it.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && control->rect().contains(event->position().toPoint());
    // The press is ended before Click() runs, so a handler that opens a modal window and processes
    // more events does not find it still pending.
    if (event->button() == Qt::LeftButton) pressed_ = false;
    event->accept();
    if (click) Click();
}

void ControlEvents::TakeMove(QMouseEvent* event) {
    event->accept();
    MouseMove();
}

QFont ScreenFont(int pixelHeight, bool bold, bool underline) {
    QFont font(ScreenFontFamily());
    // Qt refuses pixel sizes of 0 or less, which a small design height can round down to.
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// ---- Label ------------------------------------------------------------------------------

Label::Label(QWidget* parent, int designDpi) : QLabel(parent), designDpi_(designDpi) {
    setTextFormat(Qt::PlainText);  // captions are shown as they stand, never as markup
    setAutoFillBackground(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TakeMouse(this);  // no font of its own: it takes its form's font until one is set
}

int Label::Dpi() const { return DpiOf(this, designDpi_); }

// The design rectangle is kept so that ApplyZoom can work from it again; Dpi() is asked here, so
// the label needs its final parent first.
void Label::SetBounds(int left, int top, int width, int height) {
    design_ = QRect(left, top, width, height);
    hasDesign_ = true;
    setGeometry(ZoomedRect(this, ScaledRect(left, top, width, height, Dpi())));
    AdjustSize();
}

void Label::SetGrowToText(bool grow) {
    growToText_ = grow;
    AdjustSize();
}

void Label::ApplyZoom() {
    // 0 or less means no height was ever set: the label goes on using its form's font. Starting
    // from font() keeps bold and underline.
    if (fontHeight_ > 0) {
        QFont f = font();
        // Scaled to the screen first, then multiplied by the zoom, so text grows in whole
        // multiples: a height scaled to 14 becomes 42 at zoom 3.
        f.setPixelSize(std::max(1, ZoomOf(this) * Scaled(fontHeight_, Dpi())));
        setFont(f);
    }
    // The box is rebuilt from design values, not from the current geometry, so rounding never
    // piles up over zoom changes. It also undoes the fit that the font change above may have
    // triggered around the old position; the AdjustSize below fits again from the new box.
    if (hasDesign_)
        setGeometry(ZoomedRect(this, ScaledRect(design_.x(), design_.y(), design_.width(), design_.height(), Dpi())));
    AdjustSize();
}

void Label::SetCaption(const QString& caption) {
    setText(caption);
    AdjustSize();
}

void Label::SetFont(int height, bool bold, const QColor& colour, bool underline) {
    fontHeight_ = height;
    // No fit is asked for here: a changed font comes back through changeEvent, which calls
    // AdjustSize.
    setFont(ScreenFont(ZoomOf(this) * Scaled(height, Dpi()), bold, underline));
    SetFontColor(colour);
}

void Label::SetFontHeight(int height) {
    fontHeight_ = height;
    QFont f = font();
    f.setPixelSize(std::max(1, ZoomOf(this) * Scaled(height, Dpi())));
    setFont(f);
}

void Label::SetFontStyle(bool bold, bool underline) {
    QFont f = font();
    f.setBold(bold);
    f.setUnderline(underline);
    setFont(f);
}

void Label::SetFontColor(const QColor& colour) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
}

QColor Label::FontColor() const { return palette().color(QPalette::WindowText); }

void Label::SetAlignment(TextAlignment alignment) {
    // Kept apart from Qt's own alignment because AdjustSize needs it to decide which edge stays
    // put.
    alignment_ = alignment;
    Qt::Alignment h = alignment == TextAlignment::Right    ? Qt::AlignRight
                      : alignment == TextAlignment::Center ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
    setAlignment(h | Qt::AlignTop);
}

void Label::SetAutoSize(bool autoSize) {
    // Switching it off leaves the last fitted size in place; the design box returns with the next
    // SetBounds or ApplyZoom.
    autoSize_ = autoSize;
    AdjustSize();
}

void Label::SetBackground(const QColor& colour) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    setAutoFillBackground(true);
}

// Qualified because the plain name would find this member instead of the helper.
void Label::SetHandCursor(bool hand) { widgets::SetHandCursor(this, hand); }

bool Label::Visible() const { return OwnVisible(this); }

// Fits the label to its text in the current font; a right-aligned label grows to the left.
void Label::AdjustSize() {
    if (!autoSize_) {
        // Growing only widens: a box of 80 with a text of 95 becomes 95, and stays 95 for a later
        // text of 50, until the bounds are set again.
        if (growToText_ && alignment_ == TextAlignment::Left) {
            const int needed = QFontMetrics(font()).horizontalAdvance(text());
            if (needed > width()) resize(needed, height());
        }
        return;
    }
    QFontMetrics metrics(font());
    int w = metrics.horizontalAdvance(text());
    int h = metrics.height();
    // The right edge is the anchor: at x 100 and width 80, a text 30 wide moves to x 150 and still
    // ends at 180. Repeating the fit changes nothing. Left and centred labels keep their left
    // edge.
    int left = alignment_ == TextAlignment::Right ? x() + width() - w : x();
    setGeometry(left, y(), w, h);
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) AdjustSize();  // also when the form's font changes
}

void Label::mousePressEvent(QMouseEvent* event) { TakePress(event); }
void Label::mouseReleaseEvent(QMouseEvent* event) { TakeRelease(event, this); }
void Label::mouseMoveEvent(QMouseEvent* event) { TakeMove(event); }

Label* NewLabel(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& caption,
                int fontHeight, bool bold, const QColor& colour, TextAlignment alignment, bool autoSize) {
    auto* label = new Label(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Fitting stays off until bounds, font and caption are all in place. Otherwise an early fit
    // would shrink the box to an empty or wrongly sized text; the last call then fits once, a
    // right-aligned label against its design right edge.
    label->SetAutoSize(false);
    label->SetAlignment(alignment);
    label->SetBounds(left, top, width, height);
    label->SetFont(fontHeight, bold, colour);
    label->SetCaption(caption);
    label->SetAutoSize(autoSize);
    return label;
}

// ---- PictureBox ------------------------------------------------------------------------------

PictureBox::PictureBox(QWidget* parent, int designDpi) : QLabel(parent), designDpi_(designDpi) {
    setAlignment(Qt::AlignCenter);
    TakeMouse(this);
}

int PictureBox::Dpi() const { return DpiOf(this, designDpi_); }

void PictureBox::SetPosition(int left, int top) {
    design_ = QPoint(left, top);
    ApplyZoom();
}

void PictureBox::SetPicture(const QImage& picture) {
    picture_ = picture;
    ApplyZoom();
    // A new picture of the same size leaves the geometry as it was, so the repaint has to be asked
    // for.
    update();
}

void PictureBox::ApplyZoom() {
    // Only the position is scaled from the design resolution; the size is the picture's own in
    // pixels, enlarged by the zoom alone.
    setGeometry(
        ZoomedRect(this, QRect(QPoint(Scaled(design_.x(), Dpi()), Scaled(design_.y(), Dpi())), picture_.size())));
}

// Each source pixel becomes a block of whole pixels: no smoothing at any zoom or pixel ratio.
void PictureBox::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), picture_);
}

void PictureBox::SetHandCursor(bool hand) { widgets::SetHandCursor(this, hand); }

bool PictureBox::Visible() const { return OwnVisible(this); }

void PictureBox::mousePressEvent(QMouseEvent* event) { TakePress(event); }
void PictureBox::mouseReleaseEvent(QMouseEvent* event) { TakeRelease(event, this); }
void PictureBox::mouseMoveEvent(QMouseEvent* event) { TakeMove(event); }

// ---- ListBox ----------------------------------------------------------------------------

ListBox::ListBox(QWidget* parent, int designDpi) : QListWidget(parent), designDpi_(designDpi) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    TakeMouse(this);
    // The list's mouse events arrive at its viewport, a widget of its own, which needs the same
    // settings.
    TakeMouse(viewport());
}

int ListBox::Dpi() const { return DpiOf(this, designDpi_); }

void ListBox::SetBounds(int left, int top, int width, int height) {
    design_ = QRect(left, top, width, height);
    setGeometry(ZoomedRect(this, ScaledRect(left, top, width, height, Dpi())));
}

void ListBox::SetFontHeight(int height) {
    fontHeight_ = height;
    setFont(ScreenFont(ZoomOf(this) * Scaled(height, Dpi())));
}

void ListBox::SetRowHeight(int height) {
    designRowHeight_ = height;
    rowHeight_ = std::max(0, ZoomOf(this) * Scaled(height, Dpi()));
    // The height is stored in each row, so existing rows are all updated and stay equal, as the
    // uniform item sizes require. A height of 0 gives an invalid hint, which returns rows to their
    // natural height.
    for (int i = 0; i < count(); ++i) item(i)->setSizeHint(rowHeight_ > 0 ? QSize(1, rowHeight_) : QSize());
}

void ListBox::ApplyZoom() {
    // Each setter is fed its own stored design value, and those never set are skipped.
    if (!design_.isNull()) SetBounds(design_.x(), design_.y(), design_.width(), design_.height());
    if (fontHeight_ > 0) SetFontHeight(fontHeight_);
    if (designRowHeight_ > 0) SetRowHeight(designRowHeight_);
}

void ListBox::AddItem(const QString& text) {
    auto* row = new QListWidgetItem(text, this);
    // Rows added later take the height already scaled and zoomed.
    if (rowHeight_ > 0) row->setSizeHint(QSize(1, rowHeight_));
}

QString ListBox::ItemText(int row) const {
    // item() gives null for a row out of range, which reads as an empty text.
    const QListWidgetItem* it = item(row);
    return it ? it->text() : QString();
}

void ListBox::SetItemText(int row, const QString& text) {
    if (QListWidgetItem* it = item(row)) it->setText(text);
}

int ListBox::ItemIndex() const {
    // Read from the selection, not the current row: Qt keeps the two apart, and a row can be
    // current without being selected.
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void ListBox::SetItemIndex(int row) {
    // With three rows, 0 to 2 select; -1, 3 or anything else clears both selection and current
    // row, so ItemIndex() then gives -1.
    if (row >= 0 && row < count()) {
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
        setCurrentRow(-1);
    }
}

bool ListBox::Visible() const { return OwnVisible(this); }

void ListBox::mouseMoveEvent(QMouseEvent* event) {
    QListWidget::mouseMoveEvent(event);  // keeps dragging the selection with the button down
    TakeMove(event);
}

}  // namespace kestrava::widgets
