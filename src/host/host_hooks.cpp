// The host's main-menu window and the built-in (silent, 0:0) host hooks.
#include "host_hooks.h"

#include <QApplication>
#include <QStyle>
#include <utility>

namespace kestrava {

HostHooks* hostHooks = nullptr;

namespace {
TEffectHook effectHook;
TResultProvider resultProvider;
int resultRequests = 0;
}  // namespace

void SetEffectHook(TEffectHook hook) { effectHook = std::move(hook); }

void SetResultProvider(TResultProvider provider) { resultProvider = std::move(provider); }

TEffectHook CurrentEffectHook() { return effectHook; }

void SimulateResult(int team1Id, int team2Id, int& goals1, int& goals2) {
    ++resultRequests;
    goals1 = 0;
    goals2 = 0;
    if (resultProvider) resultProvider(team1Id, team2Id, goals1, goals2);
}

int ResultRequests() { return resultRequests; }

void ResetResultRequests() { resultRequests = 0; }

HostHooks::HostHooks(QWidget* parent) : widgets::Window(parent) {
    setObjectName(QStringLiteral("hostHooks"));
    widgets::MakeBorderless(*this, palette().color(QPalette::Button));
    setWindowTitle(QStringLiteral("Футбольный клуб \u00ABDolmar\u00BB"));
}

void HostHooks::Created() {
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
    SetDesignClientSize(208, 137, 96);
}

void HostHooks::PlayEffect(const QString& name, bool flag) {
    if (effectHook) effectHook(name, flag);
}

}  // namespace kestrava
