// The statistics screen, opened modally from the match screen's "Статистика" link.
// For now an empty borderless window; its figures come later.
#pragma once

#include "ui/form.h"

namespace kestrava {

class TfmStat : public ui::TForm {
    Q_OBJECT
public:
    explicit TfmStat(QWidget* parent = nullptr);
};

extern TfmStat* fmStat;

}  // namespace kestrava
