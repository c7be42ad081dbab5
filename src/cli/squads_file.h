// The squads file of --squads: a JSON document with team 1's and team 2's squad (either may
// be left out: that team plays the default squad), read with a bound on its size, its
// structure checked here and its values by the engine's CheckSquad, one message naming the
// place of the first fault. docs/squads.schema.json describes the document.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

#include "engine/squads.h"

namespace kestrava::app {

using TeamSquads = std::array<std::optional<TeamSquad>, 2>;

// A squads file is a few KB; anything over this is refused unread.
constexpr qint64 kSquadsFileMaxBytes = 1 << 20;

// The squads a document holds; false with `error` naming the place of the first fault.
bool ParseSquads(const QByteArray& json, TeamSquads* squads, QString* error);
// The same for a file ("-": standard input); the message begins with "--squads: " and the
// file's name.
bool LoadSquadsFile(const QString& path, TeamSquads* squads, QString* error);

}  // namespace kestrava::app
