// A room's state on the board and its stored word in `ftb.fjzt`, in one place.
#pragma once

#include <QString>

#include <optional>

enum class RoomState { Free, Booked, Occupied };

// The stored word: "空闲", "预订", "占用".
QString RoomStateWord(RoomState state);
// The state a stored word names; nothing for any other text.
std::optional<RoomState> RoomStateOfWord(const QString& word);
