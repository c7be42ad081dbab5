// The view's screens as Qt widgets: its texts as QString, its colours and alignments as Qt's,
// a screen's window set up from its layout and each control made from its entry, so the
// screens only wire what the controls do.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <string_view>

#include "view/layouts.h"
#include "widgets/controls.h"
#include "widgets/window.h"

namespace kestrava {

inline QString ViewText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
inline QColor ViewColour(const view::Colour& c) { return QColor(c.red, c.green, c.blue); }
widgets::TextAlignment ViewAlignment(view::Align align);

// The window's name, title, design size and font, borderless (on top when the layout says),
// in `designColour` until it is created.
void SetUpScreen(widgets::Window& screen, const view::ScreenLayout& layout, const QColor& designColour);

// A label, picture or list of the layout on `parent`, named as the layout names it; nullptr
// for the pitch box, which the match screen makes itself.
QWidget* NewControl(QWidget* parent, const view::Control& control);
// Every control of the layout in its order (which is the order they stack in); the pitch box
// is made by `pitchBox`, where it comes.
void NewControls(QWidget* parent, const view::ScreenLayout& layout,
                 const std::function<void(const view::Control&)>& pitchBox = {});
// A label made from a layout entry (see NewControl).
widgets::Label* NewViewLabel(QWidget* parent, const view::Control& control);

// A control made by NewControls, by its layout name (nullptr when there is none).
template <class T>
T* ControlNamed(QWidget* parent, std::string_view name) {
    return parent->findChild<T*>(ViewText(name), Qt::FindDirectChildrenOnly);
}

// A link's or text button's style that follows the mouse.
void SetTextStyle(widgets::Label* label, const view::TextStyle& style);

}  // namespace kestrava
