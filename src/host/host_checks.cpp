// The host values' check.
#include "host_checks.h"

#include <QStringList>

#include "engine/tactics.h"

namespace kestrava {

namespace {

// Builds the list from the engine's own codes, 0 to TacticCount - 1, so the message follows when a
// tactic is added.
QString TacticList() {
    QStringList names;
    for (int code = 0; code < TacticCount; ++code) {
        const std::string_view key = TacticKey(code);
        // A string_view need not end in a NUL, so the size is passed along.
        names << QStringLiteral("%1 %2").arg(code).arg(QLatin1String(key.data(), qsizetype(key.size())));
    }
    return names.join(QStringLiteral(", "));
}

}  // namespace

QString HostValuesProblem(const HostValues& values) {
    QStringList problems;
    const struct {
        const char* name;
        std::int32_t code;
    } tactics[] = {{"tactic1", std::int32_t(values.tactic1)}, {"tactic2", std::int32_t(values.tactic2)}};
    // Both tactics are checked without stopping at the first bad one. With none bad the list stays
    // empty and joins to an empty text.
    for (const auto& t : tactics)
        if (!IsTactic(t.code))
            problems << QStringLiteral("host value %1: %2 is not a tactic code (%3).")
                            .arg(QLatin1String(t.name))
                            .arg(t.code)
                            .arg(TacticList());
    return problems.join(QLatin1Char('\n'));
}

}  // namespace kestrava
