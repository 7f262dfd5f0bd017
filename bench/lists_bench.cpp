// Benchmark: the cashier screen opening with 200 and 2 000 lines in its checkout list among 200 occupied
// rooms, and a year of the per-bill list (50 000 bills) shown, gone to its last line and read through as an
// export reads it, with the process's peak memory.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench_support.h"
#include "checkout/cashier_screen.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/money.h"
#include "platform/widgets/prompts.h"

#include <cstdio>

namespace {

constexpr int kRooms = 200;
constexpr int kChosenRooms = 10;
constexpr int kYearBills = 50000;
const QDate kFirstDay(2025, 1, 1);

// Opening the screen asks nothing; should it ever, the run goes on instead of waiting for a click.
struct NoOneAtTheDesk : PromptResponder {
    bool prompt(Kind, const QString&, const QString&) override { return true; }
    int modal(QDialog*) override { return QDialog::Rejected; }
};

// The process's peak resident memory in MiB (VmHWM).
double PeakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double LoadAverage()
{
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : 0.0;
}

// Starts the peak over from the memory in use now, so that each run shows its own peak.
void ResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void SeedRooms()
{
    Run("BEGIN");
    for (int r = 0; r < kRooms; ++r) {
        const QByteArray sql = QStringLiteral("insert into ftb(fjh,fjmc,fjzt,sfjf,djsj,rq,zdlsh,xhrs,fwy) values"
                                              "('R%1','包厢%1','占用',0,'2026-12-20 19:00:00','2026-12-20','ZDR%1',4,'小王')")
                                   .arg(r, 3, 10, QLatin1Char('0'))
                                   .toUtf8();
        Run(sql.constData());
    }
    for (int r = 0; r < kChosenRooms; ++r)
        Run(QStringLiteral("insert into zbjzfjb(fjh,fjmc) values('R%1','包厢%1')")
                .arg(r, 3, 10, QLatin1Char('0'))
                .toUtf8()
                .constData());
    Run("COMMIT");
}

// The checkout's work lines of the chosen rooms: `lines` in all.
void SeedWorkLines(int lines)
{
    Run("BEGIN");
    Run("delete from ftjzmxlsb");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(Handle(),
        "insert into ftjzmxlsb(iid,xh,fjh,fjmc,zdlsh,reallsh,xmmc,xmmcbz,sl,yfhdj,xsje,zkd,zkhje,zkdj,dl,djsj,bz,czy) "
        "values(?1,?1,?2,?2,'ZD','ZD',?3,?3,2,?4,?5,10,?5,?4,'吧台','2026-12-20 20:01:02','老客户','收银员')",
        -1, &ins, nullptr);
    for (int l = 0; l < lines; ++l) {
        const QByteArray room = QStringLiteral("R%1").arg(l % kChosenRooms, 3, 10, QLatin1Char('0')).toUtf8();
        const QByteArray item = QStringLiteral("青岛啤酒%1").arg(l % 60).toUtf8();
        const qint64 price = Money::fromYuan(10 + l % 60).raw();
        sqlite3_bind_int64(ins, 1, l + 1);
        sqlite3_bind_text(ins, 2, room.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, item.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(ins, 4, price);
        sqlite3_bind_int64(ins, 5, 2 * price);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    Run("COMMIT");
}

void SeedYearOfBills()
{
    Run("BEGIN");
    sqlite3_stmt* head = nullptr;
    sqlite3_prepare_v2(Handle(),
        "insert into ftxhhzb(reallsh,fjh,fjmc,zdlsh,djsj,djrq,xsje,zkhje,btje,jzfs,jzsj,jzr,nyf,xjjer,rs) "
        "values(?1,'A01','A01 大包',?1,?2,?3,?4,?4,?4,?5,?2,'收银员',?6,?4,4)",
        -1, &head, nullptr);
    for (int b = 0; b < kYearBills; ++b) {
        const QDate day = kFirstDay.addDays(b * 365 / kYearBills);
        InsertBillHead(head, QStringLiteral("XH%1").arg(b, 8, 10, QLatin1Char('0')).toUtf8(), day,
            Money::fromYuan(100 + b % 500).raw(), "现金");
    }
    sqlite3_finalize(head);
    Run("COMMIT");
}

// Opening the screen as the menu does: built and shown, its lists filled and their widths fitted;
// with range(1) also painted once.
void BM_CashierScreenOpen(benchmark::State& state)
{
    SeedWorkLines(int(state.range(0)));
    const bool paint = state.range(1) != 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto* screen = new CashierWindow;
        screen->resize(1120, 760);
        screen->show();
        if (paint)
            QApplication::processEvents();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        delete screen;
        QApplication::processEvents();
    }
    state.counters["load_avg_1m"] = LoadAverage();
}

// The per-bill list's statement over a year: shown, its last line gone to, and every row read; pages
// read by position (range(0) 0) or on from the last row's key, as the list reads them.
void BM_YearListShownAndReadThrough(benchmark::State& state)
{
    const bool byKey = state.range(0) != 0;
    ResetPeak();
    const double before = PeakMiB();
    for (auto _ : state) {
        DisplayModel model;
        model.setStatement(
            QStringLiteral("select fjh,djsj,xsje,zkhje,btje,cbje,qtje,jzfs,reallsh,khkh,rs,fpje,zjje,lsxje,"
                           "sgsryhje,sgdh,yjjez from ftxhhzb where djrq>= :from and djrq<= :to order by +iid"),
            {{QStringLiteral("from"), QStringLiteral("2025-01-01")},
                {QStringLiteral("to"), QStringLiteral("2025-12-31")}},
            byKey ? QStringList {QStringLiteral("+iid")} : QStringList());
        QTableView view;
        view.setModel(&model);
        view.resize(1000, 600);
        view.show();
        QApplication::processEvents();
        QElapsedTimer phase;
        phase.start();
        view.scrollToBottom();
        QApplication::processEvents();
        state.counters["last_line_ms"] = double(phase.nsecsElapsed()) / 1e6;
        phase.restart();
        qint64 cells = 0;
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                cells += model.data(model.index(r, c)).isValid() ? 1 : 0;
        benchmark::DoNotOptimize(cells);
        state.counters["read_all_ms"] = double(phase.nsecsElapsed()) / 1e6;
        state.counters["rows"] = model.rowCount();
        state.counters["held_rows"] = model.heldRows();
    }
    state.counters["peak_MiB"] = PeakMiB();
    state.counters["peak_before_MiB"] = before;
    state.counters["load_avg_1m"] = LoadAverage();
}

} // namespace

BENCHMARK(BM_CashierScreenOpen)
    ->ArgNames({"lines", "painted"})
    ->ArgsProduct({{200, 2000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->UseManualTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(BM_YearListShownAndReadThrough)
    ->ArgName("by_key")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchProgram program;
    NoOneAtTheDesk prompts;
    SetPromptResponder(&prompts);
    dataModule().OpenDatabase(program.filePath(QStringLiteral("lists.db")));
    CurLoginUser = QStringLiteral("收银员");
    CurUserId = QStringLiteral("001");
    SeedRooms();
    std::fprintf(stderr, "seeding %d settled bills...\n", kYearBills);
    SeedYearOfBills();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetPromptResponder(nullptr);
    return 0;
}
