// Benchmark: one checkout commit of a two-room, 30-line bill over a history of a million settled lines, beside
// the very statements that commit ran, replayed directly on SQLite, and beside a hand-written set-based floor
// of the same data change on SQLite with statements prepared once; then the room board's refresh over 200 rooms
// and 200 000 past bookings, its statements alone and with the tiles filled and painted. Each reports median,
// p90 and p99 per run; a summary with the ratios ends the run.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench_support.h"
#include "checkout/checkout_commit.h"
#include "checkout/checkout_warm_up.h"
#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/line_columns.h"
#include "core/money.h"
#include "core/settings.h"
#include "ledger/payment_methods.h"

#include "platform/password/password.h"

#include "frontdesk/room_board.h"
#include "frontdesk/room_ops.h"
#include "platform/widgets/thumbnail_view.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Seeds a scratch database once, measures the first commit of the process, records the statements
// of another one, and then hands over to the benchmark library. Timed objects add wall and CPU
// samples to two maps keyed by variant name, and Report and PrintSummary turn those into
// percentiles. A commit uses up the open bill, so BetweenBills builds a new one ahead of each
// variant. The order in main matters: the replay variant runs what RecordOneCommit stored, and the
// commit benchmark expects the two rooms of the catalogue, before the board's rooms are added.
constexpr int kHistoryLines = 1000000;
constexpr int kLinesPerBill = 20;
// More items than kLinesPerBill, so the 20 consecutive items of a seeded bill are all different.
constexpr int kItems = 30;

// Pads to two digits, so item 5 ends in 05. Catalogue, stock, history and open bill are joined by
// this text and must all take it from here.
QString ItemName(int i)
{
    return QStringLiteral("商品%1").arg(i, 2, 10, QLatin1Char('0'));
}

// The floor's statements name these three captions to split the total, so a changed caption must
// be changed there too.
QString Category(int i)
{
    static const QStringList cats = {QStringLiteral("吧台"), QStringLiteral("收银台"), QStringLiteral("其它")};
    return cats[i % 3];
}

void SeedCatalogue()
{
    // Item i costs 10 + i yuan. Even items carry the flag Sfcykc and every third one a Ygtc of 1
    // yuan, so of the 30 items 15 give stock rows and 10 give ygtcb rows.
    for (int i = 0; i < kItems; ++i) {
        Exec(QStringLiteral("insert into sfxmb(xmmc,dl,dw,yhhdj,Sfcykc,sfcyjf,Sfcyyf,Ygtc) "
                            "values(:xmmc,:dl,'份',:yhhdj,:Sfcykc,1,1,:Ygtc)"),
            {{QStringLiteral("xmmc"), ItemName(i)}, {QStringLiteral("dl"), Category(i)},
                {QStringLiteral("yhhdj"), QVariant::fromValue(Money::fromYuan(10 + i).raw())},
                {QStringLiteral("Sfcykc"), i % 2 == 0 ? 1 : 0},
                {QStringLiteral("Ygtc"), QVariant::fromValue(i % 3 == 0 ? Money::fromYuan(1).raw() : qint64(0))}});
        // A quantity this large, like the card balances below, is not used up by the hundreds of
        // commits of a run.
        Exec(QStringLiteral("insert into cpkcb(xmmc,dw,kcsl) values(:xmmc,'份',1000000000)"),
            {{QStringLiteral("xmmc"), ItemName(i)}});
    }
    Exec(QStringLiteral("insert into ftb(xh,fjh,fjmc,fjzt,fwy) "
                        "values(1,'A01','大包A01','空闲','小王'),(2,'B02','中包B02','空闲','小李')"));
    Exec(QStringLiteral("insert into fyklxb(klx,zk,jfl,sfymm,sfczk) values('金卡',8,5,0,1)"));
    Exec(QStringLiteral("insert into fkb(khkh,khmc,ye,kbz,klx,kdhzjf) values('8001','张三',:ye,'是','金卡',0)"),
        {{QStringLiteral("ye"), QVariant::fromValue(Money::fromYuan(1000000000).raw())}});
    // A card type that needs its password.
    Exec(QStringLiteral("insert into fyklxb(klx,zk,jfl,sfymm,sfczk) values('密码卡',8,5,1,1)"));
    Exec(QStringLiteral("insert into fkb(khkh,khmc,ye,kbz,klx,kdhzjf,mm) values('8002','李四',:ye,'是','密码卡',0,:mm)"),
        {{QStringLiteral("ye"), QVariant::fromValue(Money::fromYuan(1000000000).raw())},
            {QStringLiteral("mm"), HashPassword(QStringLiteral("123456"))}});
}

// A year of settled bills: headers, their lines, bill numbers, stock-out and commission rows.
void SeedHistory()
{
    // One transaction around all the rows; without it each insert would be a commit of its own.
    Run("BEGIN");
    sqlite3_stmt* line = nullptr;
    // Several parameters feed two columns: ?2 is both bill numbers, ?3 both times, ?5 both item
    // names and ?7 the amount before and after discount.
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
    sqlite3_prepare_v2(Handle(),
        "insert into x_xhckb(xmmc,dw,fjh,fjmc,sl,je,drq,reallsh) values(?1,'份','A01','大包A01',2,?2,?3,?4)", -1,
        &stock, nullptr);
    const QStringList methods = MethodCaptions(MethodList::Checkout);
    const QDate start(2025, 12, 1);
    const int bills = kHistoryLines / kLinesPerBill;
    for (int b = 0; b < bills; ++b) {
        // Spreads the 50,000 bills evenly over a year, about 137 a day: bill 136 gives 49640 /
        // 50000 = day 0, bill 137 gives 50005 / 50000 = day 1. The last bill falls on day 364,
        // 2026-11-30, so the history ends before the open bill's day, 2026-12-20.
        const QDate day = start.addDays(b * 365 / bills);
        // Day, operator 001, serial: built by concatenation, since "%1001" would read as the placeholder %10.
        const QByteArray bill = (QStringLiteral("XH") + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral("001")
            + QStringLiteral("%1").arg(b, 5, 10, QLatin1Char('0')))
                                    .toUtf8();
        const QByteArray when = SettledAt(day);
        const QByteArray date = DayText(day);
        const QByteArray method = methods[b % methods.size()].toUtf8();
        qint64 total = 0;
        for (int l = 0; l < kLinesPerBill; ++l) {
            // Shifts the item window by one per bill, wrapping at 30. Bill 0 has items 0 to 19 at
            // 10 to 29 yuan, two of each, for a total of 780 yuan.
            const int item = (b + l) % kItems;
            const QByteArray name = ItemName(item).toUtf8();
            const QByteArray cat = Category(item).toUtf8();
            const qint64 price = Money::fromYuan(10 + item).raw();
            total += 2 * price;
            BindSettledLine(line, qint64(b) * kLinesPerBill + l + 1, bill, when, date, name, price);
            sqlite3_bind_text(line, 8, method.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 9, cat.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(line);
            sqlite3_reset(line);
            // The same even items that SeedCatalogue flags with Sfcykc, so the stock rows agree
            // with the catalogue.
            if (item % 2 == 0) {
                sqlite3_bind_text(stock, 1, name.constData(), -1, SQLITE_TRANSIENT);
                // This column holds yuan as a floating-point number, unlike the raw money integers
                // of the bill lines; the floor divides by 10000.0 for the same column.
                sqlite3_bind_double(stock, 2, 2.0 * (10 + item));
                sqlite3_bind_text(stock, 3, date.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(stock, 4, bill.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(stock);
                sqlite3_reset(stock);
            }
        }
        // Comes after the lines because the total is summed while they are written.
        InsertBillHead(head, bill, day, total, method.constData());
        sqlite3_bind_text(number, 1, bill.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(number);
        sqlite3_reset(number);
    }
    for (sqlite3_stmt* s : {line, head, number, stock})
        sqlite3_finalize(s);
    Run("COMMIT");
    // Gives the query planner statistics on the full history, so the measured statements are
    // planned for tables of this size.
    Run("ANALYZE");
}

// Two rooms opened with 15 lines each (five items in both rooms, one return), chosen and copied for checkout.
void PrepareBill()
{
    Transaction t;
    // Without a where clause this opens every row of ftb, so the catalogue's two rooms have to be
    // the whole table at this point. It runs before the lines are added because they take their
    // zdlsh from the room's row.
    Exec(QStringLiteral("update ftb set fjzt='占用', zdlsh=case fjh when 'A01' then 'KTA' else 'KTB' end, "
                        "djsj='2026-12-20 19:00:00'"));
    // A negative quantity makes a return: the item name gets a suffix, mxlx becomes T instead of
    // X, and the amount turns negative. Item 0 with quantity -1 is a line of -10 yuan.
    auto add = [](const QString& room, int item, double quantity) {
        const Money price = Money::fromYuan(10 + item);
        Query q(QStringLiteral(
            "insert into ftxhmxlsb(fjh,fjmc,zdlsh,sgdh,reallsh,rs,djsj,djrq,czy,xmmc,sl,yfhdj,xsje,zkd,zkhje,"
            "fwy,dw,xmmcbz,zkdj,dl,bz,mxlx) select fjh,fjmc,zdlsh,'S1',zdlsh,4,'2026-12-20 19:05:00','2026-12-20',"
            "'前台',:xmmc,:sl,:yfhdj,:xsje,10,:xsje,fwy,'份',:xmmcbz,:yfhdj,:dl,'',:mxlx from ftb where fjh=:fjh"));
        q.bind(QStringLiteral("xmmc"), ItemName(item))
            .bind(QStringLiteral("sl"), quantity)
            .bind(QStringLiteral("yfhdj"), price)
            .bind(QStringLiteral("xsje"), price.times(quantity))
            .bind(QStringLiteral("xmmcbz"), quantity < 0 ? ItemName(item) + QStringLiteral("(退单)") : ItemName(item))
            .bind(QStringLiteral("mxlx"), quantity < 0 ? QStringLiteral("T") : QStringLiteral("X"))
            .bind(QStringLiteral("dl"), Category(item))
            .bind(QStringLiteral("fjh"), room)
            .exec();
    };
    // Items 0 to 13, two of each, come to 462 yuan; the return of item 0 takes off 10. Room B02
    // adds items 10 to 24 once each for 405, so the bill is 857 yuan before discount. Items 10 to
    // 13 stand in both rooms at the same price, which gives the merging of equal lines something
    // to do.
    for (int i = 0; i < 14; ++i)
        add(QStringLiteral("A01"), i, 2);
    add(QStringLiteral("A01"), 0, -1);
    for (int i = 10; i < 25; ++i)
        add(QStringLiteral("B02"), i, 1);
    // For both rooms, first the choice in zbjzfjb, then the copy of the open lines into ftjzmxlsb;
    // the floor reads its rooms and its lines from these two tables.
    for (const char* room : {"A01", "B02"}) {
        Exec(QStringLiteral("insert into zbjzfjb(fjh,fjmc) select fjh,fjmc from ftb where fjh=:fjh"),
            {{QStringLiteral("fjh"), room}});
        Exec(LineCopySql(QStringLiteral("ftjzmxlsb"), QStringLiteral("ftxhmxlsb"), QStringLiteral("fjh=:fjh")),
            {{QStringLiteral("fjh"), room}});
    }
    t.commit();
}

// Floor repeats the room, the card and the 5 yuan as constants in its SQL and bindings, so a
// change here has to be made there as well.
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

// The same bill paid with the card whose type needs its password, as typed at 确定.
CheckoutInput PasswordInput()
{
    // Starts from Input so that the two measured commits differ in the card and its password
    // alone.
    CheckoutInput in = Input();
    in.cardNo = QStringLiteral("8002");
    // Has to be the plain text that SeedCatalogue hashed for this card, or the checkout would not
    // match it.
    in.cardPassword = QStringLiteral("123456");
    return in;
}

// The SQL of one recorded commit in the order it ran, with the bound values written into the text
// so that it can be replayed without binding.
std::vector<std::string> g_statements;
bool g_tracing = false;

// Wall time per iteration of each benchmark, in milliseconds.
std::map<std::string, std::vector<double>> g_times;
// Filled by Timed and by the first commit in main. The lock time has no CPU samples, so its CPU
// column prints as 0.
std::map<std::string, std::vector<double>> g_cpu;

using Clocked = std::chrono::steady_clock;

// CPU time of this thread, in milliseconds: what the run costs apart from waiting for the disk.
double CpuMs()
{
    // Counts the calling thread alone, so the start and end of a measurement have to be read on
    // the same thread, and work done on another thread does not show.
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Takes the samples by value, so sorting leaves the recorded order as it was.
double Percentile(std::vector<double> v, double p)
{
    // Must come before the index is worked out: size() - 1 on an empty vector would wrap round to
    // a huge number.
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // Picks the nearest rank without interpolating. With 200 samples the median is int(99.5 + 0.5)
    // = index 100, p90 is int(179.1 + 0.5) = 179 and p99 is int(197.01 + 0.5) = 197, so two slower
    // runs lie above the p99.
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

void Record(benchmark::State& state, const char* name, double ms, bool iterationTime)
{
    // The library wants seconds. Variants measured beside the main one pass false, so that they do
    // not replace the time set for the iteration.
    if (iterationTime)
        state.SetIterationTime(ms / 1000.0);
    g_times[name].push_back(ms);
}

void Report(benchmark::State& state, const char* name)
{
    // The samples stay in g_times for the whole process, so repetitions of a benchmark would be
    // pooled here.
    const std::vector<double>& v = g_times[name];
    state.counters["median_ms"] = Percentile(v, 0.5);
    state.counters["p90_ms"] = Percentile(v, 0.9);
    state.counters["p99_ms"] = Percentile(v, 0.99);
}

// One timed iteration: wall time (the benchmark's time) and CPU time, both kept for the summary.
class Timed {
public:
    // The measurement starts with construction and ends with the scope. The name is kept as a bare
    // pointer, so it must outlive the object, as the string literals passed here do.
    Timed(benchmark::State& state, const char* name, bool iterationTime = true)
        : m_state(state), m_name(name), m_iterationTime(iterationTime), m_wall(Clocked::now()), m_cpu(CpuMs())
    {
    }
    ~Timed()
    {
        // The wall clock is read before anything is stored, so the growth of the sample vectors is
        // not part of the time.
        const double ms = std::chrono::duration<double, std::milli>(Clocked::now() - m_wall).count();
        g_cpu[m_name].push_back(CpuMs() - m_cpu);
        Record(m_state, m_name, ms, m_iterationTime);
    }

private:
    benchmark::State& m_state;
    const char* m_name;
    bool m_iterationTime;
    Clocked::time_point m_wall;
    double m_cpu;
};

// Between two bills the program is idle, and an idle program checkpoints: the same for every variant.
void BetweenBills()
{
    // The bill is prepared before the checkpoint so that its own writes are cleared away too and
    // do not fall to the variant measured next.
    PrepareBill();
    dataModule().connection.checkpoint();
}

int Trace(unsigned type, void*, void* stmt, void* text)
{
    if (!g_tracing || type != SQLITE_TRACE_STMT)
        return 0;
    const char* sql = static_cast<const char*>(text);
    // SQLite reports a statement inside a trigger as a comment starting with two dashes. Replaying
    // the outer statement fires the trigger again, so recording the inner one would add nothing
    // that runs.
    if (sql && sql[0] == '-' && sql[1] == '-')
        return 0; // a trigger's own statement
    // The expanded text is allocated by SQLite and must be released with sqlite3_free; it is null
    // when memory runs out.
    if (char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt))) {
        g_statements.emplace_back(expanded);
        sqlite3_free(expanded);
    }
    return 0;
}

// How long the write lock is held: from BEGIN IMMEDIATE starting to COMMIT finished, seen by SQLite's trace.
std::vector<double> g_lockHeld;
// Set when BEGIN IMMEDIATE starts, so any wait for the lock counts as part of the time held.
Clocked::time_point g_lockTaken;

int TraceLock(unsigned type, void*, void* stmt, void*)
{
    // The SQL is taken from the statement because the last argument is text for a STMT event but
    // points to a duration for a PROFILE event.
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
    if (type == SQLITE_TRACE_STMT) {
        if (sql && std::strncmp(sql, "BEGIN IMMEDIATE", 15) == 0)
            g_lockTaken = Clocked::now();
    } else if (type == SQLITE_TRACE_PROFILE) {
        // PROFILE arrives when a statement has finished, so the time includes what COMMIT does to
        // write the transaction out. A ROLLBACK ends the lock too and is counted alike.
        if (sql && (std::strcmp(sql, "COMMIT") == 0 || std::strcmp(sql, "ROLLBACK") == 0))
            g_lockHeld.push_back(std::chrono::duration<double, std::milli>(Clocked::now() - g_lockTaken).count());
    }
    return 0;
}

void RecordOneCommit()
{
    PrepareBill();
    // Installed after the bill is prepared, so the preparation is not recorded. A connection has
    // one trace callback at a time, which is why Trace and TraceLock are each taken off again
    // after use.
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

// The floor: the same rows written by hand-written set-based statements, prepared once, plain SQL arithmetic:
// the reads that decide the change, the writes, and the bill read back once for the receipt as the program does.
class Floor {
public:
    // Prepares the statements in the order run executes them. A parameter number means the same in
    // all of them, ?5 being the bill number throughout, so run can bind by number without knowing
    // the statement.
    Floor()
    {
        // The fold packs iid above the low 32 bits and rowid into them, so the minimum modulo
        // 4294967296 is the rowid of the line with the lowest iid: of iid 3, rowid 7 and iid 5,
        // rowid 2 it yields 7. This holds while rowids stay below 4294967296. That line takes the
        // group's sums and the others are marked ~ and deleted. Two sold and one returned of item
        // 0 become one line of quantity 1, and the 30 lines shrink to 25.
        const char* texts[] = {
            "BEGIN IMMEDIATE",
            // the reads that decide the change: total, rooms, bill number, card, its type and loss record, packages
            "select sum(xsje), count(*) as n from ftjzmxlsb",
            "select fjh from zbjzfjb order by iid",
            "select max(zdlsh) from zdlshb where zdlsh like 'XH261220001%'",
            "select * from fkb where khkh='8001'",
            "select * from fyklxb where klx='金卡'",
            "select * from gsb where khkh='8001'",
            "select * from tcxsb where zdlsh in (select zdlsh from ftjzmxlsb union select b.zdlsh from ftb b join "
            "zbjzfjb r "
            "on b.fjh=r.fjh)",
            "insert into tdlsbr(fjh,xmmc,yfhdj,sl,je,sgdh,reallsh,bz,djsj) select "
            "fjh,xmmcbz,yfhdj,-sl,round(-yfhdj*sl),sgdh,"
            "reallsh,bz,date(djsj) from ftjzmxlsb where mxlx='T' order by dl collate gbk, iid",
            // equal items folded with their groups derived once: the first line takes the sums, the rest go
            "update ftjzmxlsb set sl=case when ftjzmxlsb.rowid=g.r then g.s else sl end, "
            "xsje=case when ftjzmxlsb.rowid=g.r then g.x else xsje end, "
            "zkhje=case when ftjzmxlsb.rowid=g.r then g.z else zkhje end, "
            "hbbz=case when ftjzmxlsb.rowid=g.r then 'N' else '~' end "
            "from (select rowid as k, (min(iid * 4294967296 + rowid) over w) % 4294967296 as r, total(sl) over w as s, "
            "sum(xsje) over w as x, sum(zkhje) over w as z, count(*) over w as n from ftjzmxlsb "
            "window w as (partition by xmmc, yfhdj, mxlx='Z')) g where ftjzmxlsb.rowid=g.k and g.n>1",
            "delete from ftjzmxlsb where hbbz='~'",
            "update ftjzmxlsb set djrq=?1, fwy=(select fwy from ftb where fjh='A01'), jzr=?2, jzfs=?3, jzsj=?4, "
            "zkd=10, "
            "zkhje=xsje, zkdj=yfhdj, mxlx=case when mxlx='T' then 'R' else mxlx end, reallsh=?5, khkh='8001'",
            "insert into zdlshb(zdlsh) values(?5)",
            "update ftjzmxlsb as l set zkd=8, zkhje=round(xsje*8/10.0) where sl<>0 and (select Sfcyyf from sfxmb "
            "where xmmc=l.xmmc order by iid limit 1)",
            "select sum(zkhje), sum(case when dl='吧台' then zkhje end), sum(case when dl='收银台' then zkhje end), "
            "sum(case when dl='其它' then zkhje end), (select total(zkhje/10000.0*0.05) from ftjzmxlsb l where "
            "(select sfcyjf from sfxmb where xmmc=l.xmmc order by iid limit 1)) from ftjzmxlsb",
            "update fkb set ye=ye-?6 where khkh='8001' and ye>=?6 returning ye+?6",
            "insert into xfjfhzb(reallsh,khkh,bcjf,rq,czy) values(?5,'8001',?7,?1,?2)",
            "update fkb set kdhzjf=kdhzjf+?7 where khkh='8001'",
            "select rowid, * from ftjzmxlsb order by dl collate gbk, iid",
            nullptr, // the line copy, filled in below
            "insert into "
            "ftxhhzb(fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,yfhdj,xsje,zkd,zkhje,fwy,khkh,btje,cbje,qtje,lsxje,zjje,"
            "Sgsryhje,fpje,jzfs,jzsj,jzr,reallsh,nyf,yjjez) select "
            "'A01','大包A01',zdlsh,sgdh,rs,djsj,djrq,czy,yfhdj,?8,8,?6,"
            "fwy,'8001',?9,?10,?11,0,0,?12,0,?3,?4,?2,?5,'202612',0 from ftjzmxlsb order by dl collate gbk, iid limit "
            "1",
            "insert into ygtcb(ygxm,xmmc,sl,dwtcje,ztcje,rq,zdlsh,xmdj) select l.fwy,l.xmmcbz,l.sl,i.Ygtc/10000.0,"
            "round(i.Ygtc*l.sl),l.djrq,?5,l.yfhdj from ftjzmxlsb l join sfxmb i on i.iid=(select iid from sfxmb where "
            "xmmc=l.xmmc order by iid limit 1) where i.Ygtc>0 order by l.dl collate gbk, l.iid",
            "update cpkcb set kcsl=kcsl+g.o from (select l.xmmc as x, total(-l.sl) as o from ftjzmxlsb l join sfxmb i "
            "on "
            "i.iid=(select iid from sfxmb where xmmc=l.xmmc order by iid limit 1) where i.Sfcykc group by 1) g "
            "where cpkcb.xmmc=g.x",
            "insert into x_xhckb(xmmc,dw,fjh,fjmc,sl,je,drq,reallsh) select "
            "l.xmmc,l.dw,l.fjh,l.fjmc,l.sl,l.zkhje/10000.0,"
            "?1,?5 from ftjzmxlsb l join sfxmb i on i.iid=(select iid from sfxmb where xmmc=l.xmmc order by iid limit "
            "1) "
            "where i.Sfcykc order by l.dl collate gbk, l.iid",
            "insert into xhpzhhz(xhpzh,khkh,khmc,yhhje,xye,jsr,rq,yye,yhje,sfzh,drq,xhzt,djh,fd,xhje,kzk,kbz) values "
            "(?5,'8001','',?6,?13,?2,?4,?14,0,'  ',?1,'正常消费','S1','01',?8,8,'是')",
            "delete from ftxhmxlsb where fjh in (select fjh from zbjzfjb)",
            "delete from ftjzmxlsb",
            "update ftb set fjzt='空闲', sc=0, yjjez=0 where fjh in (select fjh from zbjzfjb)",
            "delete from zbjzfjb",
            "COMMIT",
        };
        // Kept in a named variable because the loop uses its c_str(). It takes the place of the
        // null entry, so the floor copies the same columns as the program's own copy statement.
        const std::string copy = LineCopySql(QStringLiteral("ftxhmxb"), QStringLiteral("ftjzmxlsb"), {}).toStdString();
        for (const char* t : texts) {
            sqlite3_stmt* s = nullptr;
            const char* sql = t ? t : copy.c_str();
            // The persistent flag tells SQLite that the statement will be kept for long and used
            // many times.
            if (sqlite3_prepare_v3(Handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "floor: %s: %s\n", sql, sqlite3_errmsg(Handle()));
                std::exit(1);
            }
            m_statements.push_back(s);
        }
    }
    ~Floor()
    {
        // The statements have to go before the connection is closed; Floor is a local of its
        // benchmark, so that happens well before BenchProgram ends.
        for (sqlite3_stmt* s : m_statements)
            sqlite3_finalize(s);
    }

    void run(int serial)
    {
        // The 999 where the program's numbers have operator 001 keeps these bills out of the
        // pattern XH261220001% by which the highest number is looked up. Serial 1 gives
        // XH261220999100001.
        const std::string bill = "XH261220999" + std::to_string(100000 + serial);
        sqlite3_int64 sums[4] = {};
        double points = 0;
        sqlite3_int64 balance = 0;
        for (sqlite3_stmt* s : m_statements) {
            // This is the highest parameter number, not how many are used: a statement with ?5
            // alone returns 5. Binding the unused numbers below it is allowed and has no effect.
            const int n = sqlite3_bind_parameter_count(s);
            auto text = [s](int i, const char* v) { sqlite3_bind_text(s, i, v, -1, SQLITE_STATIC); };
            // Binding waits until just before the statement runs, because sums, points and balance
            // come from earlier statements of the same pass.
            for (int i = 1; i <= n; ++i) {
                switch (i) {
                case 1:
                    text(i, "2026-12-20");
                    break;
                case 2:
                    text(i, "收银员");
                    break;
                case 3:
                    text(i, "储值卡结帐");
                    break;
                case 4:
                    text(i, "2026-12-20 21:05:09");
                    break;
                case 5:
                    sqlite3_bind_text(s, i, bill.c_str(), -1, SQLITE_TRANSIENT);
                    break;
                case 6:
                    // The discounted total less the 5 yuan: 857 yuan at 80 percent is 685.60, so
                    // 680.60 is paid.
                    sqlite3_bind_int64(s, i, sums[0] - Money::fromYuan(5).raw());
                    break;
                case 7:
                    sqlite3_bind_double(s, i, points);
                    break;
                case 8:
                    sqlite3_bind_int64(s, i, Money::fromYuan(580).raw());
                    break;
                case 9:
                case 10:
                case 11:
                    // Parameters 9, 10 and 11 take sums 1, 2 and 3, the totals of the three
                    // categories; sums[0] is the whole bill.
                    sqlite3_bind_int64(s, i, sums[i - 8]);
                    break;
                case 12:
                    sqlite3_bind_int64(s, i, Money::fromYuan(5).raw());
                    break;
                case 13:
                    sqlite3_bind_int64(s, i, balance - (sums[0] - Money::fromYuan(5).raw()));
                    break;
                case 14:
                    sqlite3_bind_int64(s, i, balance);
                    break;
                }
            }
            while (sqlite3_step(s) == SQLITE_ROW) {
                // Results are told apart by their column count. The rows read after the sums have
                // one column or the many of a bill line, so the sums stand for the rest of the
                // pass; a later statement with five columns would overwrite them.
                if (sqlite3_column_count(s) == 5) { // the sums
                    for (int c = 0; c < 4; ++c)
                        sums[c] = sqlite3_column_int64(s, c);
                    points = sqlite3_column_double(s, 4);
                } else if (sqlite3_column_count(s) == 1) { // the balance before
                    // The room and bill number queries also have one column, but they run earlier,
                    // so the value left is the one the card update returns. RETURNING sees the
                    // reduced balance, hence its ye+?6 to get back the amount before payment.
                    balance = sqlite3_column_int64(s, 0);
                } else {
                    for (int c = 0; c < sqlite3_column_count(s); ++c)
                        sqlite3_column_value(s, c); // the receipt's copy
                }
            }
            // Without the reset, the bindings of the next pass would be refused.
            sqlite3_reset(s);
        }
    }

private:
    std::vector<sqlite3_stmt*> m_statements;
};

// The three side by side, one bill each in turn, so that whatever else the machine does meets all three alike.
// The benchmark's own time is the program's commit; the counters give every variant's median, p90 and p99.
void BM_CommitReplayFloor(benchmark::State& state)
{
    // Built outside the loop, so preparing its statements is not part of any sample.
    Floor floor;
    int serial = 0;
    for (auto _ : state) {
        BetweenBills();
        CheckoutResult r;
        {
            // The inner scope ends the measurement right after the commit; the result is declared
            // outside so that it can be checked untimed.
            Timed t(state, "commit");
            r = CommitCheckout(Input());
        }
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.message));
            break;
        }
        // The whole 确定 click with the password card, and how long its write lock is held.
        BetweenBills();
        // Lock tracing is on for this variant alone, so its small cost falls on the password click
        // and not on the plain commit.
        sqlite3_trace_v2(Handle(), SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, TraceLock, nullptr);
        {
            Timed t(state, "password_click", false);
            r = CommitCheckout(PasswordInput());
        }
        sqlite3_trace_v2(Handle(), 0, nullptr, nullptr);
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.message));
            break;
        }
        // Takes the last lock of the click if there were several, and 0 if none was seen. The list
        // is then emptied so that the next iteration does not pick up an old value.
        g_times["password_lock_held"].push_back(g_lockHeld.empty() ? 0.0 : g_lockHeld.back());
        g_lockHeld.clear();
        BetweenBills();
        {
            Timed t(state, "replay", false);
            for (const std::string& sql : g_statements) {
                sqlite3_stmt* s = nullptr;
                // Every recorded statement is prepared anew inside the timed scope, so the replay
                // includes parsing and planning, which the floor has paid beforehand.
                if (sqlite3_prepare_v2(Handle(), sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
                    state.SkipWithError(sqlite3_errmsg(Handle()));
                    break;
                }
                while (sqlite3_step(s) == SQLITE_ROW) { }
                sqlite3_finalize(s);
            }
        }
        BetweenBills();
        {
            Timed t(state, "floor", false);
            // A new serial for each run gives each floor bill its own number.
            floor.run(++serial);
        }
    }
    // All variants share one state, so the counters carry the variant's name, unlike the plain
    // names that Report sets.
    for (const char* name : {"commit", "password_click", "password_lock_held", "replay", "floor"}) {
        const std::vector<double>& v = g_times[name];
        state.counters[std::string(name) + "_median_ms"] = Percentile(v, 0.5);
        state.counters[std::string(name) + "_p90_ms"] = Percentile(v, 0.9);
        state.counters[std::string(name) + "_p99_ms"] = Percentile(v, 0.99);
    }
    state.counters["statements"] = double(g_statements.size());
}

constexpr int kBoardRooms = 200;
constexpr int kPastBookings = 200000;

// Seeds once, whichever board benchmark runs first.
void SeedBoard()
{
    // The board benchmarks share one database, and seeding twice would double the rooms and
    // bookings.
    static bool seeded = false;
    if (seeded)
        return;
    seeded = true;
    Run("BEGIN");
    sqlite3_stmt* room = nullptr;
    sqlite3_prepare_v2(
        Handle(), "insert into ftb(xh,fjh,fjmc,fjzt,ftlx) values(?1,?2,?2,?3,'大包')", -1, &room, nullptr);
    // Two fewer, since the catalogue's A01 and B02 are already in ftb; together they make the 200
    // that the benchmarks check for.
    for (int i = 0; i < kBoardRooms - 2; ++i) {
        // Numbers run from R100 to R297. The taken state is tested first: room 16 fits both
        // conditions (16 % 3 = 1, 16 % 7 = 2) and counts as taken, while room 2 is booked and room
        // 0 free.
        const std::string no = "R" + std::to_string(100 + i);
        // an evening's mix: a third taken, some booked, the rest free
        const char* roomState = i % 3 == 1 ? "占用" : i % 7 == 2 ? "预订" : "空闲";
        sqlite3_bind_int(room, 1, 3 + i);
        sqlite3_bind_text(room, 2, no.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(room, 3, roomState, -1, SQLITE_STATIC);
        sqlite3_step(room);
        sqlite3_reset(room);
    }
    sqlite3_finalize(room);
    sqlite3_stmt* booking = nullptr;
    sqlite3_prepare_v2(Handle(), "insert into ftydb(fjh,fjmc,rs,drq,sj,czy) values(?1,?1,4,?2,'20:00:00','前台')", -1,
        &booking, nullptr);
    const QDate today = Clock::today();
    for (int i = 0; i < kPastBookings + 10; ++i) { // and ten for today
        const std::string no = "R" + std::to_string(100 + i % (kBoardRooms - 2));
        // Past bookings go from yesterday (i = 0) back to 365 days ago (i = 364) and start over.
        // The last ten get offset 0, which is today, and fall on ten different rooms, R120 to
        // R129.
        const std::string day
            = today.addDays(i < kPastBookings ? -1 - i % 365 : 0).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        sqlite3_bind_text(booking, 1, no.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(booking, 2, day.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(booking);
        sqlite3_reset(booking);
    }
    sqlite3_finalize(booking);
    Run("COMMIT");
    // The statistics taken after SeedHistory predate these rows, so this table is analysed again.
    Run("ANALYZE ftydb");
}

// The board's refresh without its tiles: the booking pass, then the rooms it shows.
void BM_BoardRefresh(benchmark::State& state)
{
    SeedBoard();
    for (auto _ : state) {
        // Declared before the query, so it is destroyed after it and the time includes the query's
        // cleanup.
        Timed t(state, "board");
        RunBookingPass();
        Query q(QStringLiteral("select * from ftb order by iid"));
        q.exec();
        int rooms = 0;
        while (q.next()) {
            q.str(QStringLiteral("fjzt"));
            q.str(QStringLiteral("fjh"));
            q.str(QStringLiteral("ftlx"));
            ++rooms;
        }
        // A wrong row count means the board was not seeded as expected, and its times would not be
        // comparable.
        if (rooms != kBoardRooms)
            state.SkipWithError("rooms missing");
    }
    Report(state, "board");
}

// The board's refresh as the front desk sees it: the booking pass, the tiles filled, and the board painted whole
// (sized so that every tile shows) into an image of its size, as the screen's backing store would be.
void BM_BoardRefreshPainted(benchmark::State& state)
{
    SeedBoard();
    const QDir pictures(BENCH_RESOURCES "/pic");
    // The folder name is appended without a separator, so ProgramFolder() has to end in one. The
    // pictures are copied before the window is made, so that they are there when it first needs
    // them.
    QDir().mkpath(ProgramFolder() + QStringLiteral("pic"));
    for (const QString& f : pictures.entryList(QDir::Files))
        QFile::copy(pictures.filePath(f), ProgramFolder() + QStringLiteral("pic/") + f);
    RoomBoardWindow board;
    // Lets the window be shown and laid out as a visible one without appearing on a screen.
    board.setAttribute(Qt::WA_DontShowOnScreen);
    board.resize(1920, 1600);
    board.show();
    QImage image(board.size(), QImage::Format_ARGB32_Premultiplied);
    // An untimed first round fills the tiles for the check below and keeps one-time loading and
    // layout work out of the samples.
    board.refresh();
    board.render(&image);
    auto* tiles = board.findChild<ThumbnailView*>(QStringLiteral("tiles"));
    // Views skip items outside the viewport, so the last tile has to lie fully inside it for the
    // whole board to be painted. The null test comes first because the other conditions use the
    // pointer.
    if (!tiles || tiles->tileCount() != kBoardRooms
        || !tiles->viewport()->rect().contains(tiles->visualRect(tiles->model()->index(kBoardRooms - 1, 0)))) {
        state.SkipWithError("not every tile shows");
        return;
    }
    for (auto _ : state) {
        {
            Timed t(state, "board_painted");
            board.refresh();
            board.render(&image);
        }
    }
    Report(state, "board_painted");
}

// The booking pass's statement as it was, comparing date(drq): every past booking is read.
void BM_BoardBookingsByDateFunction(benchmark::State& state)
{
    // Reads the bookings seeded by the board benchmarks, so it is registered after them. The
    // statement is prepared once, leaving the scan as what is timed.
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(Handle(), "select fjh,sj from ftydb where date(drq)= ?1", -1, &s, nullptr);
    const std::string today = dates::toDb(Clock::today()).toStdString();
    for (auto _ : state) {
        Timed t(state, "bookings_by_date_function");
        sqlite3_bind_text(s, 1, today.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW) { }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    Report(state, "bookings_by_date_function");
}

void PrintSummary()
{
    std::printf("\n%-28s %10s %10s %10s %12s\n", "wall time per run (ms)", "median", "p90", "p99", "CPU median");
    for (const char* name : {"first_commit", "commit", "password_click", "password_lock_held", "replay", "floor", "board",
             "board_painted", "bookings_by_date_function"}) {
        // A name without samples, as when a filter left its benchmark out, gets an empty vector
        // here and prints zeros.
        const std::vector<double>& v = g_times[name];
        std::printf("%-28s %10.3f %10.3f %10.3f %12.3f\n", name, Percentile(v, 0.5), Percentile(v, 0.9),
            Percentile(v, 0.99), Percentile(g_cpu[name], 0.5));
    }
    // Divides one variant's percentile by the other's rather than taking percentiles of per-run
    // ratios. An absent base gives 0 instead of a division by zero.
    auto ratio = [](const char* a, const char* b, double p) {
        const double d = Percentile(g_times[b], p);
        return d > 0 ? Percentile(g_times[a], p) / d : 0.0;
    };
    std::printf("commit / floor:  median %.2f  p90 %.2f  p99 %.2f\n", ratio("commit", "floor", 0.5),
        ratio("commit", "floor", 0.9), ratio("commit", "floor", 0.99));
    std::printf("commit / replay: median %.2f  p90 %.2f  p99 %.2f\n", ratio("commit", "replay", 0.5),
        ratio("commit", "replay", 0.9), ratio("commit", "replay", 0.99));
    const double floorCpu = Percentile(g_cpu["floor"], 0.5);
    std::printf("commit / floor, CPU median: %.2f\n", floorCpu > 0 ? Percentile(g_cpu["commit"], 0.5) / floorCpu : 0.0);
    const double median = Percentile(g_times["commit"], 0.5);
    // The first commit has a single sample, so any percentile of it is that sample.
    std::printf("first commit / commit median: %.2f\n", median > 0 ? Percentile(g_times["first_commit"], 0.5) / median : 0.0);
    std::printf("one commit ran %zu statements\n", g_statements.size());
}

} // namespace

// With manual time the library reports what Timed sets, so preparing the bill between runs is left
// out. The fixed iteration count spares it trial runs, which would add samples to g_times.
BENCHMARK(BM_CommitReplayFloor)->Unit(benchmark::kMillisecond)->Iterations(200)->UseManualTime();
BENCHMARK(BM_BoardRefresh)->Unit(benchmark::kMillisecond)->Iterations(200)->UseManualTime();
BENCHMARK(BM_BoardRefreshPainted)->Unit(benchmark::kMillisecond)->Iterations(200)->UseManualTime();
BENCHMARK(BM_BoardBookingsByDateFunction)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

int main(int argc, char** argv)
{
    // The board is painted off screen unless a platform is named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Has to precede opening the database, as it sets the program folder and the settings. Being
    // declared after the application, it is also destroyed before it.
    BenchProgram program;
    dataModule().OpenDatabase(DatabasePath());
    // The floor binds the same cashier name, so both variants write the same text.
    CurLoginUser = QStringLiteral("收银员");
    CurUserId = QStringLiteral("001");
    StockOnCheckout = true;

    // Progress goes to stderr and leaves stdout to the results.
    std::fprintf(stderr, "seeding %d settled lines...\n", kHistoryLines);
    SeedCatalogue();
    SeedHistory();
    // The first commit of the process, after the warm-up the idle program runs once it has started.
    WarmUpCheckout();
    BetweenBills();
    {
        // Measured by hand because Timed needs a benchmark state, which does not exist outside a
        // benchmark.
        const Clocked::time_point start = Clocked::now();
        const double cpu = CpuMs();
        const CheckoutResult first = CommitCheckout(Input());
        g_cpu["first_commit"].push_back(CpuMs() - cpu);
        g_times["first_commit"].push_back(std::chrono::duration<double, std::milli>(Clocked::now() - start).count());
        if (!first.ok) {
            std::fprintf(stderr, "first checkout failed: %s\n", qPrintable(first.message));
            return 1;
        }
    }
    // Must run before the benchmarks, since the replay works through the list it fills.
    RecordOneCommit();
    std::fprintf(stderr, "one commit ran %zu statements\n", g_statements.size());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Comes last because it reads the samples that all the benchmarks have left in g_times and
    // g_cpu.
    PrintSummary();
    return 0;
}
