// The statistics screen TfmStat, opened modally from the match screen's "Статистика" link:
// one row per figure (goals, penalties, shots, free kicks, corners, possession, tactics,
// match time), one column per team. The figures are read from the match state each time
// the window is shown; its exit picture closes it.
#pragma once

#include <QString>

#include "widgets/controls.h"
#include "widgets/window.h"

namespace kestrava {

class TfmStat : public ui::TForm {
    Q_OBJECT
public:
    explicit TfmStat(QWidget* parent = nullptr);

    // Controls, named as in the layout (there is no Label4). Public for the tests.
    ui::TLabel* Label1 = nullptr;  // "Команды"
    ui::TLabel* Label2 = nullptr;  // "1-я команда"
    ui::TLabel* Label3 = nullptr;  // "2-я команда"
    ui::TLabel* Label5 = nullptr;  // "Голы"
    ui::TLabel* Label6 = nullptr;  //   team 1
    ui::TLabel* Label7 = nullptr;  //   team 2
    ui::TLabel* Label8 = nullptr;  // "Пенальти"
    ui::TLabel* Label9 = nullptr;
    ui::TLabel* Label10 = nullptr;
    ui::TLabel* Label11 = nullptr;  // "Удары по воротам"
    ui::TLabel* Label12 = nullptr;
    ui::TLabel* Label13 = nullptr;
    ui::TLabel* Label14 = nullptr;  // "Штрафные"
    ui::TLabel* Label15 = nullptr;
    ui::TLabel* Label16 = nullptr;
    ui::TLabel* Label17 = nullptr;  // "Угловые"
    ui::TLabel* Label18 = nullptr;
    ui::TLabel* Label19 = nullptr;
    ui::TLabel* Label20 = nullptr;  // "Владение мячем (%)"
    ui::TLabel* Label21 = nullptr;
    ui::TLabel* Label22 = nullptr;
    ui::TLabel* Label25 = nullptr;  // "Тактика"
    ui::TLabel* Label26 = nullptr;
    ui::TLabel* Label27 = nullptr;
    ui::TLabel* Label23 = nullptr;  // "Время матча (мин)"
    ui::TLabel* Label24 = nullptr;  //   match time, the one label sized to its text
    ui::TImage* Image1 = nullptr;   // the exit picture

    void Image1Click();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormPaint(QPainter& painter) override;
};

extern TfmStat* fmStat;

}  // namespace kestrava
