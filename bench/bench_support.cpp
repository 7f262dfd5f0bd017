// What the benchmarks share.
#include "bench_support.h"

#include "core/data_module.h"
#include "core/settings.h"

#include <cstdio>
#include <cstdlib>

// Sets up a scratch environment for a benchmark run and puts seed rows on the very connection the
// program uses. The constructor sets the program folder first, then builds the settings from the
// ini path in it and publishes them by bare pointer; the destructor closes the database and
// withdraws that pointer while the settings and the folder still exist. The binding helpers work
// on statements that the caller prepares and finalizes.
BenchProgram::BenchProgram()
{
    SetProgramFolder(m_dir.path());
    m_settings = std::make_unique<ProgramSettings>(IniPathFor(m_dir.path()));
    SetAppSettings(m_settings.get());
}

BenchProgram::~BenchProgram()
{
    dataModule().CloseDatabase();
    SetAppSettings(nullptr);
}

QString BenchProgram::filePath(const QString& name) const
{
    return m_dir.filePath(name);
}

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

QByteArray DayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
}

QByteArray SettledAt(const QDate& day)
{
    return (day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 20:00:00")).toUtf8();
}

void BindSettledLine(sqlite3_stmt* line, qint64 iid, const QByteArray& bill, const QByteArray& when,
    const QByteArray& date, const QByteArray& item, qint64 price)
{
    sqlite3_bind_int64(line, 1, iid);
    sqlite3_bind_text(line, 2, bill.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(line, 3, when.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(line, 4, date.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(line, 5, item.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(line, 6, price);
    sqlite3_bind_int64(line, 7, 2 * price);
}

void InsertBillHead(sqlite3_stmt* head, const QByteArray& bill, const QDate& day, qint64 total, const char* method)
{
    sqlite3_bind_text(head, 1, bill.constData(), -1, SQLITE_TRANSIENT);
    // SettledAt and DayText return temporaries that die at the end of their statement, so
    // SQLITE_TRANSIENT makes SQLite copy the text before the step below reads it.
    sqlite3_bind_text(head, 2, SettledAt(day).constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(head, 3, DayText(day).constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(head, 4, total);
    sqlite3_bind_text(head, 5, method, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(head, 6, day.toString(QStringLiteral("yyyyMM")).toUtf8().constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(head);
    // Readies the statement for the next bill, since binding to one that was stepped but not reset
    // fails.
    sqlite3_reset(head);
}
