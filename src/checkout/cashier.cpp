// The cashier's work lists: choosing rooms for a checkout and giving them back.
#include "checkout/cashier.h"

#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/line_columns.h"
#include "core/timed_fee.h"
#include "ledger/rooms.h"

namespace {

// Keeps the lists a checkout works on: rooms waiting in dxjzfjb, rooms chosen in zbjzfjb and the
// copied bill lines in ftjzmxlsb. A room moves from waiting to chosen with its open lines copied
// and its timed fee booked, and giving it back undoes that. The open lines in ftxhmxlsb and the
// room row in ftb are read and not changed here, so a choice can be dropped and made again. The
// totals and the leading room are then read from these lists.
const QString kRoomFee = QStringLiteral("包厢费用");

// Must run after the room's open lines are copied: the search for an existing fee looks in the
// work lines, and an empty copy would let a reopened bill be charged for its room twice.
void bookTimedFeeLine(const QString& roomNo, const QString& roomName)
{
    Query room(QStringLiteral("select * from  ftb where fjh= :fjh"));
    room.bind(QStringLiteral("fjh"), roomNo);
    if (!room.exec().first() || !room.flag(QStringLiteral("sfjf")))
        return;

    Query fee(QStringLiteral("select count(*) as expr1001 from ftjzmxlsb where xmmc= :xmmc and fjh= :fjh"));
    fee.bind(QStringLiteral("xmmc"), kRoomFee).bind(QStringLiteral("fjh"), roomNo);
    if (fee.exec().first() && fee.toInt(QStringLiteral("expr1001")) > 0)
        return; // a reopened bill already carries its room fee

    TimedFeeRoom input;
    input.start = room.dateTime(QStringLiteral("djsj"));
    input.coveredHours = room.dbl(QStringLiteral("qxssl"));
    input.base = room.money(QStringLiteral("zdje"));
    input.rate = room.money(QStringLiteral("xsfy"));
    // Read once and used for both the fee and the line's jzsj, so the time booked is the one the
    // charge was worked out for.
    const QDateTime now = Clock::now();
    const TimedFeeResult r = TimedRoomFee(input, now);
    // No charge, no line: a zero fee would otherwise appear on the bill as an item.
    if (r.fee <= Money())
        return;

    Query ins(QStringLiteral(
        "insert into ftjzmxlsb (iid,fjh,fjmc,zdlsh,reallsh,sgdh,rs,djsj,djrq,czy,jzr,xmmc,xmmcbz,xl,pyjsm,sl,dw,"
        "yfhdj,xsje,zkhje,zkd,zkdj,fwy,dyf,dl,kwsm,khkh,jzfs,tdyy,jzsj,bz,xhsj) values "
        "(:iid,:fjh,:fjmc,:zdlsh,:reallsh,:sgdh,:rs,:djsj,:djrq,:czy,:jzr,:xmmc,:xmmcbz,:xl,:pyjsm,:sl,:dw,"
        ":yfhdj,:xsje,:zkhje,:zkd,:zkdj,:fwy,:dyf,:dl,:kwsm,:khkh,:jzfs,:tdyy,:jzsj,:bz,:xhsj)"));
    ins.bind(QStringLiteral("iid"), DrawLineId());
    ins.bind(QStringLiteral("fjh"), roomNo).bind(QStringLiteral("fjmc"), roomName);
    ins.bind(QStringLiteral("zdlsh"), room.str(QStringLiteral("zdlsh")));
    // Both number columns take the room's current zdlsh; the fee line belongs to the same opening
    // as the lines copied beside it.
    ins.bind(QStringLiteral("reallsh"), room.str(QStringLiteral("zdlsh")));
    ins.bind(QStringLiteral("sgdh"), room.str(QStringLiteral("sgdh")));
    ins.bind(QStringLiteral("rs"), room.toInt(QStringLiteral("xhrs")));
    ins.bindVariant(QStringLiteral("djsj"), room.value(QStringLiteral("djsj")));
    // A room without a valid opening date gets a null djrq instead of an invalid date.
    const QDate opened = room.date(QStringLiteral("rq"));
    if (opened.isValid())
        ins.bind(QStringLiteral("djrq"), opened);
    else
        ins.bindNull(QStringLiteral("djrq"));
    ins.bind(QStringLiteral("czy"), CurLoginUser).bind(QStringLiteral("jzr"), CurLoginUser);
    ins.bind(QStringLiteral("xmmc"), kRoomFee)
        .bind(QStringLiteral("xmmcbz"), kRoomFee)
        .bind(QStringLiteral("xl"), kRoomFee);
    ins.bind(QStringLiteral("pyjsm"), "bxfy");
    ins.bind(QStringLiteral("sl"), double(r.cashierQuantity()));
    ins.bind(QStringLiteral("dw"), "小时");
    ins.bind(QStringLiteral("yfhdj"), room.money(QStringLiteral("xsfy")));
    ins.bind(QStringLiteral("xsje"), r.fee).bind(QStringLiteral("zkhje"), r.fee);
    // Rate 10 is full price, which is why zkhje above takes the same fee as xsje.
    ins.bind(QStringLiteral("zkd"), 10.0);
    ins.bind(QStringLiteral("zkdj"), Money());
    ins.bind(QStringLiteral("fwy"), room.str(QStringLiteral("fwy")));
    ins.bind(QStringLiteral("dyf"), "否").bind(QStringLiteral("dl"), "其它");
    ins.bind(QStringLiteral("kwsm"), QString()).bind(QStringLiteral("khkh"), QString());
    ins.bind(QStringLiteral("jzfs"), QString()).bind(QStringLiteral("tdyy"), QString());
    ins.bind(QStringLiteral("jzsj"), now);
    ins.bind(QStringLiteral("bz"), r.elapsedText());
    ins.bind(QStringLiteral("xhsj"), QString::number(r.minutes));
    ins.exec();
}

// Numbers the work lines in one run across all chosen rooms, by room and then by line key: three
// lines of the first room get 1 to 3, two of the next 4 and 5. A new room can sort before the
// others, so the whole table is numbered again.
void renumberWorkLines()
{
    Query walk(QStringLiteral("select iid,xh from ftjzmxlsb order by fjh,iid"));
    walk.exec();
    // The keys are collected first, so the table is not updated while the query over it is still
    // being read.
    QList<qint64> ids;
    while (walk.next())
        ids.append(walk.toInt64(QStringLiteral("iid")));
    int serial = 0;
    for (qint64 id : ids) {
        Query up(QStringLiteral("update ftjzmxlsb set xh= :xh where iid= :iid"));
        up.bind(QStringLiteral("xh"), ++serial).bind(QStringLiteral("iid"), id).exec();
    }
}

// The statement must have a :fjh parameter and give its count in the first column; no row counts
// as 0.
int countWhere(const QString& sql, const QString& roomNo)
{
    Query q(sql);
    q.bind(QStringLiteral("fjh"), roomNo);
    return q.exec().first() ? q.raw().value(0).toInt() : 0;
}

} // namespace

QString CashierFailureText()
{
    return QStringLiteral("数据操作失败，请核对一下数据，再进行操作！");
}

void RebuildWaitingRooms()
{
    // Every occupied room not chosen yet, once, in the rooms' order. A list that already reads so is
    // left alone: opening the screen then writes nothing (and waits for no disk).
    const QString waiting = QStringLiteral(
        "select r.fjh,r.fjmc from ftb r where r.fjzt= :fjzt "
        "and not exists(select 1 from zbjzfjb z where z.fjh=r.fjh) "
        "and not exists(select 1 from ftb e where e.fjzt= :fjzt and e.fjh=r.fjh and e.iid<r.iid) order by r.iid");
    // Each list is folded into one text and the two are compared, so a different order counts as a
    // difference too. quote() keeps the names apart even when they contain commas. "is" is needed
    // for two empty lists: both texts are null, and "=" would give null instead of 1.
    Query same(QStringLiteral("select (select group_concat(quote(fjh) || quote(fjmc), ',') from (") + waiting
        + QStringLiteral(")) is (select group_concat(quote(fjh) || quote(fjmc), ',') from "
                         "(select fjh,fjmc from dxjzfjb order by iid))"));
    same.bind(QStringLiteral("fjzt"), RoomStateWord(RoomState::Occupied));
    if (same.first() && same.value(0).toInt() == 1)
        return;
    // Emptied and filled in one transaction, so a failure in between does not leave the waiting
    // list empty.
    Transaction t;
    Exec(QStringLiteral("delete from dxjzfjb"));
    Query fill(QStringLiteral("insert into dxjzfjb(fjh,fjmc) ") + waiting);
    fill.bind(QStringLiteral("fjzt"), RoomStateWord(RoomState::Occupied)).exec();
    t.commit();
}

// Returns false with nothing written when the room is no longer occupied or is already chosen, and
// throws MoneyOverflow when the amounts grow too large; the caller has to handle both.
bool ChooseRoomForCheckout(const QString& roomNo, const QString& roomName)
{
    {
        Transaction t;
        // Another window or station may have settled or chosen the room since the list was built.
        Query state(QStringLiteral("select fjzt from ftb where fjh= :fjh"));
        state.bind(QStringLiteral("fjh"), roomNo);
        if (!state.exec().first() || state.str(QStringLiteral("fjzt")) != RoomStateWord(RoomState::Occupied))
            return false;
        // A second choice of the same room would copy its lines again and double its bill.
        if (countWhere(QStringLiteral("select count(*) from zbjzfjb where fjh= :fjh"), roomNo) > 0)
            return false;

        Query chosen(QStringLiteral("insert into zbjzfjb(fjh,fjmc) values(:fjh,:fjmc)"));
        chosen.bind(QStringLiteral("fjh"), roomNo).bind(QStringLiteral("fjmc"), roomName).exec();
        Query copy(LineCopySql(QStringLiteral("ftjzmxlsb"), QStringLiteral("ftxhmxlsb"), QStringLiteral("fjh= :fjh")));
        copy.bind(QStringLiteral("fjh"), roomNo).exec();
        // Placed after the copy, where an existing fee can be seen, and before the sum check and
        // the numbering, which must include the new line.
        bookTimedFeeLine(roomNo, roomName);
        // Each room's lines add up within Money; rooms settled together must too, in every part the
        // checkout adds (their sizes bound each). The transaction rolls back.
        if (!SumsFit(QStringLiteral("select sum(abs(xsje)), sum(abs(zkhje)) from ftjzmxlsb")))
            throw MoneyOverflow();
        renumberWorkLines();
        t.commit();
    }
    // Runs after the commit, on its own. Should it fail, the choice stands, and
    // RebuildWaitingRooms() drops the leftover row because it leaves out chosen rooms.
    Query off(QStringLiteral("delete from dxjzfjb where fjh= :fjh"));
    off.bind(QStringLiteral("fjh"), roomNo).exec();
    return true;
}

// The timed fee goes with the deleted work lines unless it was among the open lines, so choosing
// the room again works it out anew up to that moment.
void GiveRoomBack(const QString& roomNo, const QString& roomName)
{
    Transaction t;
    Query lines(QStringLiteral("delete from ftjzmxlsb where fjh= :fjh"));
    lines.bind(QStringLiteral("fjh"), roomNo).exec();
    // The room may still be on the waiting list, and a plain insert would then list it twice.
    if (countWhere(QStringLiteral("select count(*) from dxjzfjb where fjh= :fjh"), roomNo) == 0) {
        Query back(QStringLiteral("insert into dxjzfjb(fjh,fjmc) values(:fjh,:fjmc)"));
        back.bind(QStringLiteral("fjh"), roomNo).bind(QStringLiteral("fjmc"), roomName).exec();
    }
    Query chosen(QStringLiteral("delete from zbjzfjb where fjh= :fjh"));
    chosen.bind(QStringLiteral("fjh"), roomNo).exec();
    t.commit();
}

Money WorkLinesTotal()
{
    // Adds xsje, the amounts before discount, and not zkhje.
    return Money::fromVariant(Scalar(QStringLiteral("select sum(xsje) as expr1001 from ftjzmxlsb")));
}

// Reads each deposit from the room's row at the time of the call, not from a copy made at
// choosing. Deposits of 100 and 50 give 150; a chosen room without a row in ftb adds nothing.
Money ChosenRoomsDeposit()
{
    Money sum;
    Query rooms(QStringLiteral("select fjh from zbjzfjb order by iid"));
    rooms.exec();
    while (rooms.next()) {
        Query dep(QStringLiteral("select yjjez from ftb where fjh= :fjh "));
        dep.bind(QStringLiteral("fjh"), rooms.str(QStringLiteral("fjh")));
        if (dep.exec().first())
            sum += dep.money(QStringLiteral("yjjez"));
    }
    return sum;
}

// The leading room is the one with the lowest iid in the chosen list. With none chosen it returns
// false and leaves *room untouched, so the result must be checked before the fields are used.
bool FirstChosenRoom(LeadingRoom* room)
{
    Query q(QStringLiteral("select * from zbjzfjb order by iid"));
    if (!q.exec().first())
        return false;
    room->roomNo = q.str(QStringLiteral("fjh"));
    room->roomName = q.str(QStringLiteral("fjmc"));
    return true;
}
