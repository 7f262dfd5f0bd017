// A room's state on the board and its stored word in `ftb.fjzt`.
#include "ledger/rooms.h"

QString RoomStateWord(RoomState state)
{
    switch (state) {
    case RoomState::Free:
        return QStringLiteral("空闲");
    case RoomState::Booked:
        return QStringLiteral("预订");
    case RoomState::Occupied:
        return QStringLiteral("占用");
    }
    return {};
}

std::optional<RoomState> RoomStateOfWord(const QString& word)
{
    for (RoomState s : {RoomState::Free, RoomState::Booked, RoomState::Occupied}) {
        if (RoomStateWord(s) == word)
            return s;
    }
    return std::nullopt;
}
