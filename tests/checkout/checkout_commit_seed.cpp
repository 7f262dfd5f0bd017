// A small venue for the checkout tests: rooms, items, stock, open lines copied to the checkout work table.
#include "checkout_commit_seed.h"

#include <QSqlRecord>

#include "core/db.h"
#include "core/line_columns.h"
#include "platform/password/password.h"

// Fills the test database with a fixed venue and builds on it step by step: open lines for the
// rooms, the cashier's choice of rooms, cards, and the input of a checkout. The steps share
// nothing but the database tables, so their order counts: lines read their room and item from rows
// already there, and choosing rooms copies the lines that exist at that moment. The snapshot reads
// tables back as text, so that a test can compare the state before and after an operation.
void SeedVenue()
{
    Exec("insert into sfxmb(xmmc,dl,xl,dw,yhhdj,Sfcykc,sfcyjf,Sfcyyf,Ygtc) "
         "values('啤酒','吧台','酒水','瓶',:yhhdj,1,1,1,0)",
        {{"yhhdj", QVariant::fromValue(Money::fromYuan(10).raw())}});
    Exec("insert into sfxmb(xmmc,dl,xl,dw,yhhdj,Sfcykc,sfcyjf,Sfcyyf,Ygtc) "
         "values('果盘','其它','小吃','份',:yhhdj,0,0,1,:Ygtc)",
        {{"yhhdj", QVariant::fromValue(Money::fromYuan(30).raw())},
            {"Ygtc", QVariant::fromValue(Money::fromYuan(2).raw())}});
    Exec("insert into sfxmb(xmmc,dl,xl,dw,yhhdj,Sfcykc,sfcyjf,Sfcyyf,Ygtc) "
         "values('包厢费','收银台','房费','次',:yhhdj,0,1,0,0)",
        {{"yhhdj", QVariant::fromValue(Money::fromYuan(100).raw())}});
    Exec("insert into cpkcb(xmmc,dw,kcsl) values('啤酒','瓶',100)");
    // A01 carries a deposit of 100 and B02 below carries none, so a test can tell which room's
    // deposit it sees.
    Exec("insert into ftb(xh,fjh,fjmc,fjzt,fwy,zdlsh,sgdh,xhrs,djsj,sc,yjjez) "
         "values(1,'A01','大包A01','占用','小王','KT001','S01',5,"
         "'2026-12-20 19:00:00',2,:yjjez)",
        {{"yjjez", QVariant::fromValue(Money::fromYuan(100).raw())}});
    Exec("insert into ftb(xh,fjh,fjmc,fjzt,fwy,zdlsh,sgdh,xhrs,djsj,sc,yjjez) "
         "values(2,'B02','中包B02','占用','小李','KT002','S02',3,"
         "'2026-12-20 20:00:00',1,0)");
    // Emptied first, so that the row inserted next is the only one in the table.
    Exec("delete from dycsb");
    Exec("insert into dycsb(gsmc,dz) values('星光KTV','人民路1号')");
}

// Room and item must already be seeded, because opening number, ticket, waiter, unit and
// categories are looked up by room number and item name. Quantity and price come from the caller,
// so a line may differ from the item's list price.
void SeedLines(const QList<SeedLine>& lines)
{
    for (const SeedLine& l : lines) {
        Query room("select * from ftb where fjh=:fjh");
        room.bind("fjh", l.room).exec();
        room.first();
        Query item("select * from sfxmb where xmmc=:xmmc");
        item.bind("xmmc", l.item).exec();
        item.first();
        const Money price = Money::fromDouble(l.price);
        // A return has a negative quantity and so a negative amount: -2 at 10 gives -20.
        const Money amount = price.times(l.quantity);
        // Lines start undiscounted: zkhje gets the same value as xsje, and zkdj the same as yfhdj.
        // The number in reallsh starts out equal to the room's opening number zdlsh.
        Query q("insert into "
                "ftxhmxlsb(xh,fjh,fjmc,zdlsh,sgdh,reallsh,rs,djsj,djrq,czy,xmmc,pyjsm,sl,yfhdj,xsje,zkd,zkhje,fwy,dw,"
                "xmmcbz,zkdj,dl,xl,bz,mxlx) "
                "values(1,:fjh,:fjmc,:zdlsh,:sgdh,:zdlsh,:rs,:djsj,'2026-12-20','前台甲',:xmmc,'',:sl,:yfhdj,:xsje,10,:"
                "xsje,"
                ":fwy,:dw,:xmmcbz,:yfhdj,:dl,:xl,:bz,:mxlx)");
        // The line's time is the room's opening time plus 60 seconds, 19:01 for A01 opened at
        // 19:00, which lets a test tell the two times apart. For mxlx an explicit kind wins, then
        // the tag ending the display name, and X is the fallback; "啤酒(退单)" without a kind gives T.
        q.bind("fjh", l.room)
            .bind("fjmc", room.str("fjmc"))
            .bind("zdlsh", room.str("zdlsh"))
            .bind("sgdh", room.str("sgdh"))
            .bind("rs", room.toInt("xhrs"))
            .bind("djsj", room.dateTime("djsj").addSecs(60))
            .bind("xmmc", l.item)
            .bind("sl", l.quantity)
            .bind("yfhdj", price)
            .bind("xsje", amount)
            .bind("fwy", room.str("fwy"))
            .bind("dw", item.str("dw"))
            .bind("xmmcbz", l.display.isEmpty() ? l.item : l.display)
            .bind("dl", item.str("dl"))
            .bind("xl", item.str("xl"))
            .bind("bz", l.remark)
            .bind("mxlx",
                !l.kind.isEmpty()                  ? l.kind
                    : l.display.endsWith("(退单)") ? QStringLiteral("T")
                    : l.display.endsWith("(赠送)") ? QStringLiteral("Z")
                                                   : QStringLiteral("X"));
        q.exec();
    }
}

// Adds to the work tables without emptying them first. Lines seeded after this call are not in
// ftjzmxlsb.
void ChooseRooms(const QStringList& rooms)
{
    for (const QString& r : rooms) {
        Exec("insert into zbjzfjb(fjh,fjmc) select fjh,fjmc from ftb where fjh=:fjh", {{"fjh", r}});
        Exec(LineCopySql("ftjzmxlsb", "ftxhmxlsb", "fjh=:fjh"), {{"fjh", r}});
    }
}

// A01 comes to 60 + 30 + 100 - 20 = 170 and B02 to 30 + 30 = 60, which makes the total of 230.
void SeedTwoRoomBill()
{
    SeedVenue();
    SeedLines({{"A01", "啤酒", 6, 10}, {"A01", "果盘", 1, 30}, {"A01", "包厢费", 1, 100},
        {"A01", "啤酒", -2, 10, "啤酒(退单)", "太多"}, {"B02", "啤酒", 3, 10}, {"B02", "果盘", 1, 30}});
}

void SeedCard(const QString& cardNo, const QString& type, double rate, double pointsRate, bool needsPassword,
    bool stored, Money balance, const QString& password)
{
    // The type is inserted only when it is not there yet, so a second card of the same type keeps
    // the first one's rates and flags, whatever is passed here.
    if (Scalar("select count(*) from fyklxb where klx=:klx", {{"klx", type}}).toInt() == 0)
        Exec("insert into fyklxb(klx,zk,jfl,sfymm,sfczk) values(:klx,:zk,:jfl,:sfymm,:sfczk)",
            {{"klx", type}, {"zk", rate}, {"jfl", pointsRate}, {"sfymm", needsPassword ? 1 : 0},
                {"sfczk", stored ? 1 : 0}});
    Exec("insert into fkb(khkh,khmc,tell,ye,mm,kbz,klx,kdhzjf) values(:khkh,'张三','13900000000',:ye,:mm,:kbz,:klx,0)",
        {{"khkh", cardNo}, {"ye", QVariant::fromValue(balance.raw())}, {"mm", HashPassword(password)},
            {"kbz", stored ? "是" : "否"}, {"klx", type}});
}

// Rows come in rowid order, so the same rows inserted in another order give a different text. A
// null and an empty text look the same in it.
QString SnapshotTables()
{
    // Besides the settled tables this covers the open lines, the work tables, the rooms and the
    // returns log, so a refused operation that leaves a trace in one of them shows up.
    static const QStringList tables = {"ftxhmxlsb", "ftjzmxlsb", "ftxhmxb", "ftxhhzb", "tdlsbr", "ygtcb", "x_xhckb",
        "xhpzhhz", "xfjfhzb", "zdlshb", "cpkcb", "fkb", "ftb", "zbjzfjb", "tcxsb"};
    QString out;
    for (const QString& t : tables) {
        out += t + ":\n";
        Query q("select * from " + t + " order by rowid");
        q.exec();
        while (q.next()) {
            const QSqlRecord rec = q.raw().record();
            QStringList cells;
            for (int i = 0; i < rec.count(); ++i)
                cells << rec.value(i).toString();
            out += cells.join('|') + '\n';
        }
    }
    return out;
}

// Only method and room are set here; card, deposit and discount keep their defaults until the
// caller fills them in.
CheckoutInput RoomInput(int method)
{
    CheckoutInput in;
    in.method = method;
    in.roomNo = QStringLiteral("A01");
    in.roomName = QStringLiteral("大包A01");
    return in;
}
