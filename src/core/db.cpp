// Connection, statements and transactions over Qt's SQLite driver.
#include "core/db.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QTimer>

#include "core/data_module.h"
#include "core/dates.h"

#include <sqlite3.h>

#include <algorithm>

// Runs SQL through Qt's SQLite driver and turns failures into DbError, which can name both the
// operation that broke and its cause. A Query borrows a prepared statement from its Connection's
// cache, binds values, steps through rows and gives the statement back when it is destroyed.
// Transaction scopes nest by a depth counter, so one outermost BEGIN and COMMIT or ROLLBACK covers
// them all. A generation number changes whenever the database opens or closes, and tells a late
// Query that its cache entry is gone. Outside the cache of Query, rowsOf keeps its own statements
// on the raw SQLite handle.
Q_LOGGING_CATEGORY(lcCore, "karvex.core")

namespace {
QAtomicInt g_connectionCounter;
constexpr int kIdleCheckpointMs = 2000;

// Names of the named transactions open on this thread, innermost last.
thread_local QStringList t_operations;

// The database's own text is preferred because DatabaseCauseOf later looks for SQLite's messages
// in it; Qt's combined text and the fixed words are fallbacks.
QString errorText(const QSqlError& e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    return t.isEmpty() ? QStringLiteral("unknown database error") : t;
}
} // namespace

// The operation is copied at construction. Unwinding then destroys the Transaction and drops its
// name from the list, but the error still carries it.
DbError::DbError(const QString& text) : DbError(text, t_operations.isEmpty() ? QString() : t_operations.constLast()) { }

DbError::DbError(const QString& text, QString operation)
    : std::runtime_error(text.toStdString()), m_text(text), m_operation(std::move(operation))
{
}

QString DbError::context() const
{
    return m_operation.isEmpty() ? m_text : m_operation + QStringLiteral(": ") + m_text;
}

QString DbError::cause() const
{
    // A cause set through withCause wins; otherwise it is derived from the message on each call
    // and not stored.
    return m_cause.isEmpty() ? DatabaseCauseOf(m_text) : m_cause;
}

DbError& DbError::withCause(QString cause)
{
    m_cause = std::move(cause);
    return *this;
}

QString DbError::userText() const
{
    const QString c = cause();
    return c.isEmpty() ? m_text : QStringLiteral("数据库操作失败：") + c;
}

namespace {
struct KnownCause {
    int code;
    const char* text;
};
// Checked in this order: the first whose SQLite message appears names the cause.
const KnownCause kKnownCauses[] = {
    {SQLITE_FULL, "磁盘空间已满"},
    {SQLITE_READONLY, "数据库文件是只读的，不能写入"},
    {SQLITE_BUSY, "数据库正被其他程序锁定，请稍后再试"},
    {SQLITE_LOCKED, "数据库正被其他程序锁定，请稍后再试"},
    {SQLITE_PERM, "没有访问数据库文件的权限"},
    {SQLITE_IOERR, "读写磁盘出错"},
    {SQLITE_CANTOPEN, "无法打开数据库文件"},
    {SQLITE_CORRUPT, "数据库文件已损坏"},
    {SQLITE_NOTADB, "不是数据库文件"},
};
} // namespace

QString DatabaseCause(int sqliteCode)
{
    // Extended result codes keep the primary code in their low byte. SQLITE_IOERR_READ is 266, and
    // 266 & 0xff is 10, which is SQLITE_IOERR.
    const int primary = sqliteCode & 0xff;
    for (const KnownCause& k : kKnownCauses)
        if (k.code == primary)
            return QString::fromUtf8(k.text);
    return {};
}

QString DatabaseCauseOf(const QString& driverText)
{
    // The driver passes SQLite's own message on; SQLite words each result code one fixed way.
    for (const KnownCause& k : kKnownCauses)
        if (driverText.contains(QLatin1String(sqlite3_errstr(k.code)), Qt::CaseInsensitive))
            return QString::fromUtf8(k.text);
    return {};
}

// Rethrows the stored exception to sort it by type, so the pointer must not be null. Every
// exception ends here: it is logged where needed and reduced to a cause or an empty string.
QString FailureCause(std::exception_ptr failure, QMessageLogger::CategoryFunction category, const char* operation)
{
    const QString what = QString::fromUtf8(operation) + QLatin1Char(':');
    try {
        std::rethrow_exception(failure);
    } catch (const DbError& e) {
        // An error from the same operation is logged by its text alone, so the name is not printed
        // twice: "checkout: text". One raised in an inner operation keeps its own name as well:
        // "checkout: stock: text".
        if (!e.logged())
            qCWarning(category).noquote() << what << (e.operation() == QLatin1String(operation) ? e.text() : e.context());
        return e.cause();
    } catch (const std::exception& e) {
        qCWarning(category).noquote() << what << e.what();
    } catch (...) {
        qCWarning(category).noquote() << what << "unknown failure";
    }
    return {};
}

QString WithCause(const QString& fixed, const QString& cause)
{
    return cause.isEmpty() ? fixed : fixed + QStringLiteral("\n原因：") + cause;
}

QString FailureText(
    const QString& fixed, std::exception_ptr failure, QMessageLogger::CategoryFunction category, const char* operation)
{
    return WithCause(fixed, FailureCause(failure, category, operation));
}

// The counter gives each object its own name in Qt's connection registry, where adding a second
// connection under a used name would replace the first. The name stays the same when the object is
// reopened.
Connection::Connection() : m_name(QStringLiteral("karvex-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1))) { }

// A statement prepared on the raw handle, with its column names in key order for building rows.
struct Connection::RawStatement {
    sqlite3_stmt* stmt = nullptr;
    std::vector<std::pair<QString, int>> sortedNames;
    // Finalizing a null statement does nothing, so an object whose prepare failed can be destroyed
    // too.
    ~RawStatement() { sqlite3_finalize(stmt); }
};

Connection::~Connection()
{
    close();
}

// Prepares a text on its first use and keeps it, with its sorted column names, until close().
// These statements are never lent out: each call steps the statement to its end and resets it
// before returning the rows.
QList<QVariantMap> Connection::rowsOf(const QString& sql)
{
    sqlite3* h = handle();
    if (!h)
        throw DbError(QStringLiteral("database not open"));
    auto& slot = m_rawStatements[sql];
    if (!slot) {
        auto raw = std::make_unique<RawStatement>();
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v3(h, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &raw->stmt, nullptr)
            != SQLITE_OK) {
            // Looking up the slot has already inserted an empty entry, which is taken out again so
            // that texts that fail to prepare do not pile up.
            m_rawStatements.erase(sql);
            throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
        }
        for (int i = 0; i < sqlite3_column_count(raw->stmt); ++i)
            raw->sortedNames.emplace_back(QString::fromUtf8(sqlite3_column_name(raw->stmt, i)), i);
        // The stable order keeps equal names in column order. With "id" at columns 0 and 3, column
        // 3 is inserted last and its value stays, the same result as Query::row().
        std::stable_sort(raw->sortedNames.begin(), raw->sortedNames.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
        slot = std::move(raw);
    }
    sqlite3_stmt* st = slot->stmt;
    QList<QVariantMap> out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVariantMap row;
        for (const auto& [name, i] : slot->sortedNames) {
            QVariant v;
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                v = QVariant(qlonglong(sqlite3_column_int64(st, i)));
                break;
            case SQLITE_FLOAT:
                v = QVariant(sqlite3_column_double(st, i));
                break;
            case SQLITE_NULL:
                // A NULL becomes a null variant of string type, so isNull() is true while typeId()
                // is still QString.
                v = QVariant(QMetaType::fromType<QString>());
                break;
            case SQLITE_BLOB:
                // The bytes are copied, here and for text below, because SQLite's pointers hold
                // only until the next step or reset. The explicit length keeps zero bytes inside
                // the value.
                v = QVariant(
                    QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
                break;
            default:
                v = QVariant(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)));
            }
            row.insert(row.cend(), name, v);
        }
        out << row;
    }
    // The reset comes before the error check, so a failed run also ends its read and leaves the
    // statement ready for another call. SQLite reports the step's failure again on reset, so its
    // message can still be read afterwards.
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
    return out;
}

// Inside a transaction, every multi-row write that calls a function keeps a statement journal (the pages it
// changes, to undo it alone); SQLite writes it to a temporary file once it passes 64 KiB, a bill's stock and
// commission writes included. Held in memory up to 128 KiB, a bill's writes touch no file; a larger one still
// goes to disk. Not more: with a spill size above 128 KiB this SQLite fails the move of a large journal to its
// file with "database or disk is full". The setting is global and only taken before the library starts, so it
// is set once, first.
bool Connection::statementJournalsInMemory()
{
    // A function-local static runs its initializer once, even with several threads calling; later
    // calls only return the stored answer.
    static const bool taken = [] {
        constexpr int kSpillBytes = 128 * 1024;
        const bool ok = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kSpillBytes) == SQLITE_OK;
        if (!ok)
            qCInfo(lcCore) << "SQLite had started already: statement journals keep its default size in memory";
        return ok;
    }();
    return taken;
}

void Connection::open(const QString& path)
{
    statementJournalsInMemory();
    // An object that is already open is closed first, which also frees its name for addDatabase.
    close();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    // Waits up to 10000 ms for another connection's lock before SQLite reports that the database
    // is busy.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!m_db.open()) {
        const QString t = errorText(m_db.lastError());
        // The member must let go of the connection before its name is removed, since Qt regards a
        // connection with a live QSqlDatabase copy as still in use. close() keeps the same order.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(t);
    }
    m_path = path;
    // Only a difference matters, not the size of the step. On a new object the close() above makes
    // it 1 and this makes it 2; a Query made now remembers 2 and no longer matches once close()
    // makes it 3.
    ++m_generation;
    m_depth = 0;
    m_rollbackOnly = false;
}

void Connection::close()
{
    m_statements.clear(); // before the driver goes: a statement must not outlive its connection
    m_rawStatements.clear();
    ++m_generation;
    // The timer's callback holds a bare pointer to this object, so the timer goes before the
    // connection does.
    m_idleCheckpoint.reset();
    if (!m_db.isValid())
        return;
    // With a transaction still open there is no checkpoint and no commit; its changes are given up
    // when the SQLite connection closes.
    if (m_db.isOpen() && m_depth == 0)
        checkpoint();
    if (m_db.isOpen())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    m_path.clear();
    m_depth = 0;
}

bool Connection::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

sqlite3* Connection::handle() const
{
    if (!isOpen())
        return nullptr;
    // The driver hands its handle over inside a variant. The type name is checked before the cast,
    // so any other content yields null instead of a wrong pointer.
    const QVariant v = m_db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.data());
    return nullptr;
}

void Connection::execute(const QString& sql)
{
    if (!isOpen())
        throw DbError(QStringLiteral("database not open"));
    // The temporary Query is destroyed at the end of this line, which puts the statement back in
    // the cache. BEGIN and COMMIT are therefore prepared once per opening as well.
    Query(*this, sql).exec();
}

namespace {
// The :name parameters of a statement, outside quoted text.
QStringList ParametersOf(const QString& sql)
{
    QStringList out;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Inside quotes only the same quote character ends the text. A doubled quote closes and
        // reopens it at once, so in 'it''s :x' the :x is still skipped.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char(':') && i + 1 < sql.size()
            && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
            qsizetype e = i + 1;
            while (e < sql.size() && (sql.at(e).isLetterOrNumber() || sql.at(e) == QLatin1Char('_')))
                ++e;
            const QString name = sql.mid(i, e - i);
            if (!out.contains(name))
                out << name;
            // Stops one short because the loop adds one. In "a=:id" the name starts at 2 and e is
            // 5; i becomes 4 and the loop goes on at 5.
            i = e - 1;
        }
    }
    return out;
}
} // namespace

size_t Connection::StatementTextHash::operator()(const QString& sql) const noexcept
{
    constexpr qsizetype kEnd = 24;
    const QStringView v(sql);
    // Up to 48 characters the whole text is hashed, since the two ends would meet or overlap. A
    // text of 60 is hashed by characters 0 to 23 and 36 to 59 with its length as seed;
    // equal-length texts differing only between them share a bucket and are told apart by
    // comparison.
    if (v.size() <= 2 * kEnd)
        return qHash(v);
    return qHash(v.first(kEnd), size_t(v.size())) ^ (qHash(v.last(kEnd)) << 1);
}

Connection::Lent Connection::takeStatement(const QString& sql)
{
    // The entry stays in place while its statement is lent, so a statement's round trip allocates nothing.
    const auto it = m_statements.find(sql);
    if (it != m_statements.end() && !it->second.lent) {
        it->second.lent = true;
        // The query is moved out and the parameter names are copied, so the entry keeps its names.
        // Its address can be handed out because an unordered_map does not move its elements when
        // it grows.
        return {std::move(it->second.query), it->second.parameters, &it->second};
    }
    // Reached when the text is new or its statement is already lent. In the second case kept stays
    // null, and returnStatement lets this extra copy go.
    Lent s {QSqlQuery(m_db), ParametersOf(sql), nullptr};
    s.query.setForwardOnly(true);
    if (!s.query.prepare(sql))
        throw DbError(errorText(s.query.lastError()));
    // The entry is made only after prepare succeeded, so a text with an error leaves nothing in
    // the cache.
    if (it == m_statements.end()) {
        Statement& kept = m_statements[sql];
        kept.parameters = s.parameters;
        kept.lent = true;
        s.kept = &kept;
    }
    return s;
}

void Connection::returnStatement(Lent&& s, quint64 generation)
{
    // After a close or reopen, s.kept points to an entry that was cleared, so the generation must
    // be compared before it is used.
    if (!isOpen() || generation != m_generation || !s.kept)
        return; // one idle copy per text is enough
    // Ends the result and with it the read it holds, while the statement stays prepared. An
    // unfinished SELECT in the cache could hold back checkpoints and locks.
    s.query.finish();
    // Parameters left from this use must not reach the next one.
    for (const QString& name : std::as_const(s.parameters))
        s.query.bindValue(name, QVariant());
    s.kept->query = std::move(s.query);
    s.kept->lent = false;
}

void Connection::forgetStatement(const QString& sql, quint64 generation)
{
    if (generation != m_generation)
        return;
    const auto it = m_statements.find(sql);
    // Without its entry the text counts as new, and the next takeStatement prepares and keeps a
    // fresh statement. Left in place, the entry would stay marked as lent for the rest of this
    // opening.
    if (it != m_statements.end() && it->second.lent)
        m_statements.erase(it);
}

void Connection::beginTransaction()
{
    if (m_depth == 0) {
        // IMMEDIATE takes the write lock at once, so a competing writer is met here and not
        // halfway through the changes. The depth rises only afterwards; a failed BEGIN leaves it
        // at 0.
        execute(QStringLiteral("BEGIN IMMEDIATE"));
        m_rollbackOnly = false;
    }
    ++m_depth;
}

void Connection::commitTransaction()
{
    if (m_depth <= 0)
        throw DbError(QStringLiteral("commit without a transaction"));
    if (--m_depth > 0)
        return;
    // Example: an outer scope at depth 1 opens an inner one at depth 2, and the inner rolls back.
    // The depth returns to 1 with the mark set, so the outer commit lands here, undoes everything
    // and throws to tell its caller that nothing was saved.
    if (m_rollbackOnly) {
        m_rollbackOnly = false;
        execute(QStringLiteral("ROLLBACK"));
        throw DbError(QStringLiteral("an inner step was rolled back"));
    }
    try {
        execute(QStringLiteral("COMMIT"));
    } catch (...) {
        // A COMMIT that fails can leave SQLite's transaction open while the depth is already 0,
        // and the next BEGIN would then fail. The result of this ROLLBACK is ignored so that the
        // caller gets the COMMIT's own error.
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    // A QTimer needs the application's event loop, so without an application object the journal is
    // left to close() or SQLite's own checkpoints.
    if (QCoreApplication::instance()) {
        if (!m_idleCheckpoint) {
            m_idleCheckpoint = std::make_unique<QTimer>();
            m_idleCheckpoint->setSingleShot(true);
            m_idleCheckpoint->setInterval(kIdleCheckpointMs);
            QObject::connect(m_idleCheckpoint.get(), &QTimer::timeout, [this] {
                // The event loop may run while a transaction is open; the checkpoint is then
                // skipped, and the next outermost commit starts the timer again.
                if (m_depth == 0)
                    checkpoint();
            });
        }
        m_idleCheckpoint->start(); // again from now: only a quiet moment checkpoints
    }
}

void Connection::checkpoint()
{
    if (sqlite3* h = handle())
        sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void Connection::rollbackTransaction()
{
    if (m_depth <= 0)
        return;
    if (--m_depth > 0) {
        // SQLite's transaction stays open until the outermost scope ends; the mark only makes sure
        // that it cannot be committed.
        m_rollbackOnly = true;
        return;
    }
    m_rollbackOnly = false;
    if (isOpen()) {
        // Runs the statement directly and ignores its result, because execute() throws and this is
        // called from Transaction's destructor. SQLite may also have rolled back by itself after a
        // severe error.
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

Transaction::Transaction(Connection& c, QString operation) : m_conn(c), m_operation(std::move(operation))
{
    // The name is added before BEGIN so that an error from BEGIN already carries it. A constructor
    // that throws gets no destructor call, so the name is taken off again by hand below.
    if (!m_operation.isEmpty())
        t_operations.append(m_operation);
    try {
        m_conn.beginTransaction();
    } catch (...) {
        if (!m_operation.isEmpty())
            t_operations.removeLast();
        throw;
    }
}

Transaction::Transaction(QString operation) : Transaction(dataModule().connection, std::move(operation)) { }

// Names are removed from the end of a per-thread list, so guards must be destroyed in reverse
// order on the thread that made them, as local variables are.
Transaction::~Transaction()
{
    if (!m_done)
        m_conn.rollbackTransaction();
    if (!m_operation.isEmpty())
        t_operations.removeLast();
}

void Transaction::commit()
{
    // Set before the commit because commitTransaction lowers the depth even when it then throws. A
    // second rollback from the destructor would take a level off an enclosing scope.
    m_done = true;
    m_conn.commitTransaction();
}

Query::Query(const QString& sql) : Query(dataModule().connection, sql) { }

Query::Query(Connection& c, const QString& sql) : m_conn(&c), m_generation(c.generation()), m_sql(sql)
{
    if (!c.isOpen())
        throw DbError(QStringLiteral("database not open"));
    Connection::Lent s = c.takeStatement(sql);
    m_q = std::move(s.query);
    m_parameters = std::move(s.parameters);
    m_kept = s.kept;
}

// A statement still fit for reuse goes back to the cache; one given up through scrollable() or
// raw() has its entry dropped. The Connection must outlive the Query, as both paths call it.
Query::~Query()
{
    if (m_keep)
        m_conn->returnStatement({std::move(m_q), std::move(m_parameters), m_kept}, m_generation);
    else if (m_kept)
        m_conn->forgetStatement(m_sql, m_generation);
}

QHash<QString, int>& Query::fields() const
{
    // The cached entry is touched only while the generation matches; after a close its pointer is
    // stale and this Query's own members serve instead.
    return m_kept && m_conn->generation() == m_generation ? m_kept->fields : m_fields;
}

std::vector<std::pair<QString, int>>& Query::sortedNames() const
{
    return m_kept && m_conn->generation() == m_generation ? m_kept->sortedNames : m_sortedNames;
}

Query& Query::scrollable()
{
    m_keep = false;
    m_q.setForwardOnly(false);
    return *this;
}

QSqlQuery& Query::raw()
{
    m_keep = false;
    return m_q;
}

const QSqlRecord& Query::record() const
{
    // QSqlQuery builds a new record on each call, so one is kept per run; exec() discards it.
    if (!m_record)
        m_record = std::make_unique<QSqlRecord>(m_q.record());
    return *m_record;
}

QString Query::placeholder(const QString& name) const
{
    const bool colon = name.startsWith(QLatin1Char(':'));
    const QStringView bare = colon ? QStringView(name).sliced(1) : QStringView(name);
    // Compares without building a string: "id" matches ":id" because 3 equals 2 + 1 and the rest
    // is equal. The stored name is returned, and only an unknown name is put together anew.
    for (const QString& p : m_parameters)
        if (p.size() == bare.size() + 1 && QStringView(p).sliced(1) == bare)
            return p;
    return colon ? name : QLatin1Char(':') + name;
}

Query& Query::bind(const QString& name, const QString& v)
{
    // Qt would bind a null QString as SQL NULL, so it is turned into an empty text here. Use
    // bindNull() where NULL is meant.
    m_q.bindValue(placeholder(name), v.isNull() ? QString(QLatin1String("")) : v);
    return *this;
}
Query& Query::bind(const QString& name, int v)
{
    m_q.bindValue(placeholder(name), v);
    return *this;
}
Query& Query::bind(const QString& name, qint64 v)
{
    m_q.bindValue(placeholder(name), v);
    return *this;
}
Query& Query::bind(const QString& name, double v)
{
    m_q.bindValue(placeholder(name), v);
    return *this;
}
Query& Query::bind(const QString& name, bool v)
{
    m_q.bindValue(placeholder(name), v ? 1 : 0);
    return *this;
}
Query& Query::bind(const QString& name, Money v)
{
    m_q.bindValue(placeholder(name), qint64(v.raw()));
    return *this;
}
Query& Query::bind(const QString& name, const QDate& v)
{
    // An invalid date is stored as NULL, and the same holds for a date with time below.
    m_q.bindValue(placeholder(name), v.isValid() ? QVariant(dates::toDb(v)) : QVariant());
    return *this;
}
Query& Query::bind(const QString& name, const QDateTime& v)
{
    m_q.bindValue(placeholder(name), v.isValid() ? QVariant(dates::toDb(v)) : QVariant());
    return *this;
}
Query& Query::bindNull(const QString& name)
{
    m_q.bindValue(placeholder(name), QVariant());
    return *this;
}

Query& Query::bindVariant(const QString& name, const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return bind(name, v.toDate());
    case QMetaType::QDateTime:
        return bind(name, v.toDateTime());
    case QMetaType::Bool:
        return bind(name, v.toBool());
    default:
        if (v.metaType() == QMetaType::fromType<Money>())
            return bind(name, v.value<Money>());
        // Strings come this way and not through bind(), so a null string in a variant is stored as
        // NULL, not as an empty text.
        m_q.bindValue(placeholder(name), v);
        return *this;
    }
}

Query& Query::exec()
{
    m_record.reset();
    if (!m_q.exec())
        throw DbError(errorText(m_q.lastError()));
    return *this;
}

bool Query::next()
{
    return m_q.next();
}

bool Query::first()
{
    // A statement that has already run is not run again but moves one row on, so call this before
    // any next().
    if (!m_q.isActive())
        exec();
    return m_q.next();
}

int Query::index(const QString& field) const
{
    QHash<QString, int>& known = fields();
    const auto it = known.constFind(field);
    if (it != known.constEnd())
        return *it;
    // The record's lookup ignores case, while the hash is keyed by the spelling asked for: "ID"
    // and "id" get an entry each for the same column. An unknown field throws, so a misspelt name
    // does not read as null.
    const int i = record().indexOf(field);
    if (i < 0)
        throw DbError(QStringLiteral("no field %1 in: %2").arg(field, m_sql));
    known.insert(field, i);
    return i;
}

QVariant Query::value(const QString& field) const
{
    return m_q.value(index(field));
}
bool Query::isNull(const QString& field) const
{
    return m_q.isNull(index(field));
}
QString Query::str(const QString& field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString(QLatin1String("")) : v.toString();
}
int Query::toInt(const QString& field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return 0;
    // A real number is rounded to the nearest whole one, halves away from zero: 2.5 gives 3 and
    // -2.5 gives -3.
    if (v.typeId() == QMetaType::Double)
        return int(std::llround(v.toDouble()));
    return v.toInt();
}
qint64 Query::toInt64(const QString& field) const
{
    const QVariant v = value(field);
    return v.isNull() ? 0 : v.toLongLong();
}
double Query::dbl(const QString& field) const
{
    const QVariant v = value(field);
    return v.isNull() ? 0.0 : v.toDouble();
}
Money Query::money(const QString& field) const
{
    return Money::fromVariant(value(field));
}
bool Query::flag(const QString& field) const
{
    return FlagOf(value(field));
}

bool FlagOf(const QVariant& v)
{
    if (v.isNull())
        return false;
    const QString s = v.toString();
    // Text must be one of the listed words, while a number only has to be non-zero: the integer 2
    // is true, the text "2" is false.
    return s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || s == QStringLiteral("是") || s.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0
        || (v.typeId() != QMetaType::QString && v.toLongLong() != 0);
}
QDate Query::date(const QString& field) const
{
    return dates::dateFrom(value(field));
}
QDateTime Query::dateTime(const QString& field) const
{
    return dates::dateTimeFrom(value(field));
}
QVariantMap Query::row() const
{
    std::vector<std::pair<QString, int>>& names = sortedNames();
    // Built on the first row and then reused, also by later runs of the same cached statement.
    if (names.empty()) {
        const QSqlRecord& rec = record();
        for (int i = 0; i < rec.count(); ++i)
            names.emplace_back(rec.fieldName(i), i);
        // Stable: of two columns with one name the later wins, as inserting them in column order would give.
        std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    QVariantMap m;
    for (const auto& [name, i] : names)
        m.insert(m.cend(), name, m_q.value(i)); // in key order: each insert lands at the end
    return m;
}

int Query::rowsAffected() const
{
    return m_q.numRowsAffected();
}
qint64 Query::lastInsertId() const
{
    return m_q.lastInsertId().toLongLong();
}

int Exec(const QString& sql, const QVariantMap& params)
{
    Query q(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindVariant(it.key(), it.value());
    q.exec();
    return q.rowsAffected();
}

QVariant Scalar(const QString& sql, const QVariantMap& params)
{
    Query q(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindVariant(it.key(), it.value());
    q.exec();
    // The value is copied out before q returns its statement to the cache. No row and a NULL in
    // the first column both give a variant whose isNull() is true.
    return q.next() ? q.value(0) : QVariant();
}

bool IsSumOverflow(const DbError& e)
{
    // DbError keeps no result code, so the overflow is recognized by SQLite's message.
    return e.text().contains(QLatin1String("integer overflow"), Qt::CaseInsensitive);
}

bool SumsFit(const QString& sql, const QVariantMap& params)
{
    try {
        // The value is dropped; only the failure counts. Qt's driver computes the first row during
        // exec(), where the overflow is thrown, so the sums to be tested must all stand in that
        // one row.
        Scalar(sql, params);
    } catch (const DbError& e) {
        if (IsSumOverflow(e))
            return false;
        throw;
    }
    return true;
}
