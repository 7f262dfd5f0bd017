// Staff commission and package sales: the one writer of `ygtcb` and `tcxsb`.
#include "ledger/commission.h"

#include <QElapsedTimer>
#include <QHash>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "ledger/ledger_log.h"

#include <sqlite3.h>

#include <exception>

namespace {

const QString kCardIssueItem = QStringLiteral("办理新卡提成卡号为");

// The rebuild's progress, counted by a function its statement calls once per source line.
struct RebuildProgress {
    const std::function<void(int, int)>* report = nullptr;
    int done = 0;
    int total = 0;
    QElapsedTimer sinceShown;
};
RebuildProgress rebuildProgress;

void RebuildTick(sqlite3_context* ctx, int, sqlite3_value**)
{
    RebuildProgress& p = rebuildProgress;
    // The clock is read every 256 lines, which pass in well under a millisecond.
    if ((++p.done & 255) == 0 && p.report && *p.report && p.sinceShown.elapsed() >= 100) {
        (*p.report)(qMin(p.done, p.total), p.total);
        p.sinceShown.restart();
    }
    sqlite3_result_int(ctx, 1);
}

// The commission of a stored amount at a percent, as money_rounded(money_times(amount, percent / 100), 2)
// computes it, once per amount and percent of the rebuild (a range holds few of them, and the general
// conversion of the factor costs more than the rest of the row). Null where that general path is needed: an
// amount not stored as a count, or one that leaves the range.
struct CommissionKey {
    qint64 amount;
    double percent;
    bool operator==(const CommissionKey&) const = default;
};
size_t qHash(const CommissionKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.amount, k.percent);
}
QHash<CommissionKey, qint64> commissionOfAmount;

void RebuildCommissionOf(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int percentType = sqlite3_value_type(argv[1]);
    if (sqlite3_value_type(argv[0]) != SQLITE_INTEGER
        || (percentType != SQLITE_FLOAT && percentType != SQLITE_INTEGER)) {
        sqlite3_result_null(ctx);
        return;
    }
    const CommissionKey key {sqlite3_value_int64(argv[0]), sqlite3_value_double(argv[1])};
    auto it = commissionOfAmount.constFind(key);
    if (it == commissionOfAmount.constEnd()) {
        try {
            it = commissionOfAmount.insert(key, Money::fromRaw(key.amount).times(key.percent / 100).rounded(2).raw());
        } catch (const std::exception&) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    sqlite3_result_int64(ctx, *it);
}

// Defined on each use: a redefinition refused while statements run leaves the same function in place.
void DefineRebuildFunctions()
{
    sqlite3* h = dataModule().connection.handle();
    const int deterministic = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(h, "commission_rebuild_tick", 1, SQLITE_UTF8, nullptr, RebuildTick, nullptr, nullptr);
    sqlite3_create_function(
        h, "commission_rebuild_of", 2, deterministic, nullptr, RebuildCommissionOf, nullptr, nullptr);
}

} // namespace

QString CommissionSourceWord(CommissionSource source)
{
    switch (source) {
    case CommissionSource::Checkout:
        return QStringLiteral("结帐");
    case CommissionSource::Package:
        return QStringLiteral("套餐");
    case CommissionSource::CardIssue:
        return QStringLiteral("办卡");
    case CommissionSource::Report:
        return QStringLiteral("报表");
    }
    return {};
}

void RecordPackageSale(const PackageSale& s)
{
    LedgerOperation("record package sale", [&] {
        Query(QStringLiteral("insert into tcxsb(zdlsh, fjh, tcmc, tcsl, tcje, tcxmje, djsj, czy) "
                             "values(:zdlsh, :fjh, :tcmc, :tcsl, :tcje, :tcxmje, :djsj, :czy)"))
            .bind(QStringLiteral("zdlsh"), s.billNumber)
            .bind(QStringLiteral("fjh"), s.room)
            .bind(QStringLiteral("tcmc"), s.name)
            .bind(QStringLiteral("tcsl"), s.count)
            .bind(QStringLiteral("tcje"), s.commission)
            .bind(QStringLiteral("tcxmje"), s.itemsTotal)
            .bind(QStringLiteral("djsj"), Clock::now())
            .bind(QStringLiteral("czy"), CurLoginUser)
            .exec();
    });
}

void RemovePackageSales(const QStringList& billNumbers)
{
    LedgerOperation("remove package sales", [&] {
        for (const QString& bill : billNumbers)
            Query(QStringLiteral("delete from tcxsb where zdlsh = :zdlsh")).bind(QStringLiteral("zdlsh"), bill).exec();
    });
}

void MovePackageSales(const QString& fromBill, const QString& toBill, const QString& toRoom)
{
    LedgerOperation("move package sales", [&] {
        Query(QStringLiteral("update tcxsb set zdlsh= :to, fjh= :fjh where zdlsh= :from"))
            .bind(QStringLiteral("to"), toBill)
            .bind(QStringLiteral("fjh"), toRoom)
            .bind(QStringLiteral("from"), fromBill)
            .exec();
    });
}

void BookPackageCommission(
    const QString& salesman, const QDate& settledOn, const QString& billNumber, const QList<BookedPackage>& packages)
{
    LedgerOperation("book package commission", [&] {
        for (const BookedPackage& p : packages)
            Query(QStringLiteral("insert into ygtcb(ygxm,xmmc,sl,dwtcje,ztcje,rq,zdlsh,xmdj,fjh,tcly) "
                                 "values(:ygxm,:xmmc,:sl,:dwtcje,:ztcje,:rq,:zdlsh,:xmdj,:fjh,:tcly)"))
                .bind(QStringLiteral("ygxm"), salesman)
                .bind(QStringLiteral("xmmc"), p.sale.name)
                .bind(QStringLiteral("sl"), double(p.sale.count))
                .bind(QStringLiteral("dwtcje"), p.sale.commission)
                .bind(QStringLiteral("ztcje"), Money::fromDouble(p.sale.count * p.sale.commission))
                .bind(QStringLiteral("rq"), settledOn)
                .bind(QStringLiteral("zdlsh"), billNumber)
                .bind(QStringLiteral("xmdj"), Money::fromDouble(p.sale.itemsTotal))
                .bind(QStringLiteral("fjh"), p.room)
                .bind(QStringLiteral("tcly"), CommissionSourceWord(CommissionSource::Package))
                .exec();
    });
}

void BookLineCommission(const QString& billNumber, const QString& receiptOrder)
{
    LedgerOperation("book line commission", [&] {
        // The first item row of a line's name by iid (names are not unique in sfxmb), so the join can neither
        // multiply the lines nor pick another row.
        Query(QStringLiteral(
                  "insert into ygtcb(ygxm,xmmc,sl,dwtcje,ztcje,rq,zdlsh,xmdj) "
                  "select coalesce(l.fwy,''), coalesce(l.xmmcbz,''), coalesce(l.sl,0.0), money(i.Ygtc) / 10000.0, "
                  "money_times(i.Ygtc, coalesce(l.sl,0.0)), db_date(l.djrq), :zdlsh, money(l.yfhdj) "
                  "from ftjzmxlsb l join sfxmb i on i.iid= (select iid from sfxmb where xmmc= coalesce(l.xmmc,'') "
                  "order by iid limit 1) where money(i.Ygtc)>0 order by instr(:order, ',' || l.rowid || ',')"))
            .bind(QStringLiteral("zdlsh"), billNumber)
            .bind(QStringLiteral("order"), receiptOrder)
            .exec();
    });
}

QList<PackageSale> ReverseCheckoutCommission(const QString& billNumber)
{
    return LedgerOperation("reverse checkout commission", [&] {
        QList<PackageSale> packages;
        Query q(QStringLiteral("select xmmc, sl, dwtcje, xmdj, fjh from ygtcb where zdlsh= :zdlsh and tcly= :tcly "
                               "order by rowid"));
        q.bind(QStringLiteral("zdlsh"), billNumber)
            .bind(QStringLiteral("tcly"), CommissionSourceWord(CommissionSource::Package))
            .exec();
        while (q.next()) {
            PackageSale s;
            s.name = q.str(QStringLiteral("xmmc"));
            s.count = q.toInt(QStringLiteral("sl"));
            s.commission = q.dbl(QStringLiteral("dwtcje"));
            s.itemsTotal = q.money(QStringLiteral("xmdj")).toDouble();
            s.room = q.str(QStringLiteral("fjh"));
            packages << s;
        }
        Query(QStringLiteral("delete from ygtcb where zdlsh= :zdlsh and tcly in (:checkout, :package)"))
            .bind(QStringLiteral("zdlsh"), billNumber)
            .bind(QStringLiteral("checkout"), CommissionSourceWord(CommissionSource::Checkout))
            .bind(QStringLiteral("package"), CommissionSourceWord(CommissionSource::Package))
            .exec();
        return packages;
    });
}

void BookCardIssueCommission(const CardIssueCommission& row, const QDate& issuedOn)
{
    LedgerOperation("book card issue commission", [&] {
        Query(QStringLiteral("insert into ygtcb(pyjsm,ygxm,xmmc,xmmcbz,sl,dwtcje,ztcje,rq,zdlsh,xmdj,tcly)"
                             " values(:pyjsm,:ygxm,:xmmc,:xmmcbz,:sl,:dwtcje,:ztcje,:rq,:zdlsh,:xmdj,:tcly)"))
            .bind(QStringLiteral("pyjsm"), QString())
            .bind(QStringLiteral("ygxm"), row.salesman)
            .bind(QStringLiteral("xmmc"), kCardIssueItem + row.cardNo)
            .bind(QStringLiteral("xmmcbz"), row.cardNo)
            .bind(QStringLiteral("sl"), 1)
            .bind(QStringLiteral("dwtcje"), row.commission.toDouble())
            .bind(QStringLiteral("ztcje"), row.commission)
            .bind(QStringLiteral("rq"), issuedOn)
            .bind(QStringLiteral("zdlsh"), QStringLiteral("0"))
            .bind(QStringLiteral("xmdj"), row.cash)
            .bind(QStringLiteral("tcly"), CommissionSourceWord(CommissionSource::CardIssue))
            .exec();
    });
}

void UpdateCardIssueCommission(const CardIssueCommission& row)
{
    LedgerOperation("update card issue commission", [&] {
        Query(QStringLiteral("update ygtcb set pyjsm= :pyjsm,ygxm= :ygxm,xmmc= :xmmc,sl= :sl,dwtcje= "
                             ":dwtcje,ztcje= :ztcje,xmdj= :xmdj "
                             "where xmmcbz= :xmmcbz and tcly= :tcly"))
            .bind(QStringLiteral("pyjsm"), QString())
            .bind(QStringLiteral("ygxm"), row.salesman)
            .bind(QStringLiteral("xmmc"), kCardIssueItem + row.cardNo)
            .bind(QStringLiteral("sl"), 1)
            .bind(QStringLiteral("dwtcje"), row.commission.toDouble())
            .bind(QStringLiteral("ztcje"), row.commission)
            .bind(QStringLiteral("xmdj"), row.cash)
            .bind(QStringLiteral("xmmcbz"), row.cardNo)
            .bind(QStringLiteral("tcly"), CommissionSourceWord(CommissionSource::CardIssue))
            .exec();
    });
}

void RemoveCardIssueCommission(const QString& cardNo)
{
    // Only the card's own issue commission: the report's rebuilt rows and the checkout's rows may carry
    // the same text in xmmcbz and are not the card's.
    LedgerOperation("remove card issue commission", [&] {
        Query(QStringLiteral("delete from ygtcb where xmmcbz= :xmmcbz and tcly= :tcly"))
            .bind(QStringLiteral("xmmcbz"), cardNo)
            .bind(QStringLiteral("tcly"), CommissionSourceWord(CommissionSource::CardIssue))
            .exec();
    });
}

int RebuildReportCommission(
    const QDate& from, const QDate& to, const QString& salesman, const std::function<void(int, int)>& progress)
{
    return LedgerOperation("rebuild report commission", [&] {
        const QString report = CommissionSourceWord(CommissionSource::Report);
        Query(QStringLiteral("delete from ygtcb where tcly= :tcly")).bind(QStringLiteral("tcly"), report).exec();
        QString where = QStringLiteral(" where m.jzsj>= :start and m.jzsj< :end ");
        if (!salesman.isEmpty())
            where += QStringLiteral(" and m.fwy= :fwy ");
        auto bindRange = [&](Query& q) {
            q.bind(QStringLiteral("start"), QDateTime(from, QTime(0, 0)))
                .bind(QStringLiteral("end"), QDateTime(to.addDays(1), QTime(0, 0)));
            if (!salesman.isEmpty())
                q.bind(QStringLiteral("fwy"), salesman);
        };
        rebuildProgress = {};
        commissionOfAmount.clear();
        DefineRebuildFunctions();
        if (progress) {
            Query count(QStringLiteral("select count(*) as n from ftxhmxb m") + where);
            bindRange(count);
            count.first();
            rebuildProgress.total = count.toInt(QStringLiteral("n"));
            rebuildProgress.report = &progress;
            rebuildProgress.sinceShown.start();
            progress(0, rebuildProgress.total);
        }
        // An item missing from the catalogue earns nothing; a salesperson missing or without a percent has 0.
        // The values as the program reads them: null text is "", a null number 0, the date that of jzsj.
        // "+m.iid": the rows are found by the checkout-time index and sorted afterwards, not walked in key order.
        // The two lists (read once) drop early the lines the joins would drop, most lines of a range, before
        // their item and salesperson are looked up; "+" keeps them from choosing the index. The commission goes
        // through the general functions only for amounts stored in another form.
        const QString percent = QStringLiteral("(coalesce(w.tcbfb,0)+0.0)");
        Query insert(QStringLiteral("insert into ygtcb(ygxm,xmmc,xmmcbz,sl,xhje,dwtcje,ztcje,rq,fjh,tcly) "
                                    "select coalesce(m.fwy,''), coalesce(m.xmmc,''), coalesce(m.xmmcbz,''), "
                                    "coalesce(m.sl,0.0)+0.0, money(m.zkhje), %1, "
                                    "coalesce(commission_rebuild_of(m.zkhje, %1), "
                                    "money_rounded(money_times(m.zkhje, %1 / 100), 2)), "
                                    "db_date(m.jzsj), "
                                    "coalesce(m.fjh,''), :tcly "
                                    "from ftxhmxb m left join sfxmb s on s.xmmc=m.xmmc "
                                    "left join fwydjb w on w.ygxm=m.fwy")
                         .arg(percent)
            + where + (progress ? QStringLiteral(" and commission_rebuild_tick(m.iid) ") : QString())
            + QStringLiteral(" and +m.xmmc in (select xmmc from sfxmb where sftc='是') "
                             "and +m.fwy in (select ygxm from fwydjb where (coalesce(tcbfb,0)+0.0)<>0) "
                             "and coalesce(s.sftc,'')='是' and %1<>0 order by +m.iid")
                  .arg(percent));
        bindRange(insert);
        insert.bind(QStringLiteral("tcly"), report).exec();
        const int stored = insert.rowsAffected();
        if (progress)
            progress(rebuildProgress.total, rebuildProgress.total);
        rebuildProgress = {};
        commissionOfAmount.clear();
        return stored;
    });
}
