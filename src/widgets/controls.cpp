// Labels, pictures and list boxes of the screens, laid out in design pixels.
#include "widgets/controls.h"

#include "widgets/window.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace kestrava::ui {

namespace {

// The design resolution of a control: its own, else its form's, else 96.
int DpiOf(const QWidget* control, int own) {
    if (own > 0) return own;
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (auto form = qobject_cast<const TForm*>(w)) return form->DesignDpi();
    return 96;
}

// Visible as the screens mean it: the control's own flag, whatever its window is doing. Qt's
// isHidden() is also true for a child that was never shown because its window is not yet.
bool OwnVisible(const QWidget* w) {
    return !(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden));
}

// Moves over a control stay with it: they must not reach the form's OnMouseMove.
void TakeMouse(QWidget* w) {
    w->setMouseTracking(true);
    w->setAttribute(Qt::WA_NoMousePropagation);
}

const QString& ScreenFontFamily() {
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

void TControlEvents::TakePress(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    event->accept();
}

void TControlEvents::TakeRelease(QMouseEvent* event, const QWidget* control) {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && control->rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) pressed_ = false;
    event->accept();
    if (click) Click();
}

void TControlEvents::TakeMove(QMouseEvent* event) {
    event->accept();
    MouseMove();
}

QFont ScreenFont(int pixelHeight, bool bold, bool underline) {
    QFont font(ScreenFontFamily());
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// ---- TLabel ------------------------------------------------------------------------------

TLabel::TLabel(QWidget* parent, int designDpi) : QLabel(parent), designDpi_(designDpi) {
    setTextFormat(Qt::PlainText);  // captions are shown as they stand, never as markup
    setAutoFillBackground(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TakeMouse(this);  // no font of its own: it takes its form's font until one is set
}

int TLabel::Dpi() const { return DpiOf(this, designDpi_); }

void TLabel::SetBounds(int left, int top, int width, int height) {
    design_ = QRect(left, top, width, height);
    hasDesign_ = true;
    setGeometry(ZoomedRect(this, ScaledRect(left, top, width, height, Dpi())));
    AdjustSize();
}

void TLabel::SetGrowToText(bool grow) {
    growToText_ = grow;
    AdjustSize();
}

void TLabel::ApplyZoom() {
    if (fontHeight_ > 0) {
        QFont f = font();
        f.setPixelSize(std::max(1, ZoomOf(this) * Scaled(fontHeight_, Dpi())));
        setFont(f);
    }
    if (hasDesign_)
        setGeometry(ZoomedRect(this, ScaledRect(design_.x(), design_.y(), design_.width(), design_.height(), Dpi())));
    AdjustSize();
}

void TLabel::SetCaption(const QString& caption) {
    setText(caption);
    AdjustSize();
}

void TLabel::SetFont(int height, bool bold, const QColor& colour, bool underline) {
    fontHeight_ = height;
    setFont(ScreenFont(ZoomOf(this) * Scaled(height, Dpi()), bold, underline));
    SetFontColor(colour);
}

void TLabel::SetFontHeight(int height) {
    fontHeight_ = height;
    QFont f = font();
    f.setPixelSize(std::max(1, ZoomOf(this) * Scaled(height, Dpi())));
    setFont(f);
}

void TLabel::SetFontStyle(bool bold, bool underline) {
    QFont f = font();
    f.setBold(bold);
    f.setUnderline(underline);
    setFont(f);
}

void TLabel::SetFontColor(const QColor& colour) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
}

QColor TLabel::FontColor() const { return palette().color(QPalette::WindowText); }

void TLabel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Qt::Alignment h = alignment == TAlignment::Right    ? Qt::AlignRight
                      : alignment == TAlignment::Center ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
    setAlignment(h | Qt::AlignTop);
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustSize();
}

void TLabel::SetBackground(const QColor& colour) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    setAutoFillBackground(true);
}

void TLabel::SetHandCursor(bool hand) { ui::SetHandCursor(this, hand); }

bool TLabel::Visible() const { return OwnVisible(this); }

// Fits the label to its text in the current font; a right-aligned label grows to the left.
void TLabel::AdjustSize() {
    if (!autoSize_) {
        if (growToText_ && alignment_ == TAlignment::Left) {
            const int needed = QFontMetrics(font()).horizontalAdvance(text());
            if (needed > width()) resize(needed, height());
        }
        return;
    }
    QFontMetrics metrics(font());
    int w = metrics.horizontalAdvance(text());
    int h = metrics.height();
    int left = alignment_ == TAlignment::Right ? x() + width() - w : x();
    setGeometry(left, y(), w, h);
}

void TLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) AdjustSize();  // also when the form's font changes
}

void TLabel::mousePressEvent(QMouseEvent* event) { TakePress(event); }
void TLabel::mouseReleaseEvent(QMouseEvent* event) { TakeRelease(event, this); }
void TLabel::mouseMoveEvent(QMouseEvent* event) { TakeMove(event); }

TLabel* NewLabel(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& caption,
                 int fontHeight, bool bold, const QColor& colour, TAlignment alignment, bool autoSize) {
    auto* label = new TLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->SetAutoSize(false);
    label->SetAlignment(alignment);
    label->SetBounds(left, top, width, height);
    label->SetFont(fontHeight, bold, colour);
    label->SetCaption(caption);
    label->SetAutoSize(autoSize);
    return label;
}

// ---- TImage ------------------------------------------------------------------------------

TImage::TImage(QWidget* parent, int designDpi) : QLabel(parent), designDpi_(designDpi) {
    setAlignment(Qt::AlignCenter);
    TakeMouse(this);
}

int TImage::Dpi() const { return DpiOf(this, designDpi_); }

void TImage::SetPosition(int left, int top) {
    design_ = QPoint(left, top);
    ApplyZoom();
}

void TImage::SetPicture(const QImage& picture) {
    picture_ = picture;
    ApplyZoom();
    update();
}

void TImage::ApplyZoom() {
    setGeometry(
        ZoomedRect(this, QRect(QPoint(Scaled(design_.x(), Dpi()), Scaled(design_.y(), Dpi())), picture_.size())));
}

// Each source pixel becomes a block of whole pixels: no smoothing at any zoom or pixel ratio.
void TImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), picture_);
}

void TImage::SetHandCursor(bool hand) { ui::SetHandCursor(this, hand); }

bool TImage::Visible() const { return OwnVisible(this); }

void TImage::mousePressEvent(QMouseEvent* event) { TakePress(event); }
void TImage::mouseReleaseEvent(QMouseEvent* event) { TakeRelease(event, this); }
void TImage::mouseMoveEvent(QMouseEvent* event) { TakeMove(event); }

// ---- TListBox ----------------------------------------------------------------------------

TListBox::TListBox(QWidget* parent, int designDpi) : QListWidget(parent), designDpi_(designDpi) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    TakeMouse(this);
    TakeMouse(viewport());
}

int TListBox::Dpi() const { return DpiOf(this, designDpi_); }

void TListBox::SetBounds(int left, int top, int width, int height) {
    design_ = QRect(left, top, width, height);
    setGeometry(ZoomedRect(this, ScaledRect(left, top, width, height, Dpi())));
}

void TListBox::SetFontHeight(int height) {
    fontHeight_ = height;
    setFont(ScreenFont(ZoomOf(this) * Scaled(height, Dpi())));
}

void TListBox::SetRowHeight(int height) {
    designRowHeight_ = height;
    rowHeight_ = std::max(0, ZoomOf(this) * Scaled(height, Dpi()));
    for (int i = 0; i < count(); ++i) item(i)->setSizeHint(rowHeight_ > 0 ? QSize(1, rowHeight_) : QSize());
}

void TListBox::ApplyZoom() {
    if (!design_.isNull()) SetBounds(design_.x(), design_.y(), design_.width(), design_.height());
    if (fontHeight_ > 0) SetFontHeight(fontHeight_);
    if (designRowHeight_ > 0) SetRowHeight(designRowHeight_);
}

void TListBox::AddItem(const QString& text) {
    auto* row = new QListWidgetItem(text, this);
    if (rowHeight_ > 0) row->setSizeHint(QSize(1, rowHeight_));
}

QString TListBox::ItemText(int row) const {
    const QListWidgetItem* it = item(row);
    return it ? it->text() : QString();
}

void TListBox::SetItemText(int row, const QString& text) {
    if (QListWidgetItem* it = item(row)) it->setText(text);
}

int TListBox::ItemIndex() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void TListBox::SetItemIndex(int row) {
    if (row >= 0 && row < count()) {
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
        setCurrentRow(-1);
    }
}

bool TListBox::Visible() const { return OwnVisible(this); }

void TListBox::mouseMoveEvent(QMouseEvent* event) {
    QListWidget::mouseMoveEvent(event);  // keeps dragging the selection with the button down
    TakeMove(event);
}

}  // namespace kestrava::ui
