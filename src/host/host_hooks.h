// The host's main-menu window, the owner of PlayEffect; the hooks themselves are in
// result_hooks.h.
#pragma once

#include <string>

#include "host/result_hooks.h"
#include "widgets/window.h"

namespace kestrava {

// Never shown in this program: it exists as the owner of PlayEffect.
class HostHooks : public widgets::Window {
    Q_OBJECT
public:
    explicit HostHooks(QWidget* parent = nullptr);

    // Forwards a cue ("Click", "Goal", "0".."8") to the installed effect hook; does nothing
    // without one.
    void PlayEffect(const std::string& name);

protected:
    void Created() override;
};

extern HostHooks* hostHooks;

}  // namespace kestrava
