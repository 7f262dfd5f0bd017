// Benchmark: the daily business report, the item-sales analysis and the payment-method statistics for
// one day, and the commission rebuild for a day, a month and a year, through the screens' own code and as the same statements run directly on SQLite, over a
// history of a million settled lines beside one of a hundred thousand with days as full.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench_support.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/money.h"
#include "core/settings.h"
#include "platform/widgets/prompts.h"
#include "reports/commission.h"
#include "reports/daily_business.h"
#include "reports/item_sales.h"
#include "reports/payment_statistics.h"

#include <cstdio>
#include <map>

namespace {

constexpr int kLinesPerBill = 20;
constexpr int kItems = 60;
const QDate kFirstDay(2025, 12, 1);
// A busy venue's day: a million lines a year. Both histories have days this full; the smaller one
// is just shorter, so one day of each reads the same rows.
constexpr int kLinesPerDay = 1000000 / 365;
const QDate kAskedDay = kFirstDay.addDays(20);

std::map<int, QString> g_files; // history size → database file
int g_open = 0;

// Settled bills of kLinesPerBill lines, kLinesPerDay lines a day from kFirstDay on.
void SeedHistory(int lines)
{
    static const char* methods[] = {"现金", "银行卡", "签单", "储值卡结帐", "现金+赠卷"};
    static const char* categories[] = {"吧台", "收银台", "其它"};
    Run("BEGIN");
    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(Handle(),
        "insert into ftxhmxb(iid,fjh,fjmc,zdlsh,reallsh,djsj,djrq,xmmc,xmmcbz,sl,yfhdj,xsje,zkd,zkhje,fwy,"
        "jzfs,jzsj,dl,xl,jzr,bz) values(?1,'A01','A01 大包',?2,?2,?3,?4,?5,?5,2,?6,?7,10,?7,'小王',?8,?3,?9,?10,"
        "'收银员',?11)",
        -1, &line, nullptr);
    sqlite3_stmt* head = nullptr;
    sqlite3_prepare_v2(Handle(),
        "insert into ftxhhzb(reallsh,fjh,fjmc,zdlsh,djsj,djrq,xsje,zkhje,btje,jzfs,jzsj,jzr,nyf,xjjer,rs) "
        "values(?1,'A01','A01 大包',?1,?2,?3,?4,?4,?4,?5,?2,'收银员',?6,?4,4)",
        -1, &head, nullptr);
    const int bills = lines / kLinesPerBill;
    const int billsPerDay = kLinesPerDay / kLinesPerBill;
    for (int b = 0; b < bills; ++b) {
        const QDate day = kFirstDay.addDays(b / billsPerDay);
        const QByteArray bill = QStringLiteral("XH%1").arg(b, 8, 10, QLatin1Char('0')).toUtf8();
        const QByteArray when = SettledAt(day);
        const QByteArray date = DayText(day);
        const char* method = methods[b % 5];
        // Every seventh bill is a sign bill paid later: its lines carry the remark.
        const char* remark = b % 7 == 0 ? "签单转F--> 现金" : "";
        qint64 total = 0;
        for (int l = 0; l < kLinesPerBill; ++l) {
            const int item = (b * 7 + l) % kItems;
            const QByteArray name = QStringLiteral("商品%1").arg(item, 2, 10, QLatin1Char('0')).toUtf8();
            const qint64 price = Money::fromYuan(10 + item).raw();
            total += 2 * price;
            BindSettledLine(line, qint64(b) * kLinesPerBill + l + 1, bill, when, date, name, price);
            sqlite3_bind_text(line, 8, method, -1, SQLITE_STATIC);
            sqlite3_bind_text(line, 9, categories[item % 3], -1, SQLITE_STATIC);
            sqlite3_bind_text(line, 10, item % 2 ? "酒水" : "小吃", -1, SQLITE_STATIC);
            sqlite3_bind_text(line, 11, remark, -1, SQLITE_STATIC);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
        InsertBillHead(head, bill, day, total, method);
    }
    sqlite3_finalize(line);
    sqlite3_finalize(head);
    Run("COMMIT");
}

void OpenHistory(int lines)
{
    if (g_open == lines)
        return;
    dataModule().CloseDatabase();
    dataModule().OpenDatabase(g_files.at(lines));
    g_open = lines;
}

// Steps a statement to its end with the asked day bound to ?1 and ?2; returns the rows read.
int Direct(const char* sql, const QByteArray& a, const QByteArray& b)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(Handle(), sql, -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(Handle()));
        std::exit(1);
    }
    sqlite3_bind_text(s, 1, a.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, b.constData(), -1, SQLITE_TRANSIENT);
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        ++rows;
    }
    sqlite3_finalize(s);
    return rows;
}

const QByteArray kDay = kAskedDay.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();

template <typename Window> void SetDay(Window& w)
{
    w.template findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QString::fromUtf8(kDay));
    w.template findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QString::fromUtf8(kDay));
}

void BM_DailyBusiness(benchmark::State& state)
{
    OpenHistory(int(state.range(0)));
    DailyBusinessWindow w;
    SetDay(w);
    for (auto _ : state)
        w.query();
}

void BM_DailyBusinessOnSqlite(benchmark::State& state)
{
    OpenHistory(int(state.range(0)));
    const QByteArray from = kDay + " 00:00:00",
                     to = kAskedDay.addDays(1).toString(QStringLiteral("yyyy-MM-dd")).toUtf8() + " 00:00:00";
    for (auto _ : state) {
        Direct(
            "select sum(xsje) as expr1001,sum(zkhje) as expr1011 ,sum(btje) as expr1002,sum(cbje) as expr1003,"
            "sum(qtje) as expr1004,sum(rs) as expr1005,sum(fpje) as expr1006 from ftxhhzb where jzsj>= ?1 and jzsj< ?2",
            from, to);
        state.counters["rows"]
            = Direct("select djrq,fjh,fjmc,xsje,zkhje,btje,cbje,qtje,rs,fpje,zjje,xjjer,yhkjer,qdjer,"
                     "sgsryhje,jzsj from ftxhhzb where jzsj>= ?1 and jzsj< ?2 order by djrq, +iid",
                from, to);
    }
}

void BM_ItemSales(benchmark::State& state)
{
    OpenHistory(int(state.range(0)));
    ItemSalesWindow w;
    SetDay(w);
    for (auto _ : state)
        w.query();
}

void BM_ItemSalesOnSqlite(benchmark::State& state)
{
    OpenHistory(int(state.range(0)));
    for (auto _ : state) {
        Run("BEGIN IMMEDIATE");
        Direct("select exists(select 1 from ftxhmxb where djrq>= ?1 and djrq<= ?2)", kDay, kDay);
        Run("delete from sffxlsb");
        Direct("insert into sffxlsb(xmmc,sl,xsje,zkhje) select xmmc,sum(sl),sum(xsje),sum(zkhje) from ftxhmxb "
               "where djrq>= ?1 and djrq<= ?2 group by xmmc",
            kDay, kDay);
        state.counters["rows"] = Direct("select xmmc,sl,xsje,zkhje from sffxlsb order by sl desc", kDay, kDay);
        Direct("select sum(xsje),sum(zkhje) from sffxlsb", kDay, kDay);
        Run("COMMIT");
    }
}

void BM_PaymentStatistics(benchmark::State& state)
{
    OpenHistory(int(state.range(0)));
    PaymentStatisticsWindow w;
    SetDay(w);
    for (auto _ : state)
        w.query();
}

void BM_PaymentStatisticsOnSqlite(benchmark::State& state)
{
    OpenHistory(int(state.range(0)));
    for (auto _ : state) {
        Run("BEGIN IMMEDIATE");
        Direct("select sum(xsje),sum(zkhje) from ftxhhzb where djrq>= ?1 and djrq<= ?2", kDay, kDay);
        Run("delete from x_jstjb");
        Direct("insert into x_jstjb(jsfs,expr1001,expr1002) select jzfs,coalesce(sum(xsje),0),coalesce(sum(zkhje),0) "
               "from ftxhhzb where djrq>= ?1 and djrq<= ?2 and jzfs<>'签单' group by jzfs",
            kDay, kDay);
        Direct("insert into x_jstjb(jsfs,expr1001,expr1002) select '签单',coalesce(sum(xsje),0),coalesce(sum(zkhje),0) "
               "from ftxhhzb where djrq>= ?1 and djrq<= ?2 and jzfs || '' = '签单'",
            kDay, kDay);
        Direct("insert into x_jstjb(jsfs,expr1001,expr1002) select '其中签单回款',coalesce(sum(xsje),0),"
               "coalesce(sum(zkhje),0) from ftxhmxb where djrq>= ?1 and djrq<= ?2 and bz || '' like '签单转%'",
            kDay, kDay);
        Direct("select expr1002 from x_jstjb where jsfs='签单'", kDay, kDay);
        state.counters["rows"]
            = Direct("select jsfs,expr1001,expr1002 from x_jstjb order by jsfs collate gbk", kDay, kDay);
        Run("COMMIT");
    }
}

// The rebuild of the report's commission rows over range(0) days from kFirstDay, its progress shown as the
// screen shows it; half the items earn commission.
void BM_CommissionRebuild(benchmark::State& state)
{
    OpenHistory(1000000);
    if (Scalar(QStringLiteral("select count(*) from fwydjb")).toInt() == 0) {
        Run("insert into fwydjb(ygxm,tcbfb,bmmc) values('小王',5,'A')");
        for (int item = 0; item < kItems; ++item)
            Exec(QStringLiteral("insert into sfxmb(xmmc,sftc) values(:xmmc,:sftc)"),
                {{QStringLiteral("xmmc"), QStringLiteral("商品%1").arg(item, 2, 10, QLatin1Char('0'))},
                    {QStringLiteral("sftc"), item % 2 ? QStringLiteral("是") : QStringLiteral("否")}});
    }
    const QDate last = kFirstDay.addDays(int(state.range(0)) - 1);
    int shown = 0, rows = 0;
    for (auto _ : state)
        rows = RebuildCommission(kFirstDay, last, {}, [&](int done, int) { benchmark::DoNotOptimize(shown += done); });
    state.counters["rows"] = rows;
}

struct SilentPrompts : PromptResponder {
    bool prompt(Kind, const QString&, const QString&) override { return true; }
    int modal(QDialog*) override { return QDialog::Rejected; }
};

} // namespace

BENCHMARK(BM_DailyBusiness)
    ->Arg(1000000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_DailyBusinessOnSqlite)
    ->Arg(1000000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ItemSales)
    ->Arg(1000000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ItemSalesOnSqlite)
    ->Arg(1000000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_PaymentStatistics)
    ->Arg(1000000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_PaymentStatisticsOnSqlite)
    ->Arg(1000000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

BENCHMARK(BM_CommissionRebuild)
    ->Arg(1)
    ->Arg(30)
    ->Arg(365)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchProgram program;
    SilentPrompts prompts;
    SetPromptResponder(&prompts);
    for (int lines : {1000000, 100000}) {
        const QString file = program.filePath(QStringLiteral("history%1.db").arg(lines));
        std::fprintf(stderr, "seeding %d settled lines...\n", lines);
        dataModule().OpenDatabase(file);
        SeedHistory(lines);
        dataModule().CloseDatabase();
        g_files[lines] = file;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetPromptResponder(nullptr);
    return 0;
}
