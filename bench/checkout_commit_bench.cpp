// Benchmark: one checkout commit of a two-room, 30-line bill over a history of a million settled lines,
// beside the very statements that commit ran, replayed directly on SQLite.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "checkout/checkout_commit.h"
#include "checkout/payment_methods.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/line_columns.h"
#include "core/money.h"
#include "core/settings.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kHistoryLines = 1000000;
constexpr int kLinesPerBill = 20;
constexpr int kItems = 30;

sqlite3* Handle()
{
    return dataModule().connection.handle();
}

void Run(const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(Handle(), sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
        std::exit(1);
    }
}

QString ItemName(int i)
{
    return QStringLiteral("商品%1").arg(i, 2, 10, QLatin1Char('0'));
}

QString Category(int i)
{
    static const QStringList cats = {QStringLiteral("吧台"), QStringLiteral("收银台"), QStringLiteral("其它")};
    return cats[i % 3];
}

void SeedCatalogue()
{
    for (int i = 0; i < kItems; ++i) {
        Exec(QStringLiteral("insert into sfxmb(xmmc,dl,dw,yhhdj,Sfcykc,sfcyjf,Sfcyyf,Ygtc) values(:x,:dl,'份',:p,:k,1,1,:c)"),
             {{QStringLiteral("x"), ItemName(i)}, {QStringLiteral("dl"), Category(i)},
              {QStringLiteral("p"), QVariant::fromValue(Money::fromYuan(10 + i).raw())},
              {QStringLiteral("k"), i % 2 == 0 ? 1 : 0},
              {QStringLiteral("c"), QVariant::fromValue(i % 3 == 0 ? Money::fromYuan(1).raw() : qint64(0))}});
        Exec(QStringLiteral("insert into cpkcb(xmmc,dw,kcsl) values(:x,'份',1000000000)"), {{QStringLiteral("x"), ItemName(i)}});
    }
    Exec(QStringLiteral("insert into ftb(xh,fjh,fjmc,fjzt,fwy) values(1,'A01','大包A01','空闲','小王'),(2,'B02','中包B02','空闲','小李')"));
    Exec(QStringLiteral("insert into fyklxb(klx,zk,jfl,sfymm,sfczk) values('金卡',8,5,0,1)"));
    Exec(QStringLiteral("insert into fkb(khkh,khmc,ye,kbz,klx,kdhzjf) values('8001','张三',:ye,'是','金卡',0)"),
         {{QStringLiteral("ye"), QVariant::fromValue(Money::fromYuan(1000000000).raw())}});
}

// A year of settled bills: headers, their lines, bill numbers, stock-out and commission rows.
void SeedHistory()
{
    Run("BEGIN");
    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(Handle(),
                       "insert into ftxhmxb(iid,fjh,fjmc,zdlsh,reallsh,djsj,djrq,xmmc,sl,yfhdj,xsje,zkd,zkhje,fwy,jzfs,jzsj,"
                       "xmmcbz,dl,jzr,hbbz) values(?1,'A01','大包A01',?2,?2,?3,?4,?5,2,?6,?7,10,?7,'小王',?8,?3,?5,?9,'收银员','N')",
                       -1, &line, nullptr);
    sqlite3_stmt* head = nullptr;
    sqlite3_prepare_v2(Handle(),
                       "insert into ftxhhzb(reallsh,fjh,fjmc,zdlsh,djsj,djrq,xsje,zkd,zkhje,jzfs,jzsj,jzr,nyf,xjjer) "
                       "values(?1,'A01','大包A01',?1,?2,?3,?4,10,?4,?5,?2,'收银员',?6,?4)",
                       -1, &head, nullptr);
    sqlite3_stmt* number = nullptr;
    sqlite3_prepare_v2(Handle(), "insert into zdlshb(zdlsh) values(?1)", -1, &number, nullptr);
    sqlite3_stmt* stock = nullptr;
    sqlite3_prepare_v2(Handle(), "insert into x_xhckb(xmmc,dw,fjh,fjmc,sl,je,drq,reallsh) values(?1,'份','A01','大包A01',2,?2,?3,?4)",
                       -1, &stock, nullptr);
    const QStringList methods = MethodCaptions(MethodList::Checkout);
    const QDate start(2025, 12, 1);
    const int bills = kHistoryLines / kLinesPerBill;
    for (int b = 0; b < bills; ++b) {
        const QDate day = start.addDays(b * 365 / bills);
        const QByteArray bill = QStringLiteral("XH%1001%2").arg(day.toString(QStringLiteral("yyMMdd"))).arg(b, 5, 10, QLatin1Char('0')).toUtf8();
        const QByteArray when = (day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 20:00:00")).toUtf8();
        const QByteArray date = day.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        const QByteArray method = methods[b % methods.size()].toUtf8();
        qint64 total = 0;
        for (int l = 0; l < kLinesPerBill; ++l) {
            const int item = (b + l) % kItems;
            const QByteArray name = ItemName(item).toUtf8();
            const QByteArray cat = Category(item).toUtf8();
            const qint64 price = Money::fromYuan(10 + item).raw();
            total += 2 * price;
            sqlite3_bind_int64(line, 1, qint64(b) * kLinesPerBill + l + 1);
            sqlite3_bind_text(line, 2, bill.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 3, when.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 4, date.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 5, name.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(line, 6, price);
            sqlite3_bind_int64(line, 7, 2 * price);
            sqlite3_bind_text(line, 8, method.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 9, cat.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(line);
            sqlite3_reset(line);
            if (item % 2 == 0) {
                sqlite3_bind_text(stock, 1, name.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(stock, 2, 2.0 * (10 + item));
                sqlite3_bind_text(stock, 3, date.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(stock, 4, bill.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(stock);
                sqlite3_reset(stock);
            }
        }
        sqlite3_bind_text(head, 1, bill.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(head, 2, when.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(head, 3, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(head, 4, total);
        sqlite3_bind_text(head, 5, method.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(head, 6, day.toString(QStringLiteral("yyyyMM")).toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(head);
        sqlite3_reset(head);
        sqlite3_bind_text(number, 1, bill.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(number);
        sqlite3_reset(number);
    }
    for (sqlite3_stmt* s : {line, head, number, stock})
        sqlite3_finalize(s);
    Run("COMMIT");
    Run("ANALYZE");
}

// Two rooms opened with 15 lines each (five items in both rooms, one return), chosen and copied for checkout.
void PrepareBill()
{
    Transaction t;
    Exec(QStringLiteral("update ftb set fjzt='占用', zdlsh=case fjh when 'A01' then 'KTA' else 'KTB' end, "
                        "djsj='2026-12-20 19:00:00'"));
    auto add = [](const QString& room, int item, double sl) {
        const Money price = Money::fromYuan(10 + item);
        Query q(QStringLiteral("insert into ftxhmxlsb(fjh,fjmc,zdlsh,sgdh,reallsh,rs,djsj,djrq,czy,xmmc,sl,yfhdj,xsje,zkd,zkhje,"
                               "fwy,dw,xmmcbz,zkdj,dl,bz) select fjh,fjmc,zdlsh,'S1',zdlsh,4,'2026-12-20 19:05:00','2026-12-20',"
                               "'前台',:x,:sl,:p,:a,10,:a,fwy,'份',:bz,:p,:dl,'' from ftb where fjh=:f"));
        q.bind(QStringLiteral("x"), ItemName(item)).bind(QStringLiteral("sl"), sl).bind(QStringLiteral("p"), price)
            .bind(QStringLiteral("a"), price.times(sl))
            .bind(QStringLiteral("bz"), sl < 0 ? ItemName(item) + QStringLiteral("(退单)") : ItemName(item))
            .bind(QStringLiteral("dl"), Category(item)).bind(QStringLiteral("f"), room).exec();
    };
    for (int i = 0; i < 14; ++i)
        add(QStringLiteral("A01"), i, 2);
    add(QStringLiteral("A01"), 0, -1);
    for (int i = 10; i < 25; ++i)
        add(QStringLiteral("B02"), i, 1);
    for (const char* room : {"A01", "B02"}) {
        Exec(QStringLiteral("insert into zbjzfjb(fjh,fjmc) select fjh,fjmc from ftb where fjh=:f"), {{QStringLiteral("f"), room}});
        Exec(LineCopySql(QStringLiteral("ftjzmxlsb"), QStringLiteral("ftxhmxlsb"), QStringLiteral("fjh=:f")),
             {{QStringLiteral("f"), room}});
    }
    t.commit();
}

CheckoutInput Input()
{
    CheckoutInput in;
    in.method = MethodStoredCard;
    in.roomNo = QStringLiteral("A01");
    in.roomName = QStringLiteral("大包A01");
    in.cardNo = QStringLiteral("8001");
    in.discount = Money::fromYuan(5);
    return in;
}

std::vector<std::string> g_statements;
bool g_tracing = false;

int Trace(unsigned type, void*, void* stmt, void* text)
{
    if (!g_tracing || type != SQLITE_TRACE_STMT)
        return 0;
    const char* sql = static_cast<const char*>(text);
    if (sql && sql[0] == '-' && sql[1] == '-')
        return 0;  // a trigger's own statement
    if (char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt))) {
        g_statements.emplace_back(expanded);
        sqlite3_free(expanded);
    }
    return 0;
}

void RecordOneCommit()
{
    PrepareBill();
    sqlite3_trace_v2(Handle(), SQLITE_TRACE_STMT, Trace, nullptr);
    g_tracing = true;
    const CheckoutResult r = CommitCheckout(Input());
    g_tracing = false;
    sqlite3_trace_v2(Handle(), 0, nullptr, nullptr);
    if (!r.ok) {
        std::fprintf(stderr, "checkout failed: %s\n", qPrintable(r.message));
        std::exit(1);
    }
}

void BM_CheckoutCommit(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        PrepareBill();
        state.ResumeTiming();
        const CheckoutResult r = CommitCheckout(Input());
        if (!r.ok)
            state.SkipWithError(qPrintable(r.message));
    }
}

void BM_SameStatementsOnSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        PrepareBill();
        state.ResumeTiming();
        for (const std::string& sql : g_statements) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(Handle(), sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
                state.SkipWithError(sqlite3_errmsg(Handle()));
                break;
            }
            while (sqlite3_step(s) == SQLITE_ROW) {
            }
            sqlite3_finalize(s);
        }
    }
    state.counters["statements"] = double(g_statements.size());
}

} // namespace

BENCHMARK(BM_CheckoutCommit)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_SameStatementsOnSqlite)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    ProgramSettings settings(IniPathFor(dir.path()));
    SetAppSettings(&settings);
    dataModule().OpenDatabase(DatabasePath());
    CurLoginUser = QStringLiteral("收银员");
    CurUserId = QStringLiteral("001");
    StockOnCheckout = QStringLiteral("是");

    std::fprintf(stderr, "seeding %d settled lines...\n", kHistoryLines);
    SeedCatalogue();
    SeedHistory();
    RecordOneCommit();
    std::fprintf(stderr, "one commit ran %zu statements\n", g_statements.size());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dataModule().CloseDatabase();
    SetAppSettings(nullptr);
    return 0;
}
