// Settled bills and the settlement steps shared by the checkout and the later payments.
#include "ledger/settled_bills.h"

#include <QStringList>

#include "core/dates.h"
#include "core/db.h"
#include "core/line_columns.h"
#include "ledger/ledger_log.h"
#include "ledger/payment_methods.h"

namespace {

// Moves bills between the work lines being settled, the settled lines `ftxhmxb` and the headers
// `ftxhhzb`, and back to open lines when a bill is reopened. The bill number `reallsh` ties a
// header to its lines. Each function that writes runs its statements through LedgerOperation, and
// statements built around a table name or an order are kept in static texts. When a bill is
// reopened, CopyBillLinesToOpen has to run before RemoveSettledBill, because it reads the rows
// which that one deletes. The rate and sum functions work on a table the caller names, so they
// serve lines not yet settled too.
const QString kBillNumber = QStringLiteral("reallsh");

// A plain insert that does not look for an existing header; ReplaceBillHeader clears the number
// first for that reason.
void WriteHeader(const BillHeader& h)
{
    // The column list and the value list must stay in step by position. `zhsxsje` is the one
    // column given a literal null, so it has no parameter to bind.
    Query q(QStringLiteral(
        "insert into ftxhhzb(fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,yfhdj,xsje,zkd,zkhje,fwy,khkh,btje,cbje,qtje,"
        "lsxje,zjje,Sgsryhje,zhsxsje,fpje,jzfs,jzsj,jzr,reallsh,nyf,xjjer,yhkjer,qdjer,yjjez,sfybz) "
        "values(:fjh,:fjmc,:zdlsh,:sgdh,:rs,:djsj,:djrq,:czy,:yfhdj,:xsje,:zkd,:zkhje,:fwy,:khkh,:btje,:cbje,:qtje,"
        ":lsxje,:zjje,:Sgsryhje,null,:fpje,:jzfs,:jzsj,:jzr,:reallsh,:nyf,:xjjer,:yhkjer,:qdjer,:yjjez,:sfybz)"));
    // `nyf` is derived from the settlement time and not from the business day: settled on 5 March
    // 2024 gives "202403", even when `djrq` is the day before.
    q.bind(QStringLiteral("fjh"), h.roomNo)
        .bind(QStringLiteral("fjmc"), h.roomName)
        .bind(QStringLiteral("zdlsh"), h.openingNumber)
        .bind(QStringLiteral("sgdh"), h.manualOrder)
        .bind(QStringLiteral("rs"), h.guests)
        .bind(QStringLiteral("djsj"), h.openedAt)
        .bind(QStringLiteral("djrq"), h.businessDay)
        .bind(QStringLiteral("czy"), h.salesman)
        .bind(QStringLiteral("yfhdj"), h.firstPrice)
        .bind(QStringLiteral("xsje"), h.total)
        .bind(QStringLiteral("zkd"), h.rate)
        .bind(QStringLiteral("zkhje"), h.settled)
        .bind(QStringLiteral("fwy"), h.waiter)
        .bind(QStringLiteral("khkh"), h.cardOrCompany)
        .bind(QStringLiteral("btje"), h.bar)
        .bind(QStringLiteral("cbje"), h.kitchen)
        .bind(QStringLiteral("qtje"), h.other)
        .bind(QStringLiteral("lsxje"), Money())
        .bind(QStringLiteral("zjje"), h.voucher)
        .bind(QStringLiteral("Sgsryhje"), h.discount)
        .bind(QStringLiteral("fpje"), h.invoice)
        .bind(QStringLiteral("jzfs"), h.method)
        .bind(QStringLiteral("jzsj"), h.settledAt)
        .bind(QStringLiteral("jzr"), h.cashier)
        .bind(kBillNumber, h.billNumber)
        .bind(QStringLiteral("nyf"), h.settledAt.date().toString(QStringLiteral("yyyyMM")));
    // The method's column holds the amount actually settled.
    const HeaderColumn column = HeaderColumnOf(MethodOfCaption(h.method));
    // Chooses among three outcomes for a method column. With 80 settled in cash, `xjjer` gets 80
    // and the other two get 0; with a method that has no column, all three get null. Null
    // therefore means "not split" and 0 means "split, but not here".
    const auto split = [&](const char* name, HeaderColumn own) {
        if (column == HeaderColumn::None)
            q.bindNull(QString::fromLatin1(name));
        else
            q.bind(QString::fromLatin1(name), column == own ? h.settled : Money());
    };
    split("xjjer", HeaderColumn::Cash);
    split("yhkjer", HeaderColumn::BankCard);
    split("qdjer", HeaderColumn::SignBill);
    // A deposit of zero and no deposit are different states, so an absent one is stored as null.
    if (h.deposit)
        q.bind(QStringLiteral("yjjez"), *h.deposit);
    else
        q.bindNull(QStringLiteral("yjjez"));
    if (h.paidMark.isEmpty())
        q.bindNull(QStringLiteral("sfybz"));
    else
        q.bind(QStringLiteral("sfybz"), h.paidMark);
    q.exec();
}

} // namespace

void InsertBillHeader(const BillHeader& header)
{
    LedgerOperation("insert bill header", [&] { WriteHeader(header); });
}

void ReplaceBillHeader(const BillHeader& header)
{
    // The delete takes every header with this number, so duplicates shrink to one row. The new row
    // holds just what BillHeader carries: `zhsxsje` is null again and `lsxje` is back to its fixed
    // value, whatever the old row held.
    LedgerOperation("replace bill header", [&] {
        Exec(QStringLiteral("delete from ftxhhzb where reallsh= :reallsh"), {{kBillNumber, header.billNumber}});
        WriteHeader(header);
    });
}

std::optional<BillHeader> ReadBillHeader(const QString& billNumber)
{
    // If a number has several headers, the lowest `iid` wins.
    Query q(QStringLiteral("select * from ftxhhzb where reallsh= :reallsh order by iid"));
    q.bind(kBillNumber, billNumber);
    if (!q.first())
        return std::nullopt;
    BillHeader h;
    h.billNumber = q.str(kBillNumber);
    h.roomNo = q.str(QStringLiteral("fjh"));
    h.roomName = q.str(QStringLiteral("fjmc"));
    h.openingNumber = q.str(QStringLiteral("zdlsh"));
    h.manualOrder = q.str(QStringLiteral("sgdh"));
    h.guests = q.toInt(QStringLiteral("rs"));
    h.openedAt = q.dateTime(QStringLiteral("djsj"));
    h.businessDay = q.date(QStringLiteral("djrq"));
    h.salesman = q.str(QStringLiteral("czy"));
    h.firstPrice = q.money(QStringLiteral("yfhdj"));
    h.total = q.money(QStringLiteral("xsje"));
    // A header without a rate counts as full price, which is 10 on this scale and not 0 or 100.
    h.rate = q.isNull(QStringLiteral("zkd")) ? 10.0 : q.dbl(QStringLiteral("zkd"));
    h.settled = q.money(QStringLiteral("zkhje"));
    h.waiter = q.str(QStringLiteral("fwy"));
    h.cardOrCompany = q.str(QStringLiteral("khkh"));
    h.bar = q.money(QStringLiteral("btje"));
    h.kitchen = q.money(QStringLiteral("cbje"));
    h.other = q.money(QStringLiteral("qtje"));
    h.voucher = q.money(QStringLiteral("zjje"));
    h.discount = q.money(QStringLiteral("Sgsryhje"));
    h.invoice = q.money(QStringLiteral("fpje"));
    h.method = q.str(QStringLiteral("jzfs"));
    h.settledAt = q.dateTime(QStringLiteral("jzsj"));
    h.cashier = q.str(QStringLiteral("jzr"));
    // Keeps null apart from zero, so a header that is read, changed and passed to
    // ReplaceBillHeader gets null back here. The method columns and `nyf` are not read, because
    // WriteHeader derives them again.
    if (!q.isNull(QStringLiteral("yjjez")))
        h.deposit = q.money(QStringLiteral("yjjez"));
    h.paidMark = q.str(QStringLiteral("sfybz"));
    return h;
}

namespace {
// The copy of a work table's lines into the settled lines, made once per table.
QString CopyToBillSql(const QString& workTable)
{
    // Shared by the first copy and the replacing copy, so both always fill the same columns.
    static StatementTexts texts;
    return texts.of(workTable, [&] { return LineCopySql(QStringLiteral("ftxhmxb"), workTable, {}); });
}
} // namespace

void CopyWorkLinesToBill(const QString& workTable)
{
    LedgerOperation("copy settled lines", [&] { Query(CopyToBillSql(workTable)).exec(); });
}

void ReplaceBillLines(const QString& billNumber, const QString& workTable)
{
    // The delete must come first, or it would remove the lines just copied. Only the delete is
    // given the bill number; the work lines have to carry it themselves to be found under this
    // bill afterwards.
    LedgerOperation("replace settled lines", [&] {
        Exec(QStringLiteral("delete from ftxhmxb where reallsh= :reallsh"), {{kBillNumber, billNumber}});
        Query(CopyToBillSql(workTable)).exec();
    });
}

void StampBillLines(
    const QString& billNumber, const QString& method, const QString& remark, const QDate& day, bool resetRate)
{
    // The optional piece brings its own trailing comma, so the statement is valid with and without
    // it. Only the rate column is reset; the amounts `zkhje` and `zkdj` are left alone.
    LedgerOperation("stamp settled lines", [&] {
        Exec(QStringLiteral("update ftxhmxb set jzfs= :jzfs,bz= :bz,%1djrq= :djrq where reallsh= :reallsh")
                 .arg(resetRate ? QStringLiteral("zkd=10,") : QString()),
            {{QStringLiteral("jzfs"), method}, {QStringLiteral("bz"), remark}, {QStringLiteral("djrq"), day},
                {kBillNumber, billNumber}});
    });
}

// One row per returned work line, as the lines are before merging and stamping. A return that came back with
// its reopened bill is in the log already (the stamp marked it logged) and is not written again.
void LogReturnedWorkLines(const QString& order)
{
    // The text is kept per `order`, which is appended as it stands and so must begin with a space.
    static StatementTexts texts;
    const QString sql = texts.of(order, [&] {
        // The sign is turned round: a work line of quantity -2 at 15 is logged as quantity 2 and
        // amount 30. A missing quantity counts as 0.
        return QStringLiteral("insert into tdlsbr(fjh,xmmc,yfhdj,sl,je,sgdh,reallsh,bz,djsj) "
                              "select coalesce(fjh,''), coalesce(xmmcbz,''), money(yfhdj), -coalesce(sl,0.0), "
                              "money_times(yfhdj, -coalesce(sl,0.0)), coalesce(sgdh,''), coalesce(reallsh,''), "
                              "coalesce(bz,''), db_date(djsj) from ftjzmxlsb where mxlx= :mxlx")
            + order;
    });
    LedgerOperation("log returned lines", [&] { Query(sql).bind(QStringLiteral("mxlx"), kLineReturn).exec(); });
}

int CopyBillLinesToOpen(const QString& billNumber)
{
    return LedgerOperation("copy settled lines back", [&] {
        // Starting from the shared column list lets a newly added line column travel back without
        // a change here. `iid` is left out so that the copies do not reuse the settled lines'
        // keys.
        QStringList cols = LineColumns();
        cols.removeAll(QStringLiteral("iid"));
        cols.removeAll(QStringLiteral("sf"));
        QStringList values;
        // Names and values are built from the same list, so they match by position. A line with
        // `xsje` 50, rate 8 and `zkhje` 40 comes back with rate 10 and `zkhje` 50; columns not
        // named here are copied unchanged.
        for (const QString& c : cols)
            values << (c == QLatin1String("reallsh") ? QStringLiteral("zdlsh")
                    : c == QLatin1String("zkhje")    ? QStringLiteral("xsje")
                    : c == QLatin1String("zkd")      ? QStringLiteral("10")
                    : c == QLatin1String("khkh")     ? QStringLiteral("null")
                                                     : c);
        // Reading by `iid` inserts the open lines in the order they had on the bill.
        Query ins(
            QStringLiteral("insert into ftxhmxlsb (%1) select %2 from ftxhmxb where reallsh= :reallsh order by iid")
                .arg(cols.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
        ins.bind(kBillNumber, billNumber).exec();
        return ins.rowsAffected();
    });
}

RemovedBill RemoveSettledBill(const QString& billNumber)
{
    // Both counts go back to the caller, who can tell from them whether the bill existed;
    // `headers` is above 1 if the number had duplicates.
    return LedgerOperation("remove settled bill", [&] {
        RemovedBill removed;
        removed.lines
            = Exec(QStringLiteral("delete from ftxhmxb where reallsh= :reallsh"), {{kBillNumber, billNumber}});
        removed.headers
            = Exec(QStringLiteral("delete from ftxhhzb where reallsh= :reallsh"), {{kBillNumber, billNumber}});
        return removed;
    });
}

QString LineItemColumnSql(const QString& column, const QString& line)
{
    // `line` is the table name or alias used in the surrounding statement. A line without a name
    // is looked up as the empty name, and the result is null when no item matches.
    return QStringLiteral("(select %1 from sfxmb where xmmc= coalesce(%2.xmmc,'') order by iid limit 1)")
        .arg(column, line);
}

QString TakesPartInDiscountsSql(const QString& line)
{
    return QStringLiteral("yes(%1)").arg(LineItemColumnSql(QStringLiteral("Sfcyyf"), line));
}

void ApplyRateToLines(const QString& workTable, double rate, bool keepUnitPrice)
{
    static StatementTexts texts[2]; // by whether the unit price stays
    // The table name alone would not tell the two statements apart, hence one store for each value
    // of the flag.
    const QString sql = texts[keepUnitPrice].of(workTable, [&] {
        // `zkhje` is worked out from `xsje`, so a new rate replaces the previous one. `zkdj` is
        // worked out from itself, so a second call discounts the already discounted price. Lines
        // left out by the condition keep the rate and amounts they had. The alias `l` is what the
        // item lookup refers to.
        return QStringLiteral("update %1 as l set zkd= :zkd, zkhje= money_discounted(xsje, :zkd)").arg(workTable)
            + (keepUnitPrice ? QString() : QStringLiteral(", zkdj= money_discounted(zkdj, :zkd)"))
            + QStringLiteral(" where coalesce(sl,0)<>0 and ") + TakesPartInDiscountsSql(QStringLiteral("l"));
    });
    LedgerOperation("apply rate", [&] { Query(sql).bind(QStringLiteral("zkd"), rate).exec(); });
}

QString SumLinesSql(const QString& workTable, const QString& categoryColumn, const QString& alsoSelect)
{
    // A line in none of the three categories counts in `s` alone, so the categories need not add
    // up to it. With `xsje` as category column, a "吧台" line of 50 discounted to 40 gives `s` 40
    // and `b` 50. The coalesce turns an empty table into zeros, and `also` is selected even when
    // unused because SumLinesBy reads it by name.
    return QStringLiteral("select coalesce(sum(zkhje),0) as s, coalesce(sum(case when dl='吧台' then %1 end),0) as b, "
                          "coalesce(sum(case when dl='收银台' then %1 end),0) as k, "
                          "coalesce(sum(case when dl='其它' then %1 end),0) as o, %2 as also from %3")
        .arg(categoryColumn, alsoSelect.isEmpty() ? QStringLiteral("null") : alsoSelect, workTable);
}

LineSums SumLines(
    const QString& workTable, const QString& categoryColumn, const QString& alsoSelect, const QVariantMap& alsoParams)
{
    return SumLinesBy(SumLinesSql(workTable, categoryColumn, alsoSelect), alsoParams);
}

LineSums SumLinesBy(const QString& sumsSql, const QVariantMap& alsoParams)
{
    // Each key of `alsoParams` must be a parameter name that occurs in the statement's own
    // expression.
    Query q(sumsSql);
    for (auto it = alsoParams.begin(); it != alsoParams.end(); ++it)
        q.bindVariant(it.key(), it.value());
    q.exec();
    LineSums out;
    if (q.next()) {
        out.settled = q.money(QStringLiteral("s"));
        out.bar = q.money(QStringLiteral("b"));
        out.kitchen = q.money(QStringLiteral("k"));
        out.other = q.money(QStringLiteral("o"));
        out.also = q.value(QStringLiteral("also"));
    }
    return out;
}
