// Room merge and room change without widgets.
#include "frontdesk/room_moves.h"

#include "core/db.h"
#include "frontdesk/consumption_lines.h"
#include "frontdesk/frontdesk_commands.h"
#include "frontdesk/room_ops.h"
#include "ledger/rooms.h"
#include "ledger/commission.h"

namespace {

// Moves a party between rooms in the database and reports the outcome as a RoomMoveResult.
// MergeRooms and ChangeRoom pass their steps as a callable to InTransaction, which first refuses
// rooms prepared for checkout, then runs the steps and commits. A step that fails throws through
// Require, so the transaction ends without a commit and the text reaches the caller as the
// result's message.
const QString kPrepared = QStringLiteral("此餐台已准备结帐了，不能修改消费数据！");
const QString kMergeFailed = QStringLiteral("数据操作失败，请核对一下数据，再进行操作！");

// Internal signal for a refused step; InTransaction turns it into a result, so it does not reach
// the callers.
struct Refused {
    QString text;
};

void Require(bool ok, const QString& text)
{
    if (!ok)
        throw Refused {text};
}

struct RoomRow {
    QString roomName, billNumber, handNumber, waiter; // fjmc, zdlsh, sgdh, fwy
    int guests = 0;
};

// Also serves as the existence check: a missing room is refused with the caller's failure text.
RoomRow ReadRoom(const QString& roomNo, const QString& failure)
{
    Query q(QStringLiteral("select * from ftb where fjh= :fjh"));
    q.bind(QStringLiteral("fjh"), roomNo);
    Require(q.first(), failure);
    RoomRow r;
    r.roomName = q.str(QStringLiteral("fjmc"));
    r.billNumber = q.str(QStringLiteral("zdlsh"));
    r.handNumber = q.str(QStringLiteral("sgdh"));
    r.waiter = q.str(QStringLiteral("fwy"));
    r.guests = q.toInt(QStringLiteral("xhrs"));
    return r;
}

// Exceptions other than Refused and DbError pass through to the caller. On failure res may already
// carry movedLines, so ok has to be tested first.
template <typename Work>
RoomMoveResult InTransaction(const QString& source, const QString& target, const QString& failure, Work work)
{
    RoomMoveResult res;
    try {
        Transaction t(QStringLiteral("room move"));
        // Checked inside the transaction, so the answer belongs to the same unit of work as the
        // move.
        Require(!IsPreparedForCheckout(source) && !IsPreparedForCheckout(target), kPrepared);
        work(res);
        t.commit();
    } catch (const Refused& r) {
        res.message = r.text;
        return res;
    } catch (const DbError&) {
        // std::current_exception() is only set while the exception is being handled, so this call
        // has to stay in the catch block.
        res.message = FailureText(failure, std::current_exception(), lcFrontdesk, "room move");
        return res;
    }
    res.ok = true;
    return res;
}

} // namespace

RoomMoveResult MergeRooms(const QString& source, const QString& target)
{
    if (source == target)
        return {false, QStringLiteral("两个餐台号相同不能合并！")};
    return InTransaction(source, target, kMergeFailed, [&](RoomMoveResult&) {
        // Both rows are read before MergeOccupation changes the rooms; guests and bill numbers are
        // taken from these copies, such as 4 and 6 guests giving 10.
        const RoomRow from = ReadRoom(source, kMergeFailed);
        const RoomRow to = ReadRoom(target, kMergeFailed);
        const int guests = from.guests + to.guests;
        Require(MergeOccupation(source, target, guests), kMergeFailed);
        // The moved lines belong to the target's opening, so one bill settles both parties.
        Query(QStringLiteral("update ftxhmxlsb set reallsh= :reallsh,zdlsh= :zdlsh,sgdh= :sgdh,fjh= :fjh,fwy= :fwy,"
                             "fjmc= :fjmc where fjh= :from"))
            .bind(QStringLiteral("reallsh"), to.billNumber)
            .bind(QStringLiteral("zdlsh"), to.billNumber)
            .bind(QStringLiteral("sgdh"), to.handNumber)
            .bind(QStringLiteral("fjh"), target)
            .bind(QStringLiteral("fwy"), to.waiter)
            .bind(QStringLiteral("fjmc"), to.roomName)
            .bind(QStringLiteral("from"), source)
            .exec();
        // The bill takes its guests from its first line.
        Query(QStringLiteral("update ftxhmxlsb set rs= :rs where fjh= :fjh"))
            .bind(QStringLiteral("rs"), guests)
            .bind(QStringLiteral("fjh"), target)
            .exec();
        // Runs after the lines have moved, so it judges the joined total; a non-empty text undoes
        // the whole merge.
        const QString totals = RoomTotalsRefusal(target);
        Require(totals.isEmpty(), totals);
        // Package sales are found by bill number, so a source without one has none to move.
        if (!from.billNumber.isEmpty())
            MovePackageSales(from.billNumber, to.billNumber, target);
    });
}

RoomMoveResult ChangeRoom(const QString& source, const QString& target)
{
    // Read before the transaction and used only to word the failure; movedLines comes from the
    // update itself.
    const bool hasLines
        = Scalar(QStringLiteral("select count(*) from ftxhmxlsb where fjh= :fjh"), {{QStringLiteral("fjh"), source}})
              .toInt()
        > 0;
    const QString failure = hasLines ? QStringLiteral("换餐台失败！") : QStringLiteral("换台失败！");
    if (source == target)
        return {false, failure};
    return InTransaction(source, target, failure, [&](RoomMoveResult& res) {
        // The row is not used; the call only refuses a source that does not exist.
        ReadRoom(source, failure);
        const RoomRow to = ReadRoom(target, failure);
        // Unlike a merge, only room number and name change: the party keeps its bill number.
        Query lines(QStringLiteral("update ftxhmxlsb set fjh= :fjh,fjmc= :fjmc where fjh= :from"));
        lines.bind(QStringLiteral("fjh"), target)
            .bind(QStringLiteral("fjmc"), to.roomName)
            .bind(QStringLiteral("from"), source)
            .exec();
        res.movedLines = lines.rowsAffected() > 0;
        Require(MoveOccupation(source, target), failure);
    });
}
