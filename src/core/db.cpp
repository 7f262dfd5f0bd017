// Connection, statements and transactions over Qt's SQLite driver.
#include "core/db.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include "core/data_module.h"
#include "core/dates.h"

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcCore, "karvex.core")

namespace {
QAtomicInt g_connectionCounter;

// Names of the named transactions open on this thread, innermost last.
thread_local QStringList t_operations;

QString errorText(const QSqlError& e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    return t.isEmpty() ? QStringLiteral("unknown database error") : t;
}
} // namespace

DbError::DbError(const QString& text)
    : DbError(text, t_operations.isEmpty() ? QString() : t_operations.constLast())
{
}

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

Connection::Connection()
    : m_name(QStringLiteral("karvex-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    close();
}

void Connection::open(const QString& path)
{
    close();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!m_db.open()) {
        const QString t = errorText(m_db.lastError());
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(t);
    }
    m_path = path;
    m_depth = 0;
    m_rollbackOnly = false;
}

void Connection::close()
{
    if (!m_db.isValid())
        return;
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
    const QVariant v = m_db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.data());
    return nullptr;
}

void Connection::execute(const QString& sql)
{
    if (!isOpen())
        throw DbError(QStringLiteral("database not open"));
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw DbError(errorText(q.lastError()));
}

void Connection::beginTransaction()
{
    if (m_depth == 0) {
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
    if (m_rollbackOnly) {
        m_rollbackOnly = false;
        execute(QStringLiteral("ROLLBACK"));
        throw DbError(QStringLiteral("an inner step was rolled back"));
    }
    try {
        execute(QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void Connection::rollbackTransaction()
{
    if (m_depth <= 0)
        return;
    if (--m_depth > 0) {
        m_rollbackOnly = true;
        return;
    }
    m_rollbackOnly = false;
    if (isOpen()) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

Transaction::Transaction(Connection& c, QString operation) : m_conn(c), m_operation(std::move(operation))
{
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

Transaction::Transaction(QString operation) : Transaction(dataModule().connection, std::move(operation)) {}

Transaction::~Transaction()
{
    if (!m_done)
        m_conn.rollbackTransaction();
    if (!m_operation.isEmpty())
        t_operations.removeLast();
}

void Transaction::commit()
{
    m_done = true;
    m_conn.commitTransaction();
}

Query::Query(const QString& sql) : Query(dataModule().connection, sql) {}

Query::Query(Connection& c, const QString& sql) : m_sql(sql), m_q(c.database())
{
    if (!c.isOpen())
        throw DbError(QStringLiteral("database not open"));
    if (!m_q.prepare(sql))
        throw DbError(errorText(m_q.lastError()));
}

static QString param(const QString& name)
{
    return name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
}

Query& Query::bind(const QString& name, const QString& v)
{
    m_q.bindValue(param(name), v.isNull() ? QString(QLatin1String("")) : v);
    return *this;
}
Query& Query::bind(const QString& name, int v) { m_q.bindValue(param(name), v); return *this; }
Query& Query::bind(const QString& name, qint64 v) { m_q.bindValue(param(name), v); return *this; }
Query& Query::bind(const QString& name, double v) { m_q.bindValue(param(name), v); return *this; }
Query& Query::bind(const QString& name, bool v) { m_q.bindValue(param(name), v ? 1 : 0); return *this; }
Query& Query::bind(const QString& name, Money v) { m_q.bindValue(param(name), qint64(v.raw())); return *this; }
Query& Query::bind(const QString& name, const QDate& v)
{
    m_q.bindValue(param(name), v.isValid() ? QVariant(dates::toDb(v)) : QVariant());
    return *this;
}
Query& Query::bind(const QString& name, const QDateTime& v)
{
    m_q.bindValue(param(name), v.isValid() ? QVariant(dates::toDb(v)) : QVariant());
    return *this;
}
Query& Query::bindNull(const QString& name) { m_q.bindValue(param(name), QVariant()); return *this; }

Query& Query::bindVariant(const QString& name, const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return bind(name, v.toDate());
    case QMetaType::QDateTime: return bind(name, v.toDateTime());
    case QMetaType::Bool: return bind(name, v.toBool());
    default:
        if (v.metaType() == QMetaType::fromType<Money>())
            return bind(name, v.value<Money>());
        m_q.bindValue(param(name), v);
        return *this;
    }
}

Query& Query::exec()
{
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
    if (!m_q.isActive())
        exec();
    return m_q.next();
}

int Query::index(const QString& field) const
{
    const int i = m_q.record().indexOf(field);
    if (i < 0)
        throw DbError(QStringLiteral("no field %1 in: %2").arg(field, m_sql));
    return i;
}

QVariant Query::value(const QString& field) const { return m_q.value(index(field)); }
bool Query::isNull(const QString& field) const { return m_q.isNull(index(field)); }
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
Money Query::money(const QString& field) const { return Money::fromVariant(value(field)); }
bool Query::flag(const QString& field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return false;
    const QString s = v.toString();
    return s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QStringLiteral("是")
        || s.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 || (v.typeId() != QMetaType::QString && v.toLongLong() != 0);
}
QDate Query::date(const QString& field) const { return dates::dateFrom(value(field)); }
QDateTime Query::dateTime(const QString& field) const { return dates::dateTimeFrom(value(field)); }
QVariantMap Query::row() const
{
    QVariantMap m;
    const QSqlRecord rec = m_q.record();
    for (int i = 0; i < rec.count(); ++i)
        m.insert(rec.fieldName(i), rec.value(i));
    return m;
}

int Query::rowsAffected() const { return m_q.numRowsAffected(); }
qint64 Query::lastInsertId() const { return m_q.lastInsertId().toLongLong(); }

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
    return q.next() ? q.raw().value(0) : QVariant();
}
