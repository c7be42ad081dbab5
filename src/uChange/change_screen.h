// The substitution screen, opened modally from the match screen's "Замены" link.
// For now an empty borderless window; its lists and buttons come later.
#pragma once

#include "ui/form.h"

namespace kestrava {

class TfmChange : public ui::TForm {
    Q_OBJECT
public:
    explicit TfmChange(QWidget* parent = nullptr);
};

extern TfmChange* fmChange;

}  // namespace kestrava
