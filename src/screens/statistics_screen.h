// The statistics screen, opened modally from the match screen's "Статистика" link:
// one row per figure (goals, penalties, shots, free kicks, corners, possession, tactics,
// match time), one column per team. The figures are read from the match state each time
// the window is shown and when the tactic changes while it is open; its exit picture closes it.
#pragma once

#include <QString>

#include "widgets/controls.h"
#include "widgets/window.h"

namespace kestrava {

class StatisticsScreen : public widgets::Window {
    Q_OBJECT
public:
    explicit StatisticsScreen(QWidget* parent = nullptr);

    // Controls, named for what they show. Public for the tests.
    widgets::Label* teamsHeader = nullptr;     // "Команды"
    widgets::Label* team1Name = nullptr;       // "1-я команда"
    widgets::Label* team2Name = nullptr;       // "2-я команда"
    widgets::Label* goalsTitle = nullptr;      // "Голы"
    widgets::Label* goalsTeam1 = nullptr;      //   team 1
    widgets::Label* goalsTeam2 = nullptr;      //   team 2
    widgets::Label* penaltiesTitle = nullptr;  // "Пенальти"
    widgets::Label* penaltiesTeam1 = nullptr;
    widgets::Label* penaltiesTeam2 = nullptr;
    widgets::Label* shotsTitle = nullptr;  // "Удары по воротам"
    widgets::Label* shotsTeam1 = nullptr;
    widgets::Label* shotsTeam2 = nullptr;
    widgets::Label* freeKicksTitle = nullptr;  // "Штрафные"
    widgets::Label* freeKicksTeam1 = nullptr;
    widgets::Label* freeKicksTeam2 = nullptr;
    widgets::Label* cornersTitle = nullptr;  // "Угловые"
    widgets::Label* cornersTeam1 = nullptr;
    widgets::Label* cornersTeam2 = nullptr;
    widgets::Label* possessionTitle = nullptr;  // "Владение мячем (%)"
    widgets::Label* possessionTeam1 = nullptr;
    widgets::Label* possessionTeam2 = nullptr;
    widgets::Label* tacticsTitle = nullptr;  // "Тактика"
    widgets::Label* tacticsTeam1 = nullptr;
    widgets::Label* tacticsTeam2 = nullptr;
    widgets::Label* matchTimeTitle = nullptr;   // "Время матча (мин)"
    widgets::Label* matchTime = nullptr;        //   match time, the one label sized to its text
    widgets::PictureBox* exitButton = nullptr;  // the exit picture

    void ExitButtonClicked();
    // Reads every figure from the match shown: on showing, and when a key changes the match
    // (a tactic) while the screen is open.
    void ShowFigures();

protected:
    void Created() override;
    void Shown() override;
    void Painting(QPainter& painter) override;
};

extern StatisticsScreen* statisticsScreen;

}  // namespace kestrava
