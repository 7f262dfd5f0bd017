// The database connection, its statements and transactions.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "core/money.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
class QTimer;

Q_DECLARE_LOGGING_CATEGORY(lcCore)

// Every database failure: carries the driver's text, and the operation it broke (the name of the
// innermost named transaction open when it was raised; empty outside one).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text);
    DbError(const QString& text, QString operation);
    const QString& text() const { return m_text; }
    const QString& operation() const { return m_operation; }
    // "operation: text" for a log line, or the text alone.
    QString context() const;
    // The cause in the operator's words (disk full, read-only file, database locked …): the one the
    // code gave, else the one SQLite's own message names; empty when it is not known.
    QString cause() const;
    DbError& withCause(QString cause);
    // What a box shows where no fixed text applies: the cause when known, else the text.
    QString userText() const;
    // Set by the layer that logged the failure, so that nobody above logs it again.
    bool logged() const { return m_logged; }
    void markLogged() { m_logged = true; }

private:
    QString m_text;
    QString m_operation;
    QString m_cause;
    bool m_logged = false;
};

// The cause of an SQLite result code in the operator's words; empty for a code without one.
QString DatabaseCause(int sqliteCode);
// The same, found in SQLite's own message of a failure (the text the driver passes on).
QString DatabaseCauseOf(const QString& driverText);

// The cause of a failed operation for the line below the screen's fixed text: a DbError's cause, empty
// for another exception or a cause not known. The driver's text (another exception's own) goes to the log
// under the caller's category, after the operation's name, unless a lower layer logged it already.
QString FailureCause(std::exception_ptr failure, QMessageLogger::CategoryFunction category, const char* operation);
// The fixed text, with "原因：<cause>" on a line of its own when the cause is known.
QString WithCause(const QString& fixed, const QString& cause);
// What the operator reads of a failed operation: its fixed text and its cause, the failure logged.
QString FailureText(
    const QString& fixed, std::exception_ptr failure, QMessageLogger::CategoryFunction category, const char* operation);

// The one connection of the program (`adoacccon`).
class Connection {
public:
    Connection();
    ~Connection(); // closes
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file; throws DbError when it cannot be opened.
    void open(const QString& path);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }
    QSqlDatabase& database() { return m_db; }
    sqlite3* handle() const;

    // Nested scopes: only the outermost commit writes; a rollback anywhere undoes the whole.
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    bool inTransaction() const { return m_depth > 0; }

    // Runs one statement without parameters.
    void execute(const QString& sql);

    // Copies the journal back into the database file as far as no reader needs it, never waiting for one.
    // Runs by itself when no commit came for a moment, and when the connection closes, so that a
    // checkout's commit seldom carries it.
    void checkpoint();

    // Prepared statements kept per SQL text, so a statement run again is not prepared again.
    // A statement is lent to one Query at a time; a second live Query of the same text prepares its own.
    // What a statement's uses find out about it stays with it: its parameters' names and its result's columns.
    struct Statement {
        QSqlQuery query; // empty while lent
        QStringList parameters; // its :names, made once, cleared before the next use
        QHash<QString, int> fields; // result columns by the names asked for
        std::vector<std::pair<QString, int>> sortedNames; // the result's column names in key order, with positions
        bool lent = false;
    };
    struct Lent {
        QSqlQuery query;
        QStringList parameters;
        Statement* kept = nullptr; // the cache's entry it came from (or goes to), valid while the generation is
    };
    // Statements are looked up by their length and their two ends, not by the whole text: statements of one
    // program differ there almost always, and a match is still confirmed by comparing the texts.
    struct StatementTextHash {
        size_t operator()(const QString& sql) const noexcept;
    };
    Lent takeStatement(const QString& sql);
    void returnStatement(Lent&& s, quint64 generation);
    // A lent statement that will not come back (handed over for scrolling): its entry is dropped.
    void forgetStatement(const QString& sql, quint64 generation);
    quint64 generation() const { return m_generation; }
    int cachedStatements() const { return int(m_statements.size()); }

    // Whether the statement journals of multi-row writes stay in memory (a few MiB each) rather than in a
    // temporary file; set before the first database opens. False when SQLite was started before that.
    static bool statementJournalsInMemory();

    // Every row of a statement without parameters, column name → value, read straight from SQLite: for
    // a whole table copied out at once (a bill's lines for its receipt). Values as the driver gives them.
    QList<QVariantMap> rowsOf(const QString& sql);

private:
    QString m_name;
    QString m_path;
    QSqlDatabase m_db;
    int m_depth = 0;
    bool m_rollbackOnly = false;
    std::unique_ptr<QTimer> m_idleCheckpoint;
    std::unordered_map<QString, Statement, StatementTextHash> m_statements; // prepared statements by SQL text
    struct RawStatement;
    std::unordered_map<QString, std::unique_ptr<RawStatement>, StatementTextHash> m_rawStatements;
    quint64 m_generation = 0; // counts openings, so a statement of a closed database never comes back
};

// Rolls back unless committed, so an exception never leaves a half-written change. A named guard
// ("checkout") gives its name to every DbError raised while it is open.
class Transaction {
public:
    explicit Transaction(Connection& c, QString operation = {});
    explicit Transaction(QString operation = {}); // on dataModule's connection
    ~Transaction();
    void commit();
    const QString& operation() const { return m_operation; }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& m_conn;
    QString m_operation;
    bool m_done = false;
};

// Statement texts assembled from the program's own parts (table names, fixed conditions), kept per variant so
// that a text is assembled once rather than on every run, and the statement cache finds it again. Never for
// typed text, which is always bound. Bounded: past a few dozen variants it starts afresh.
class StatementTexts {
public:
    template <class Make> QString of(const QString& key, Make&& make)
    {
        const auto it = m_texts.constFind(key);
        if (it != m_texts.constEnd())
            return *it;
        if (m_texts.size() >= kMaxVariants)
            m_texts.clear();
        return *m_texts.insert(key, make());
    }

private:
    static constexpr qsizetype kMaxVariants = 64;
    QHash<QString, QString> m_texts;
};

// A Yes/No value as stored: 1, "true", "是", "Y" or any other non-zero number.
bool FlagOf(const QVariant& v);

// A short-lived statement with named parameters (:name), read by field name.
class Query {
public:
    explicit Query(const QString& sql); // on dataModule's connection
    Query(Connection& c, const QString& sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Results that can be scrolled back (a grid's model needs them); call before exec().
    // Such a statement is handed over with raw() and never goes back to the connection's cache.
    Query& scrollable();

    Query& bind(const QString& name, const QString& v);
    Query& bind(const QString& name, const char* v) { return bind(name, QString::fromUtf8(v)); }
    Query& bind(const QString& name, int v);
    Query& bind(const QString& name, qint64 v);
    Query& bind(const QString& name, double v);
    Query& bind(const QString& name, bool v);
    Query& bind(const QString& name, Money v);
    Query& bind(const QString& name, const QDate& v); // stored as "yyyy-MM-dd"
    Query& bind(const QString& name, const QDateTime& v); // stored as "yyyy-MM-dd HH:mm:ss"
    Query& bindNull(const QString& name);
    Query& bindVariant(const QString& name, const QVariant& v); // dates converted as above

    // Runs the statement; throws DbError.
    Query& exec();
    bool next();
    // Runs and moves to the first row; false when there is none.
    bool first();

    QVariant value(const QString& field) const;
    QVariant value(int column) const { return m_q.value(column); }
    bool isNull(const QString& field) const;
    QString str(const QString& field) const; // null reads as ""
    int toInt(const QString& field) const; // null reads as 0
    qint64 toInt64(const QString& field) const;
    double dbl(const QString& field) const;
    Money money(const QString& field) const;
    bool flag(const QString& field) const;
    QDate date(const QString& field) const;
    QDateTime dateTime(const QString& field) const;

    // The current row as column name (as the statement names it) → value.
    QVariantMap row() const;

    int rowsAffected() const;
    qint64 lastInsertId() const;
    // The statement itself; once taken it stays with the caller and is not reused.
    QSqlQuery& raw();

private:
    // The statement's own ":name" for a name given with or without its colon, made once per statement.
    QString placeholder(const QString& name) const;
    int index(const QString& field) const;
    const QSqlRecord& record() const;
    // Where the result's columns are kept: with the cached statement, so that a later use finds them known.
    QHash<QString, int>& fields() const;
    std::vector<std::pair<QString, int>>& sortedNames() const;
    Connection* m_conn;
    quint64 m_generation;
    QString m_sql;
    QSqlQuery m_q;
    QStringList m_parameters;
    Connection::Statement* m_kept = nullptr;
    bool m_keep = true; // goes back to the connection's cache when done
    mutable std::unique_ptr<QSqlRecord> m_record;
    // Field positions of a result whose statement is not kept, looked up once per field.
    mutable QHash<QString, int> m_fields;
    mutable std::vector<std::pair<QString, int>> m_sortedNames; // for row(): names in key order, with positions
};

// One statement run to completion: Exec("delete from x where a=:a", {{"a", 1}}).
int Exec(const QString& sql, const QVariantMap& params = {});
// First column of the first row, or a null value.
QVariant Scalar(const QString& sql, const QVariantMap& params = {});
// SQLite's sum() of whole numbers (money counts) left the 64-bit range: "integer overflow".
bool IsSumOverflow(const DbError& e);
// Runs a statement of sums; false when one of them left the 64-bit range. Other failures throw.
bool SumsFit(const QString& sql, const QVariantMap& params = {});
