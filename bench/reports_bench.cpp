// Benchmark: every report and query screen of the manager over one day, one month and one year of a
// history of a million settled lines (50 000 bills), driven as the manager drives it: the dates set in
// the window's own boxes, its query button clicked, the events processed until the grid is filled and
// painted. Then, for each screen, the peak memory of a process that runs only its year's query.
//
// The seeded history is kept beside the program (reports_bench_history.v<N>.db) and reused by later runs.
// --no-peaks leaves out the memory, --peaks-only the timings.
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench_support.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/money.h"
#include "core/settings.h"
#include "platform/widgets/prompts.h"
#include "reports/bill_query.h"
#include "reports/commission.h"
#include "reports/daily_business.h"
#include "reports/item_sales.h"
#include "reports/member_consumption.h"
#include "reports/payment_statistics.h"
#include "reports/returns_query.h"
#include "reports/sales_chart.h"
#include "reports/sign_bill_query.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Raise when the seeded history changes: an older cached file is then seeded anew.
constexpr int kSeedVersion = 2;
constexpr int kLines = 1000000;
constexpr int kLinesPerBill = 20;
constexpr int kItems = 60;
const QDate kFirstDay(2025, 12, 1);
// A busy venue's day: a million lines a year.
constexpr int kLinesPerDay = kLines / 365;
const char* const kSalesmen[] = {"小王", "小李", "小张", "小赵", "小刘", "小陈", "小杨", "小黄"};
// Their commission percents: one without any, one with a fraction.
const char* const kPercents[] = {"5", "8", "10", "0", "5", "6.5", "3", "12"};

struct Range {
    const char* name;
    QDate from;
    QDate to;
};
const Range kRanges[] = {
    {"day", kFirstDay.addDays(20), kFirstDay.addDays(20)},
    {"month", kFirstDay.addDays(40), kFirstDay.addDays(69)},
    {"year", kFirstDay, kFirstDay.addDays(364)},
};

// Settled bills of kLinesPerBill lines, kLinesPerDay lines a day from kFirstDay on, with what the other
// screens read beside them: the catalogue (the items of every sixth number earn commission) and the
// salespeople with their percents, the returns log, the member card consumptions and a few give-aways.
// The commission rows are the program's own rebuild of the whole year (see HistoryFile).
void SeedHistory()
{
    static const char* methods[] = {"现金", "银行卡", "签单", "储值卡结帐", "现金+赠卷"};
    static const char* categories[] = {"吧台", "收银台", "其它"};
    Run("BEGIN");
    auto prepare = [](const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(Handle(), sql, -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(Handle()));
            std::exit(1);
        }
        return s;
    };
    auto text = [](sqlite3_stmt* s, int i, const char* t) { sqlite3_bind_text(s, i, t, -1, SQLITE_TRANSIENT); };
    auto step = [](sqlite3_stmt* s) {
        sqlite3_step(s);
        sqlite3_reset(s);
    };
    sqlite3_stmt* line = prepare(
        "insert into ftxhmxb(iid,fjh,fjmc,zdlsh,reallsh,djsj,djrq,xmmc,xmmcbz,sl,yfhdj,xsje,zkd,zkhje,fwy,"
        "jzfs,jzsj,dl,xl,jzr,bz,dw) values(?1,?12,?12 || ' 大包',?2,?2,?3,?4,?5,?13,2,?6,?7,10,?7,?14,?8,?3,?9,?10,"
        "'收银员',?11,'瓶')");
    sqlite3_stmt* head
        = prepare("insert into ftxhhzb(reallsh,fjh,fjmc,zdlsh,djsj,djrq,xsje,zkhje,btje,jzfs,jzsj,jzr,nyf,xjjer,rs) "
                  "values(?1,'A01','A01 大包',?1,?2,?3,?4,?4,?4,?5,?2,'收银员',?6,?4,4)");
    sqlite3_stmt* returned = prepare("insert into tdlsbr(fjh,xmmc,yfhdj,sl,je,sgdh,reallsh,bz,djsj) "
                                     "values(?1,?2,?3,1,?3,'',?4,'客人退单',?5)");
    sqlite3_stmt* member = prepare("insert into xhpzhhz(xhpzh,khkh,khmc,xhje,kzk,yhhje,yye,xye,jsr,rq,drq,kbz) "
                                   "values(?1,?2,'会员',?3,10,?3,100000000,100000000 - ?3,'收银员',?4,?5,'是')");
    Run("insert into fkb(khkh,khmc,kbz) values('K0001','会员','是')");
    sqlite3_stmt* item = prepare("insert into sfxmb(xmmc,dl,xl,sftc) values(?1,?2,?3,?4)");
    for (int i = 0; i < kItems; ++i) {
        text(item, 1, QStringLiteral("商品%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData());
        sqlite3_bind_text(item, 2, categories[i % 3], -1, SQLITE_STATIC);
        sqlite3_bind_text(item, 3, i % 2 ? "酒水" : "小吃", -1, SQLITE_STATIC);
        sqlite3_bind_text(item, 4, i % 6 == 0 ? "是" : "否", -1, SQLITE_STATIC);
        step(item);
    }
    sqlite3_stmt* salesperson = prepare("insert into fwydjb(ygxm,bmmc,tcbfb) values(?1,'营业部',?2)");
    for (int i = 0; i < 8; ++i) {
        sqlite3_bind_text(salesperson, 1, kSalesmen[i], -1, SQLITE_STATIC);
        sqlite3_bind_text(salesperson, 2, kPercents[i], -1, SQLITE_STATIC);
        step(salesperson);
    }
    for (sqlite3_stmt* s : {item, salesperson})
        sqlite3_finalize(s);
    const int bills = kLines / kLinesPerBill;
    const int billsPerDay = kLinesPerDay / kLinesPerBill;
    for (int b = 0; b < bills; ++b) {
        const QDate day = kFirstDay.addDays(b / billsPerDay);
        const QByteArray bill = QStringLiteral("XH%1").arg(b, 8, 10, QLatin1Char('0')).toUtf8();
        const QByteArray when = SettledAt(day);
        const QByteArray date = DayText(day);
        const QByteArray room = QStringLiteral("A%1").arg(b % 30 + 1, 2, 10, QLatin1Char('0')).toUtf8();
        const char* method = methods[b % 5];
        // Every seventh bill is a sign bill paid later: its lines carry the remark.
        const char* remark = b % 7 == 0 ? "签单转F--> 现金" : "";
        const char* salesman = kSalesmen[b % 8];
        qint64 total = 0;
        for (int l = 0; l < kLinesPerBill; ++l) {
            const int item = (b * 7 + l) % kItems;
            const QByteArray name = QStringLiteral("商品%1").arg(item, 2, 10, QLatin1Char('0')).toUtf8();
            // One bill in fifty gives its last line away.
            const bool givenAway = b % 50 == 0 && l == kLinesPerBill - 1;
            const qint64 price = Money::fromYuan(10 + item).raw();
            total += givenAway ? 0 : 2 * price;
            BindSettledLine(line, qint64(b) * kLinesPerBill + l + 1, bill, when, date, name, price);
            if (givenAway) {
                sqlite3_bind_int64(line, 7, 0);
            }
            sqlite3_bind_text(line, 8, method, -1, SQLITE_STATIC);
            sqlite3_bind_text(line, 9, categories[item % 3], -1, SQLITE_STATIC);
            sqlite3_bind_text(line, 10, item % 2 ? "酒水" : "小吃", -1, SQLITE_STATIC);
            sqlite3_bind_text(line, 11, remark, -1, SQLITE_STATIC);
            text(line, 12, room.constData());
            text(line, 13, (givenAway ? name + "(赠送)" : name).constData());
            sqlite3_bind_text(line, 14, salesman, -1, SQLITE_STATIC);
            step(line);
            if (b % 10 == 0 && l == 0) {
                text(returned, 1, room.constData());
                text(returned, 2, name.constData());
                sqlite3_bind_int64(returned, 3, price);
                text(returned, 4, bill.constData());
                text(returned, 5, date.constData());
                step(returned);
            }
        }
        InsertBillHead(head, bill, day, total, method);
        if (std::strcmp(method, "储值卡结帐") == 0) {
            text(member, 1, bill.constData());
            sqlite3_bind_text(member, 2, "K0001", -1, SQLITE_STATIC);
            sqlite3_bind_int64(member, 3, total);
            text(member, 4, when.constData());
            text(member, 5, date.constData());
            step(member);
        }
    }
    for (sqlite3_stmt* s : {line, head, returned, member})
        sqlite3_finalize(s);
    Run("COMMIT");
}

// The seeded history, seeded when no file of this version is cached beside the program.
QString HistoryFile()
{
    const QString file = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("reports_bench_history.v%1.db").arg(kSeedVersion));
    if (QFile::exists(file))
        return file;
    const QString partial = file + QStringLiteral(".part");
    QFile::remove(partial);
    std::fprintf(stderr, "seeding %d settled lines into %s...\n", kLines, qPrintable(file));
    QElapsedTimer t;
    t.start();
    dataModule().OpenDatabase(partial);
    SeedHistory();
    RebuildCommission(kFirstDay, kFirstDay.addDays(364), {});
    Run("PRAGMA wal_checkpoint(TRUNCATE)");
    dataModule().CloseDatabase();
    QFile::rename(partial, file);
    std::fprintf(stderr, "seeded in %.1f s\n", t.elapsed() / 1000.0);
    return file;
}

// One screen as the manager uses it: the window, the names of its date boxes and query button, what is
// chosen before the query, and the grid or chart that shows the answer.
struct Screen {
    const char* name;
    std::function<QWidget*()> make;
    const char* fromEdit = "Edit1";
    const char* toEdit = "Edit2";
    const char* button = "spSkinButton2";
    std::function<void(QWidget*)> choose = {};
    const char* grid = "DBGrid1";
    // A query that stores rows (the commission rebuild): pressed once before the timing, so that every
    // timed press replaces the rows of its own range; then this puts back the rows the other screens read.
    std::function<void()> restore = {};
};

template <typename W> std::function<QWidget*()> Make()
{
    return [] { return static_cast<QWidget*>(new W); };
}

template <typename T> T* Child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c) {
        std::fprintf(stderr, "%s: no %s\n", qPrintable(w->objectName()), name);
        std::exit(1);
    }
    return c;
}

const std::vector<Screen>& Screens()
{
    static const std::vector<Screen> screens {
        {"bill_query", Make<BillQueryWindow>()},
        // The lines of the grid's current bill, through the query screen's own button.
        {"bill_lines", Make<BillQueryWindow>(), "Edit1", "Edit2", "spSkinButton3",
            [](QWidget* w) { Child<QPushButton>(w, "spSkinButton2")->click(); }},
        {"daily_business", Make<DailyBusinessWindow>()},
        {"category_income", Make<CategoryIncomeWindow>()},
        {"payment_statistics", Make<PaymentStatisticsWindow>()},
        // "明细查询": the commission rows rebuilt from the lines of the range, and their list.
        {"commission_rebuild", Make<CommissionWindow>(), "Edit1", "Edit2", "spSkinButton2", {}, "DBGrid1",
            [] { RebuildCommission(kRanges[2].from, kRanges[2].to, {}); }},
        // The page "业务员提成汇总" over the rows of a rebuild of the year.
        {"commission_summary", Make<CommissionWindow>(), "Edit3", "Edit4", "spSkinButton3",
            [](QWidget* w) { Child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1); }, "DBGrid2"},
        {"item_sales", Make<ItemSalesWindow>()},
        {"room_item_summary", Make<RoomItemSummaryWindow>()},
        {"returns", Make<ReturnsQueryWindow>()},
        {"give_aways", Make<ReturnsQueryWindow>(), "Edit1", "Edit2", "spSkinButton2",
            [](QWidget* w) { Child<QComboBox>(w, "ComboBox1")->setCurrentIndex(1); }},
        {"sign_bills_owed", Make<SignBillQueryWindow>(), "Edit1", "Edit2", "spSkinButton4"},
        {"sign_bills_repaid", Make<SignBillQueryWindow>(), "Edit1", "Edit2", "spSkinButton4",
            [](QWidget* w) { Child<QRadioButton>(w, "rb2")->setChecked(true); }, "DBGrid2"},
        {"member_consumption", Make<MemberConsumptionWindow>()},
        {"sales_chart_by_day", Make<SalesChartWindow>(), "Edit1", "Edit2", "BitBtn3", {}, nullptr},
        {"sales_chart_by_month", Make<SalesChartWindow>(), "Edit1", "Edit2", "BitBtn3",
            [](QWidget* w) { Child<QRadioButton>(w, "RadioButton2")->setChecked(true); }, nullptr},
    };
    return screens;
}

// The window shown with the range in its boxes and its choices made; the query button to press.
struct Prepared {
    std::unique_ptr<QWidget> window;
    QPushButton* button;
    QTableView* grid;
};

Prepared Prepare(const Screen& s, const Range& r)
{
    Prepared p;
    p.window.reset(s.make());
    p.window->setAttribute(Qt::WA_DeleteOnClose, false);
    p.window->resize(1200, 700);
    p.window->show();
    Child<QLineEdit>(p.window.get(), s.fromEdit)->setText(QString::fromUtf8(DayText(r.from)));
    Child<QLineEdit>(p.window.get(), s.toEdit)->setText(QString::fromUtf8(DayText(r.to)));
    if (s.choose)
        s.choose(p.window.get());
    p.button = Child<QPushButton>(p.window.get(), s.button);
    p.grid = s.grid ? Child<QTableView>(p.window.get(), s.grid) : nullptr;
    QCoreApplication::processEvents();
    return p;
}

// Pressing the button, up to the grid filled and painted.
int Press(const Prepared& p)
{
    p.button->click();
    QCoreApplication::processEvents();
    return p.grid ? p.grid->model()->rowCount() : 0;
}

void RunScreen(benchmark::State& state, const Screen& s, const Range& r)
{
    const Prepared p = Prepare(s, r);
    int rows = 0;
    if (s.restore)
        Press(p);
    for (auto _ : state)
        rows = Press(p);
    state.counters["rows"] = rows;
    if (s.restore && &r != &kRanges[2])
        s.restore();
}

// The peak resident size of this process's own memory (VmHWM). getrusage's maxrss would not do: across the
// fork and exec that start a child it keeps the parent's peak.
long PeakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

struct SilentPrompts : PromptResponder {
    bool prompt(Kind, const QString&, const QString&) override { return true; }
    int modal(QDialog*) override { return QDialog::Rejected; }
};

// Child mode: the peak memory of this process after one year's query of one screen ("none": none).
int PeakOfYear(const char* screen)
{
    if (std::strcmp(screen, "none") != 0) {
        for (const Screen& s : Screens())
            if (std::strcmp(s.name, screen) == 0)
                Press(Prepare(s, kRanges[2]));
    }
    std::printf("%ld\n", PeakKilobytes());
    return 0;
}

void ReportPeaks()
{
    auto peak = [](const char* screen) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-of-year=%1").arg(screen)});
        child.waitForFinished(-1);
        return child.readAllStandardOutput().trimmed().toLong();
    };
    const long base = peak("none");
    std::printf("\nPeak memory of one year's query (VmHWM of a process of its own; the program and its open\n"
                "database alone: %.1f MB)\n",
        base / 1024.0);
    for (const Screen& s : Screens()) {
        const long kb = peak(s.name);
        std::printf("  %-22s %7.1f MB  (+%.1f MB)\n", s.name, kb / 1024.0, (kb - base) / 1024.0);
    }
}

// The offscreen platform's note on every window shown says nothing about the figures.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!text.contains(QLatin1String("propagateSizeHints")))
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QApplication app(argc, argv);
    BenchProgram program;
    SilentPrompts prompts;
    SetPromptResponder(&prompts);
    const QString file = HistoryFile();
    dataModule().OpenDatabase(file);
    // A schema step just applied leaves its rows in the journal, which every child would read again.
    Run("PRAGMA wal_checkpoint(TRUNCATE)");
    int rc = 0;
    const char* peakArg = "--peak-of-year=";
    if (argc > 1 && std::strncmp(argv[1], peakArg, std::strlen(peakArg)) == 0) {
        rc = PeakOfYear(argv[1] + std::strlen(peakArg));
    } else {
        bool peaks = true, timings = true;
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "--no-peaks") == 0)
                peaks = false;
            if (std::strcmp(argv[i], "--peaks-only") == 0)
                timings = false;
        }
        for (const Screen& s : Screens())
            for (const Range& r : kRanges)
                benchmark::RegisterBenchmark(
                    QStringLiteral("%1/%2").arg(QLatin1String(s.name), QLatin1String(r.name)).toStdString().c_str(),
                    [&s, &r](benchmark::State& st) { RunScreen(st, s, r); })
                    ->Unit(benchmark::kMillisecond)
                    ->Repetitions(3)
                    ->ReportAggregatesOnly()
                    ->MinTime(0.2);
        benchmark::Initialize(&argc, argv);
        if (timings)
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        if (peaks)
            ReportPeaks();
    }
    dataModule().CloseDatabase();
    SetPromptResponder(nullptr);
    return rc;
}
