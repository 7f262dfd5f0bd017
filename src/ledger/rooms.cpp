// A room's state on the board and its stored word in `ftb.fjzt`, and the writes of that state.
#include "ledger/rooms.h"

#include "core/dates.h"
#include "core/db.h"
#include "ledger/ledger_log.h"

// These words are both written to `fjzt` and compared in the where clauses below, so a changed
// word would no longer match rooms already stored with the old one.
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

// Searches through RoomStateWord instead of keeping a second word table, so both directions agree.
// The match is exact, and a new state has to be added to this loop as well.
std::optional<RoomState> RoomStateOfWord(const QString& word)
{
    for (RoomState s : {RoomState::Free, RoomState::Booked, RoomState::Occupied}) {
        if (RoomStateWord(s) == word)
            return s;
    }
    return std::nullopt;
}

// The order differs from the enum: index 1 is occupied here, while RoomState 1 is Booked. Turn a
// chosen entry back into a state by its word, not by its index.
QStringList RoomStateWords()
{
    return {RoomStateWord(RoomState::Free), RoomStateWord(RoomState::Occupied), RoomStateWord(RoomState::Booked)};
}

namespace {

// The state changed from one to another; false when the room did not show `from`.
bool ChangeState(const QString& room, RoomState from, RoomState to)
{
    // Check and change are one statement: the old state sits in the where clause, so of two
    // callers booking the same free room only the first changes a row, and the second gets false.
    return Exec(QStringLiteral("update ftb set fjzt= :fjzt where fjh= :fjh and fjzt= :from"),
               {{QStringLiteral("fjzt"), RoomStateWord(to)}, {QStringLiteral("fjh"), room},
                   {QStringLiteral("from"), RoomStateWord(from)}})
        > 0;
}

// The occupied room left free and emptied; false when it was not occupied.
bool FreeOccupiedRoom(const QString& room)
{
    // Clears guests, salesman, bill number, ticket and deposit along with the state. The opening's
    // day and time, `sc` and `tzts` keep their old values until the next OccupyRoom overwrites
    // them.
    Query u(QStringLiteral("update ftb set fjzt= :fjzt,xhrs= :xhrs,fwy= :fwy,zdlsh=:zdlsh,sgdh= :sgdh,yjjez= :yjjez "
                           "where fjh= :fjh and fjzt= :occupied"));
    u.bind(QStringLiteral("fjzt"), RoomStateWord(RoomState::Free))
        .bind(QStringLiteral("xhrs"), 0)
        .bind(QStringLiteral("fwy"), QString())
        .bind(QStringLiteral("zdlsh"), QString())
        .bind(QStringLiteral("sgdh"), QString())
        .bind(QStringLiteral("yjjez"), Money())
        .bind(QStringLiteral("fjh"), room)
        .bind(QStringLiteral("occupied"), RoomStateWord(RoomState::Occupied))
        .exec();
    return u.rowsAffected() == 1;
}

} // namespace

// The update has no condition on the old state and reports nothing back, so a caller that needs
// the room to be free must establish that itself. `rq` and `djsj` come from the same `openedAt`
// and so agree on the day.
void OccupyRoom(const QString& room, const RoomOpening& opening)
{
    LedgerOperation("room occupation", [&] {
        Query up(QStringLiteral("update ftb set fjzt= :fjzt,xhrs= :xhrs,sgdh= :sgdh,zdlsh= :zdlsh,fwy= :fwy,"
                                "rq= :rq,djsj= :djsj,sc= :sc,tzts= :tzts,yjjez= :yjjez where fjh= :fjh"));
        up.bind(QStringLiteral("fjzt"), RoomStateWord(RoomState::Occupied))
            .bind(QStringLiteral("xhrs"), opening.guests)
            .bind(QStringLiteral("sgdh"), opening.ticket)
            .bind(QStringLiteral("zdlsh"), opening.billNumber)
            .bind(QStringLiteral("fwy"), opening.salesman)
            .bind(QStringLiteral("rq"), dates::toDb(opening.openedAt.date()))
            .bind(QStringLiteral("djsj"), dates::toDb(opening.openedAt))
            .bind(QStringLiteral("sc"), 0)
            .bind(QStringLiteral("tzts"), QStringLiteral("否"))
            .bind(QStringLiteral("yjjez"), opening.deposit)
            .bind(QStringLiteral("fjh"), room)
            .exec();
    });
}

// False is an ordinary answer and is not logged; only a DbError is logged, and it still reaches
// the caller.
bool BookFreeRoom(const QString& room)
{
    return LedgerOperation("room booking", [&] { return ChangeState(room, RoomState::Free, RoomState::Booked); });
}

bool UnbookRoom(const QString& room)
{
    return LedgerOperation("room unbooking", [&] { return ChangeState(room, RoomState::Booked, RoomState::Free); });
}

// Unlike UnbookRoom this does not look at the old state, so it frees an occupied room too.
void FreeRoom(const QString& room)
{
    LedgerOperation("room freeing", [&] {
        Exec(QStringLiteral("update ftb set fjzt= :fjzt where fjh= :fjh"),
            {{QStringLiteral("fjzt"), RoomStateWord(RoomState::Free)}, {QStringLiteral("fjh"), room}});
    });
}

bool MergeOccupation(const QString& source, const QString& target, int guests)
{
    return LedgerOperation("room merge", [&] {
        Query from(QStringLiteral("select yjjez from ftb where fjh= :fjh"));
        from.bind(QStringLiteral("fjh"), source);
        // The deposit has to be read before the source is freed, because FreeOccupiedRoom sets it
        // to zero. With 200 on the source and 100 on the target, the target ends at 300 and the
        // source at 0.
        const Money deposit = from.first() ? from.money(QStringLiteral("yjjez")) : Money();
        if (!FreeOccupiedRoom(source))
            return false;
        // The guest count replaces the target's, while the deposit is added; bill number, ticket
        // and salesman stay the target's own. By now the source is already emptied, which is why a
        // false from here needs the rollback. Merging a room into itself also ends in false, as it
        // has just been freed.
        Query u(QStringLiteral("update ftb set xhrs= :xhrs,yjjez=yjjez+ :yjjez where fjh= :fjh and fjzt= :occupied"));
        u.bind(QStringLiteral("xhrs"), guests)
            .bind(QStringLiteral("yjjez"), deposit)
            .bind(QStringLiteral("fjh"), target)
            .bind(QStringLiteral("occupied"), RoomStateWord(RoomState::Occupied))
            .exec();
        return u.rowsAffected() == 1;
    });
}

bool MoveOccupation(const QString& source, const QString& target)
{
    return LedgerOperation("room change", [&] {
        Query from(QStringLiteral("select * from ftb where fjh= :fjh"));
        from.bind(QStringLiteral("fjh"), source);
        // An unknown source room stops here, before anything is written.
        if (!from.first())
            return false;
        Query u(QStringLiteral(
            "update ftb set fjzt= :fjzt,fwy= :fwy,zdlsh=:zdlsh,sgdh= :sgdh,xhrs= :xhrs,rq= :rq,djsj= :djsj,"
            "yjjez= :yjjez where fjh= :fjh and fjzt= :free"));
        // The opening's day and time are copied as stored, never read back through a date.
        u.bind(QStringLiteral("fjzt"), RoomStateWord(RoomState::Occupied))
            .bind(QStringLiteral("fwy"), from.str(QStringLiteral("fwy")))
            .bind(QStringLiteral("zdlsh"), from.str(QStringLiteral("zdlsh")))
            .bind(QStringLiteral("sgdh"), from.str(QStringLiteral("sgdh")))
            .bind(QStringLiteral("xhrs"), from.toInt(QStringLiteral("xhrs")))
            .bindVariant(QStringLiteral("rq"), from.value(QStringLiteral("rq")))
            .bindVariant(QStringLiteral("djsj"), from.value(QStringLiteral("djsj")))
            .bind(QStringLiteral("yjjez"), from.money(QStringLiteral("yjjez")))
            .bind(QStringLiteral("fjh"), target)
            .bind(QStringLiteral("free"), RoomStateWord(RoomState::Free))
            .exec();
        // The order matters: when the target was not free, the && leaves the source untouched.
        // When the source turns out not to be occupied, the target has already been written, so
        // the caller must roll back on false here too.
        return u.rowsAffected() == 1 && FreeOccupiedRoom(source);
    });
}

// The rooms come from `zbjzfjb`, so this has to run while that table still holds the choice. Their
// old state is not checked, and bill number, ticket, salesman and guests stay on the room.
void FreeRoomsChosenForCheckout()
{
    LedgerOperation("checkout room freeing", [] {
        Query(
            QStringLiteral(
                "update ftb set fjzt= :fjzt,sc= :sc,yjjez= :yjjez where fjh in (select coalesce(fjh,'') from zbjzfjb)"))
            .bind(QStringLiteral("fjzt"), RoomStateWord(RoomState::Free))
            .bind(QStringLiteral("sc"), 0.0)
            .bind(QStringLiteral("yjjez"), Money())
            .exec();
    });
}

bool ReoccupyRoom(const QString& room, const QString& settledBill, Money deposit)
{
    return LedgerOperation("room reoccupation", [&] {
        // One settled bill can cover several rooms, so the line is looked up by bill and room;
        // ordering by `iid` makes the choice among a room's lines repeatable. The bill is found by
        // `reallsh`, but the room gets back the line's `zdlsh`, its opening's own number.
        Query first(QStringLiteral("select * from ftxhmxb where reallsh= :reallsh and fjh= :fjh order by iid limit 1"));
        first.bind(QStringLiteral("reallsh"), settledBill).bind(QStringLiteral("fjh"), room);
        first.first();
        // The free condition keeps a room that has been booked or occupied again since the
        // checkout from being overwritten; no row changes then and the result is false. `djsj` is
        // passed on as stored, and `rq`, `sc` and `tzts` are left as they are.
        Query u(QStringLiteral("update ftb set zdlsh= :zdlsh,sgdh= :sgdh,fwy= :fwy,xhrs= :xhrs,fjzt= :fjzt,djsj= :djsj,"
                               "yjjez= :yjjez where fjh= :fjh and fjzt= :free"));
        u.bind(QStringLiteral("zdlsh"), first.str(QStringLiteral("zdlsh")))
            .bind(QStringLiteral("sgdh"), first.str(QStringLiteral("sgdh")))
            .bind(QStringLiteral("fwy"), first.str(QStringLiteral("fwy")))
            .bind(QStringLiteral("xhrs"), 0)
            .bind(QStringLiteral("fjzt"), RoomStateWord(RoomState::Occupied))
            .bindVariant(QStringLiteral("djsj"), first.value(QStringLiteral("djsj")))
            .bind(QStringLiteral("yjjez"), deposit)
            .bind(QStringLiteral("fjh"), room)
            .bind(QStringLiteral("free"), RoomStateWord(RoomState::Free))
            .exec();
        return u.rowsAffected() == 1;
    });
}
