// The host's main-menu window.
#include "host_hooks.h"

#include <QApplication>
#include <QStyle>

namespace kestrava {

// Gives the host window its name, colour and title on construction and its icon and design size in
// Created, and passes effect cues to whichever hook is installed at the moment of the call.
HostHooks* hostHooks = nullptr;

HostHooks::HostHooks(QWidget* parent) : widgets::Window(parent) {
    setObjectName(QStringLiteral("hostHooks"));
    widgets::MakeBorderless(*this, palette().color(QPalette::Button));
    setWindowTitle(QStringLiteral("Футбольный клуб \u00ABDolmar\u00BB"));
}

void HostHooks::Created() {
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
    SetDesignClientSize(208, 137, 96);
}

void HostHooks::PlayEffect(const std::string& name) {
    if (const EffectHook hook = CurrentEffectHook()) hook(name);
}

}  // namespace kestrava
