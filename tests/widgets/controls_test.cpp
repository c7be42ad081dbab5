// Controls: where mouse moves and clicks go, auto-sizing labels, the visible flag while the
// window is hidden, the screen font, and list selection.
#include "widgets/controls.h"
#include "widgets/window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace kestrava::widgets {
namespace {

// Delivers the event synchronously, so counters can be checked right after the call. It goes
// straight to the target without a search for the widget under the point, which lets a test send
// positions outside the control.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
    // Qt's held buttons include the one being pressed, but on a release that button is already
    // gone; moves here are sent with none held.
    Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Qt passes an ignored mouse move on to the parent widget, so a control without a handler must
// still keep the move from reaching the form's handler.
TEST(Controls, MouseMovesStayWithTheControlUnderTheMouse) {
    Window form;
    form.SetDesignClientSize(300, 200, 96);
    int formMoves = 0, linkMoves = 0, listMoves = 0;
    form.OnMouseMove = [&] { ++formMoves; };
    // The form is the parent and Qt deletes child widgets with it, so these pointers need no
    // delete.
    auto* link = new Label(&form);
    link->SetCaption("link");
    link->OnMouseMove = [&] { ++linkMoves; };
    auto* caption = new Label(&form);  // handles no moves, like a team caption
    caption->SetCaption("caption");
    auto* list = new ListBox(&form);
    list->SetBounds(10, 100, 100, 80);
    list->AddItem("row");
    list->OnMouseMove = [&] { ++listMoves; };
    auto* picture = new PictureBox(&form);  // no handler either
    picture->SetPicture(QImage(20, 10, QImage::Format_RGB32));
    form.Show();

    SendMouse(link, QEvent::MouseMove, {2, 2});
    SendMouse(caption, QEvent::MouseMove, {2, 2});
    // A scrolling list receives the mouse through its viewport, the child widget that covers its
    // rows, so the move is sent there.
    SendMouse(list->viewport(), QEvent::MouseMove, {2, 2});
    SendMouse(picture, QEvent::MouseMove, {2, 2});
    EXPECT_EQ(linkMoves, 1);
    EXPECT_EQ(listMoves, 1);
    EXPECT_EQ(formMoves, 0);  // none of them reached the form's background

    // A move on the form itself shows that its handler works, which gives the zero above its
    // meaning.
    SendMouse(&form, QEvent::MouseMove, {250, 10});
    EXPECT_EQ(formMoves, 1);
    form.Close();
}

TEST(Controls, ClickIsAReleaseOverTheControlAfterAPressOnIt) {
    Window form;
    auto* image = new PictureBox(&form);
    image->SetPicture(QImage(54, 35, QImage::Format_RGB32));
    int clicks = 0;
    image->OnClick = [&] { ++clicks; };

    SendMouse(image, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    SendMouse(image, QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    SendMouse(image, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    // Column 80 is past the picture's width of 54. The release still goes to the image, as Qt
    // keeps sending mouse events to the pressed widget until the button is up.
    SendMouse(image, QEvent::MouseButtonRelease, {80, 10}, Qt::LeftButton);  // dragged off
    EXPECT_EQ(clicks, 1);
    // The release outside must also have ended the earlier press, or this one would count as a
    // click.
    SendMouse(image, QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton);  // no press first
    EXPECT_EQ(clicks, 1);
    image->Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(image->size(), QSize(54, 35));  // the picture's size, not scaled
}

TEST(Controls, AutoSizedLabelsKeepTheirAnchorEdge) {
    Window form;
    form.SetDesignClientSize(754, 508, 120);
    struct TCase {
        TextAlignment alignment;
        bool autoSize;
    };
    const QRect design = ScaledRect(224, 117, 116, 20, 120);
    for (TCase c : {TCase{TextAlignment::Left, true}, TCase{TextAlignment::Right, true},
                    TCase{TextAlignment::Center, true}, TCase{TextAlignment::Right, false}}) {
        // The units digit tells whether auto-sizing is on and the digits before it give the
        // alignment, so a failure names its case.
        SCOPED_TRACE(static_cast<int>(c.alignment) * 10 + c.autoSize);
        auto* label = new Label(&form);
        label->SetAlignment(c.alignment);
        label->SetAutoSize(c.autoSize);
        // The bounds are set before the font and captions, so the refits that follow have the
        // design edge to anchor to.
        label->SetBounds(224, 117, 116, 20);
        label->SetFont(17, true, Qt::white);
        label->SetCaption("1");
        QRect narrow = label->geometry();
        label->SetCaption("1-я команда, длинная");
        QRect wide = label->geometry();
        if (!c.autoSize) {
            EXPECT_EQ(narrow, design);
            EXPECT_EQ(wide, design);
            continue;
        }
        EXPECT_GT(wide.width(), narrow.width());
        // An auto-sized label takes the height of one line of its font, not the 20 given in the
        // bounds.
        EXPECT_EQ(wide.height(), QFontMetrics(label->font()).height());
        // A right-aligned label grows to the left. The other branch covers centred labels too:
        // they keep their left edge, not their middle.
        if (c.alignment == TextAlignment::Right) {
            EXPECT_EQ(narrow.right(), design.right());
            EXPECT_EQ(wide.right(), design.right());
        } else {
            EXPECT_EQ(narrow.left(), design.left());
            EXPECT_EQ(wide.left(), design.left());
        }
    }
}

// Qt's own isVisible is false for a child of a hidden window, so Visible must report the control's
// own flag instead.
TEST(Controls, VisibleIsTheControlsOwnFlagWhateverItsWindowDoes) {
    Window form;
    auto* shown = new Label(&form);
    auto* hidden = new Label(&form);
    hidden->SetVisible(false);
    auto* list = new ListBox(&form);
    EXPECT_TRUE(shown->Visible());  // its window has never been shown
    EXPECT_TRUE(list->Visible());
    EXPECT_FALSE(hidden->Visible());

    form.Show();
    // Both flags are swapped while the window is open and read after it closes, when Qt would
    // report both labels as not visible.
    hidden->SetVisible(true);
    shown->SetVisible(false);
    form.Close();
    EXPECT_TRUE(hidden->Visible());
    EXPECT_FALSE(shown->Visible());
}

TEST(Controls, LabelFontIsScaledWithCyrillicAndHoverStylesSwitch) {
    Window form;
    auto* link = new Label(&form, 120);
    link->SetFont(17, true, Qt::blue);
    link->SetCaption("Статистика");
    // The size passed to SetFont is scaled for a label made with 120: 17 comes out as 14 pixels.
    EXPECT_EQ(link->font().pixelSize(), 14);
    EXPECT_EQ(link->FontColor(), QColor(Qt::blue));
    // QFontInfo gives the family actually used after font matching, while the font itself may only
    // name the one requested.
    QString family = QFontInfo(link->font()).family();
    EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic)) << family.toStdString();

    link->SetFontStyle(true, true);  // hot
    EXPECT_TRUE(link->Bold());
    EXPECT_TRUE(link->Underline());
    link->SetFontStyle(true, false);  // plain
    EXPECT_TRUE(link->Bold());
    EXPECT_FALSE(link->Underline());
    EXPECT_EQ(link->Caption(), QString("Статистика"));

    // A label with no font of its own follows its form's font, and refits to it.
    auto* plain = new Label(&form);
    plain->SetCaption("Игра");
    // The caption is already set, so each change of the form's font has text to refit, and the two
    // widths can be compared.
    form.setFont(ScreenFont(11));
    int small = plain->width();
    form.setFont(ScreenFont(22));
    EXPECT_EQ(plain->font().pixelSize(), 22);
    EXPECT_GT(plain->width(), small);
}

TEST(Controls, ListBoxSelectionAndRows) {
    Window form;
    auto* list = new ListBox(&form, 96);
    list->SetBounds(8, 8, 129, 147);
    list->SetRowHeight(13);
    for (int i = 1; i <= 4; ++i) list->AddItem(QString("Игрок %1").arg(i));
    EXPECT_EQ(list->Count(), 4);
    EXPECT_EQ(list->ItemIndex(), -1);

    list->SetItemIndex(2);
    EXPECT_EQ(list->ItemIndex(), 2);
    list->SetItemIndex(0);
    EXPECT_EQ(list->ItemIndex(), 0);  // single selection: only the new row
    // The count shows that selecting row 0 also deselected row 2, which the current index alone
    // would not reveal.
    EXPECT_EQ(list->selectedItems().size(), 1);
    // An index past the last row clears the selection instead of keeping row 0.
    list->SetItemIndex(7);
    EXPECT_EQ(list->ItemIndex(), -1);

    list->SetItemText(2, "Игрок 13");
    // Row 9 does not exist: writing to it changes nothing and reading it gives an empty string.
    list->SetItemText(9, "ignored");
    EXPECT_EQ(list->ItemText(2), QString("Игрок 13"));
    EXPECT_EQ(list->ItemText(9), QString());

    QRect row1 = list->visualItemRect(list->item(1));
    EXPECT_EQ(row1.height(), 13);
    // Both calls work in viewport coordinates, so the middle of row 1's rectangle must lead back
    // to the same item.
    EXPECT_EQ(list->itemAt(QPoint(row1.width() / 2, row1.center().y())), list->item(1));
}

}  // namespace
}  // namespace kestrava::widgets
