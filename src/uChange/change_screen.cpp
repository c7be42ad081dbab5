// The substitution screen (empty for now).
#include "change_screen.h"

namespace kestrava {

TfmChange* fmChange = nullptr;

TfmChange::TfmChange(QWidget* parent) : ui::TForm(parent) {
    setObjectName(QStringLiteral("fmChange"));
    ui::MakeBorderless(*this, Qt::black, true);
}

}  // namespace kestrava
