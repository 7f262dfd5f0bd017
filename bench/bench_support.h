// What the benchmarks share: the program set up in a scratch folder, statements run straight on SQLite,
// and the settled bills' headers of a seeded history.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

class ProgramSettings;

// The program's folder and settings in a scratch folder for the run; the database is closed at the end.
class BenchProgram {
public:
    BenchProgram();
    ~BenchProgram();
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;
    QString filePath(const QString& name) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ProgramSettings> m_settings;
};

sqlite3* Handle();
// A failing statement ends the run: the figures after it would mean nothing.
void Run(const char* sql);

// A seeded bill's day as stored, and the time in the evening it was settled at.
QByteArray DayText(const QDate& day);
QByteArray SettledAt(const QDate& day);

// Binds what every seeded settled line has first: ?1 iid, ?2 bill number, ?3 settling time, ?4 day, ?5 item,
// ?6 price and ?7 the amount of the two sold.
void BindSettledLine(sqlite3_stmt* line, qint64 iid, const QByteArray& bill, const QByteArray& when,
    const QByteArray& date, const QByteArray& item, qint64 price);

// Writes one settled bill's header through a statement taking ?1 bill number, ?2 settling time, ?3 day,
// ?4 total, ?5 payment method and ?6 month.
void InsertBillHead(sqlite3_stmt* head, const QByteArray& bill, const QDate& day, qint64 total, const char* method);
