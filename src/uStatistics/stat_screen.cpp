// The statistics screen (empty for now).
#include "stat_screen.h"

namespace kestrava {

TfmStat* fmStat = nullptr;

TfmStat::TfmStat(QWidget* parent) : ui::TForm(parent) {
    setObjectName(QStringLiteral("fmStat"));
    ui::MakeBorderless(*this, Qt::black, true);
}

}  // namespace kestrava
