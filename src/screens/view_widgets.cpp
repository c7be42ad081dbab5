// Widgets from the view's layouts.
#include "screens/view_widgets.h"

#include "screens/pictures.h"

namespace kestrava {

// Left shares its result with the final return, so a value outside the enumerators also gives left
// alignment.
widgets::TextAlignment ViewAlignment(view::Align align) {
    switch (align) {
    case view::Align::Centre: return widgets::TextAlignment::Center;
    case view::Align::Right: return widgets::TextAlignment::Right;
    case view::Align::Left: break;
    }
    return widgets::TextAlignment::Left;
}

void SetUpScreen(widgets::Window& screen, const view::ScreenLayout& layout, const QColor& designColour) {
    screen.setObjectName(ViewText(layout.name));
    // An empty layout title leaves the window's present title alone instead of blanking it.
    if (!layout.title.empty()) screen.setWindowTitle(ViewText(layout.title));
    widgets::MakeBorderless(screen, designColour, layout.stayOnTop);
    screen.SetDesignClientSize(layout.width, layout.height, layout.designDpi);
    // A font height of zero or less means the layout sets none, and the window keeps the font it
    // has.
    if (layout.fontHeight > 0) screen.SetDesignFont(layout.fontHeight);
}

namespace {

// None yields a null QImage, so a picture control without an image still goes through the same
// SetPicture call.
QImage PictureOf(view::PictureName picture) {
    switch (picture) {
    case view::PictureName::Pitch: return PitchPicture();
    case view::PictureName::Close: return ClosePicture();
    case view::PictureName::Exit: return ExitPicture();
    case view::PictureName::None: break;
    }
    return QImage();
}

}  // namespace

widgets::Label* NewViewLabel(QWidget* parent, const view::Control& c) {
    // Held in a local because constData() points into this array and must stay valid through the
    // NewLabel call. ControlNamed searches by the UTF-8 name, so a label's name has to survive the
    // Latin-1 conversion unchanged to be found.
    const QByteArray name = ViewText(c.name).toLatin1();
    // A label that grows to its text is laid out in its box first, then told to grow (and,
    // sized to its text, to follow it).
    widgets::Label* label =
        widgets::NewLabel(parent, name.constData(), c.left, c.top, c.width, c.height, ViewText(c.text), c.fontHeight,
                          c.bold, ViewColour(c.colour), ViewAlignment(c.align), c.fitsText && !c.growsToText);
    // With both flags set, NewLabel gets false for its last argument, then growing is switched on,
    // then auto-size; with fitsText alone, NewLabel gets true and this block is skipped.
    if (c.growsToText) {
        label->SetGrowToText(true);
        if (c.fitsText) label->SetAutoSize(true);
    }
    if (c.background) label->SetBackground(ViewColour(*c.background));
    if (c.clickable) label->SetHandCursor(true);
    if (!c.visible) label->SetVisible(false);
    return label;
}

QWidget* NewControl(QWidget* parent, const view::Control& c) {
    switch (c.kind) {
    case view::ControlKind::Label: return NewViewLabel(parent, c);
    case view::ControlKind::Picture: {
        auto* picture = new widgets::PictureBox(parent);
        picture->setObjectName(ViewText(c.name));
        // Only the corner comes from the layout; the entry's width and height are not used for
        // pictures.
        picture->SetPosition(c.left, c.top);
        picture->SetPicture(PictureOf(c.picture));
        if (c.clickable) picture->SetHandCursor(true);
        if (!c.visible) picture->SetVisible(false);
        return picture;
    }
    case view::ControlKind::List: {
        auto* list = new widgets::ListBox(parent);
        list->setObjectName(ViewText(c.name));
        list->SetBounds(c.left, c.top, c.width, c.height);
        list->SetFontHeight(c.fontHeight);
        list->SetRowHeight(c.rowHeight);
        for (const std::string& row : c.rows) list->AddItem(ViewText(row));
        return list;
    }
    case view::ControlKind::PitchBox: break;
    }
    return nullptr;
}

void NewControls(QWidget* parent, const view::ScreenLayout& layout,
                 const std::function<void(const view::Control&)>& pitchBox) {
    for (const view::Control& c : layout.controls) {
        if (c.kind == view::ControlKind::PitchBox) {
            // The default pitchBox is an empty std::function, and calling one throws, so without a
            // callback the entry is skipped.
            if (pitchBox) pitchBox(c);
        } else {
            // The returned pointer is dropped: the control lives on as a child of parent, where
            // ControlNamed finds it by name.
            NewControl(parent, c);
        }
    }
}

void SetTextStyle(widgets::Label* label, const view::TextStyle& style) {
    // Both flags are written on each call, so going back to a plain style also removes the hover
    // underline; a style without a colour keeps the label's current one.
    label->SetFontStyle(style.bold, style.underline);
    if (style.colour) label->SetFontColor(ViewColour(*style.colour));
}

}  // namespace kestrava
