// The substitution screen, opened modally from the match screen's "Замены" link:
// the user's eleven on the pitch (fieldPlayers), the bench (bench), and two text buttons, "Заменить"
// and "Выход". A substitution swaps the two selected names and passes the player going off
// (his list position) to the match, which raises it. The window is created once, so
// the lists keep their names between openings.
#pragma once

#include "widgets/controls.h"
#include "widgets/window.h"

namespace kestrava {

class SubstitutionScreen : public widgets::Window {
    Q_OBJECT
public:
    explicit SubstitutionScreen(QWidget* parent = nullptr);

    // Controls, named for what they show. Public for the tests.
    widgets::ListBox* fieldPlayers = nullptr;    // on the pitch: row k is the user's player k (row 1 the keeper)
    widgets::ListBox* bench = nullptr;           // the bench
    widgets::Label* substituteButton = nullptr;  // "Заменить"
    widgets::Label* exitButton = nullptr;        // "Выход"

    void SubstituteClicked();  // "Заменить"
    void ExitClicked();        // "Выход"

    // Hover styles of the two text buttons: plain (bold) or hot (bold, underlined), always blue.
    void SubstituteButtonHovered();
    void ExitButtonHovered();
    void BackgroundHovered();
    void FieldPlayersHovered();
    void BenchHovered();

protected:
    void Created() override;
    void Shown() override;
    void Closing() override;
    void Painting(QPainter& painter) override;
};

extern SubstitutionScreen* substitutionScreen;

}  // namespace kestrava
