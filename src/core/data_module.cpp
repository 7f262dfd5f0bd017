// The data module: opening the database, applying the schema, bound tables and save rules.
#include "core/data_module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlRecord>

#include "core/dates.h"
#include "core/file_modes.h"
#include "core/gbk.h"
#include "core/sql_functions.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <vector>

DataModule& dataModule()
{
    static DataModule instance;
    return instance;
}

QString TooLongText(const QString& table, const QString& column, const QString& text, const QString& label)
{
    const int size = dataModule().ColumnSize(table, column);
    if (size > 0 && text.size() > size)
        return QStringLiteral("“%1”太长：最多%2个字符（%3）").arg(label).arg(size).arg(text);
    return {};
}

namespace {
std::vector<std::function<void()>>& seeders()
{
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace

void AddFirstStartSeeder(std::function<void()> seeder)
{
    seeders().push_back(std::move(seeder));
}

DataModule::DataModule()
{
    rooms.setRule(roomsBeforeSave);
    roomLines.setRule(roomLinesBeforeSave);
    signCompanies.setRule(signCompaniesBeforeSave);
    cardTypes.setRule(cardTypesBeforeSave);
    stockIn.setRule(stockInBeforeSave);
    stockOut.setRule(stockOutBeforeSave);
    waiters.setRule(waitersBeforeSave);
}

namespace {

int gbkCollate(void*, int lenA, const void* a, int lenB, const void* b)
{
    if (lenA == lenB && std::memcmp(a, b, size_t(lenA)) == 0)
        return 0; // sorting by category compares equal texts most of the time
    const QString x = QString::fromUtf8(static_cast<const char*>(a), lenA);
    const QString y = QString::fromUtf8(static_cast<const char*>(b), lenB);
    return gbk::compare(x, y);
}

int scalarInt(Connection& c, const QString& sql)
{
    Query q(c, sql);
    q.exec();
    return q.next() ? q.raw().value(0).toInt() : 0;
}

void execScript(sqlite3* h, const QByteArray& script)
{
    char* err = nullptr;
    if (sqlite3_exec(h, script.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString text = QString::fromUtf8(err ? err : "schema error");
        sqlite3_free(err);
        throw DbError(text);
    }
}

} // namespace

void DataModule::registerFunctions()
{
    sqlite3* h = connection.handle();
    if (!h)
        throw DbError(QStringLiteral("no database handle"));
    sqlite3_create_collation(h, "gbk", SQLITE_UTF8, nullptr, gbkCollate);
    RegisterSqlFunctions(h);
}

static void initSchemaResources()
{
    // The schema lives in this static library's resources, which need explicit registration.
    Q_INIT_RESOURCE(schema);
}

namespace {

// The schema files by number, in the order they are applied.
QList<QPair<int, QString>> schemaFiles()
{
    initSchemaResources();
    static const QRegularExpression num(QStringLiteral("^(\\d+)"));
    QList<QPair<int, QString>> files;
    const QDir dir(QStringLiteral(":/schema"));
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const auto m = num.match(f);
        if (m.hasMatch())
            files.append({m.captured(1).toInt(), dir.filePath(f)});
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int SchemaVersion()
{
    const auto files = schemaFiles();
    return files.isEmpty() ? 0 : files.constLast().first;
}

QString NewerDatabaseCause(int version)
{
    return QStringLiteral("数据库文件来自较新版本的程序（数据库版本 %1，本程序只能打开到版本 %2），不能使用")
        .arg(version)
        .arg(SchemaVersion());
}

void DataModule::OpenDatabase(const QString& path)
{
    m_declTypes.clear();
    m_moneyLoaded = false;
    const bool existed = QFileInfo::exists(path);
    if (!existed) {
        // SQLite gives its journals the mode of the database file: owner-only from the first byte.
        MakeOwnerOnlyFolders(QFileInfo(path).absolutePath());
        if (!CreateOwnerOnlyFile(path))
            throw DbError(QStringLiteral("cannot create %1").arg(path)).withCause(QStringLiteral("无法建立数据库文件"));
    }
    if (existed) {
        // Every save would fail later: said once, at the start. WAL also writes beside the file.
        const QString readOnly = QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY));
        if (!QFileInfo(path).isWritable())
            throw DbError(QStringLiteral("%1: %2").arg(readOnly, path));
        if (!QFileInfo(QFileInfo(path).absolutePath()).isWritable())
            throw DbError(QStringLiteral("%1: %2").arg(readOnly, QFileInfo(path).absolutePath()))
                .withCause(QStringLiteral("数据库文件所在的文件夹不能写入"));
    }
    try {
        connection.open(path);
    } catch (...) {
        if (!existed)
            QFile::remove(path);
        throw;
    }
    try {
        if (existed) {
            // Reading the header first: a foreign file must not be touched.
            const int appId = scalarInt(connection, QStringLiteral("PRAGMA application_id"));
            if (appId != kApplicationId)
                throw DbError(QStringLiteral("not a database of this program: %1").arg(path))
                    .withCause(QStringLiteral("不是本系统的数据库文件"));
            // A newer program's tables are not ours to change.
            const int version = scalarInt(connection, QStringLiteral("PRAGMA user_version"));
            if (version > SchemaVersion())
                throw DbError(QStringLiteral("database version %1 is newer than the program's %2: %3")
                                  .arg(version)
                                  .arg(SchemaVersion())
                                  .arg(path))
                    .withCause(NewerDatabaseCause(version));
            // SQLite falls back to reading a file it may not write: every save would fail later.
            if (sqlite3_db_readonly(connection.handle(), "main") == 1)
                throw DbError(QStringLiteral("%1: %2").arg(QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY)), path));
            // Files of an older installation may still be readable by others.
            for (const char* suffix : {"", "-wal", "-shm"})
                RestrictToOwner(path + QLatin1String(suffix));
        }
        registerFunctions();
        connection.execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        connection.execute(QStringLiteral("PRAGMA synchronous=FULL"));
        // Checkpoints run when the program is idle; the automatic one only stops a long burst from growing the journal.
        connection.execute(QStringLiteral("PRAGMA wal_autocheckpoint=10000"));
        applySchema();
        if (!existed) {
            Transaction t(connection, QStringLiteral("first start"));
            for (const auto& seed : seeders())
                seed();
            t.commit();
        }
    } catch (...) {
        connection.close();
        if (!existed) {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-wal"));
            QFile::remove(path + QStringLiteral("-shm"));
        }
        throw;
    }
}

void DataModule::CloseDatabase()
{
    connection.close();
}

void DataModule::applySchema()
{
    const auto files = schemaFiles();
    if (files.isEmpty())
        throw DbError(QStringLiteral("the program has no schema files"));
    const int current = scalarInt(connection, QStringLiteral("PRAGMA user_version"));
    sqlite3* h = connection.handle();
    for (const auto& [n, path] : files) {
        if (n <= current)
            continue;
        const QString f = QFileInfo(path).fileName();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("cannot read schema file %1").arg(f));
        Transaction t(connection, QStringLiteral("schema ") + f);
        try {
            execScript(h, file.readAll());
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("%1: %2").arg(f, e.text()));
        }
        connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(n));
        connection.execute(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
        t.commit();
    }
}

int DataModule::ColumnSize(const QString& table, const QString& column)
{
    auto& cols = m_declTypes[table.toLower()];
    if (cols.isEmpty()) {
        Query q(connection, QStringLiteral("select name, type from pragma_table_info(:t)"));
        q.bind(QStringLiteral("t"), table);
        q.exec();
        while (q.next())
            cols.insert(q.str(QStringLiteral("name")).toLower(), q.str(QStringLiteral("type")));
    }
    static const QRegularExpression size(QStringLiteral("\\((\\d+)\\)"));
    const auto m = size.match(cols.value(column.toLower()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

const QSet<QString>& DataModule::MoneyColumns()
{
    if (!m_moneyLoaded && connection.isOpen()) {
        m_moneyColumns.clear();
        Query q(connection,
            QStringLiteral("select distinct lower(p.name) as n from sqlite_master m, pragma_table_info(m.name) p "
                           "where m.type = 'table' and upper(p.type) = 'CURRENCY'"));
        q.exec();
        while (q.next())
            m_moneyColumns.insert(q.str(QStringLiteral("n")));
        m_moneyLoaded = true;
    }
    return m_moneyColumns;
}

// ---- bound rows and tables ----

BoundRow::BoundRow(const QVariantMap& values) : m_values(values) { }

QString BoundRow::key(const QString& column) const
{
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.key();
    return column;
}

QVariant BoundRow::value(const QString& column) const
{
    return m_values.value(key(column));
}
QString BoundRow::str(const QString& column) const
{
    return value(column).toString();
}
bool BoundRow::isNull(const QString& column) const
{
    const QVariant v = value(column);
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}
void BoundRow::set(const QString& column, const QVariant& v)
{
    m_values.insert(key(column), v);
}

qint64 BoundTable::insert(BoundRow row)
{
    if (m_rule)
        m_rule(row);
    QStringList cols;
    QStringList params;
    int i = 0;
    for (auto it = row.values().begin(); it != row.values().end(); ++it, ++i) {
        cols << it.key();
        params << QStringLiteral(":p%1").arg(i);
    }
    Query q(QStringLiteral("insert into %1(%2) values(%3)")
                .arg(m_table, cols.join(QLatin1Char(',')), params.join(QLatin1Char(','))));
    i = 0;
    for (auto it = row.values().begin(); it != row.values().end(); ++it, ++i)
        q.bindVariant(QStringLiteral("p%1").arg(i), it.value());
    q.exec();
    return q.lastInsertId();
}

void BoundTable::update(qint64 iid, const QVariantMap& values)
{
    if (values.isEmpty())
        return;
    QStringList sets;
    int i = 0;
    for (auto it = values.begin(); it != values.end(); ++it, ++i)
        sets << QStringLiteral("%1 = :p%2").arg(it.key()).arg(i);
    Query q(QStringLiteral("update %1 set %2 where iid = :iid").arg(m_table, sets.join(QLatin1Char(','))));
    i = 0;
    for (auto it = values.begin(); it != values.end(); ++it, ++i)
        q.bindVariant(QStringLiteral("p%1").arg(i), it.value());
    q.bind(QStringLiteral("iid"), iid);
    q.exec();
}

void BoundTable::remove(qint64 iid)
{
    Query q(QStringLiteral("delete from %1 where iid = :iid").arg(m_table));
    q.bind(QStringLiteral("iid"), iid);
    q.exec();
}

// ---- save rules ----

namespace {
int countOf(const QString& sql, const QString& param, const QVariant& v)
{
    Query q(sql);
    q.bindVariant(param, v);
    q.exec();
    return q.next() ? q.toInt(QStringLiteral("expr1001")) : 0;
}

[[noreturn]] void cancel(const QString& message = {})
{
    throw SaveRefused(message);
}
} // namespace

void roomsBeforeSave(BoundRow& row)
{
    if (row.isNull(QStringLiteral("fjh")) || row.isNull(QStringLiteral("fjmc")) || row.isNull(QStringLiteral("fjzt")))
        cancel();
    if (row.isNull(QStringLiteral("edrs")))
        row.set(QStringLiteral("edrs"), 4);
    if (countOf(QStringLiteral("select count(*) as expr1001 from ftb where fjmc= :fjmc"), QStringLiteral("fjmc"),
            row.value(QStringLiteral("fjmc")))
        > 0)
        cancel(QStringLiteral("餐台名称相同不能保存！"));
    if (countOf(QStringLiteral("select count(*) as expr1001 from ftb where fjh= :fjh"), QStringLiteral("fjh"),
            row.value(QStringLiteral("fjh")))
        > 0)
        cancel(QStringLiteral("餐台号相同不能保存！"));
    Query q(QStringLiteral("select max(xh) as expr1001 from ftb "));
    q.exec();
    row.set(QStringLiteral("xh"), (q.next() ? q.toInt(QStringLiteral("expr1001")) : 0) + 1);
}

void roomLinesBeforeSave(BoundRow& row)
{
    Query q(QStringLiteral("select max(xh) as expr1001 from ftxhmxlsb where fjh= :fjh "));
    q.bindVariant(QStringLiteral("fjh"), row.value(QStringLiteral("fjh")));
    q.exec();
    row.set(QStringLiteral("xh"), (q.next() ? q.toInt(QStringLiteral("expr1001")) : 0) + 1);
}

void signCompaniesBeforeSave(BoundRow& row)
{
    if (row.isNull(QStringLiteral("dwbh")) || row.isNull(QStringLiteral("dwmc")))
        cancel();
    if (row.isNull(QStringLiteral("zkd")))
        row.set(QStringLiteral("zkd"), 10.0);
    if (countOf(QStringLiteral("select count(*) as expr1001 from qddwb where dwmc= :dwmc"), QStringLiteral("dwmc"),
            row.value(QStringLiteral("dwmc")))
        > 0)
        cancel(QStringLiteral("签单单位名称相同不能保存！"));
}

void cardTypesBeforeSave(BoundRow& row)
{
    if (row.isNull(QStringLiteral("klx")))
        cancel(QStringLiteral("会员类型不能为空！"));
    if (row.isNull(QStringLiteral("jfl")))
        row.set(QStringLiteral("jfl"), 0.0);
    if (row.isNull(QStringLiteral("zk")))
        row.set(QStringLiteral("zk"), 10.0);
    if (countOf(QStringLiteral("select count(*) as expr1001 from fyklxb where klx= :klx"), QStringLiteral("klx"),
            row.value(QStringLiteral("klx")))
        > 0)
        cancel(QStringLiteral("会员类型相同不能保存！"));
}

void stockInBeforeSave(BoundRow& row)
{
    if (row.isNull(QStringLiteral("xmmc")))
        cancel(QStringLiteral("项目名称不能为空！"));
    if (row.value(QStringLiteral("rksl")).toDouble() == 0.0)
        cancel(QStringLiteral("入库数量不能为0"));
}

void stockOutBeforeSave(BoundRow& row)
{
    if (row.isNull(QStringLiteral("xmmc")))
        cancel(QStringLiteral("项目名称不能为空！"));
    if (row.value(QStringLiteral("cksl")).toDouble() == 0.0)
        cancel(QStringLiteral("出库数量不能为0"));
}

void waitersBeforeSave(BoundRow&) { }

Money StockValue(Money dj, double kcsl)
{
    return dj.times(kcsl);
}

double StocktakingSurplus(double pdsl, double kcsl)
{
    return pdsl - kcsl;
}

// ---- display model ----

DisplayModel::DisplayModel(QObject* parent) : QSqlQueryModel(parent) { }

void DisplayModel::setStatement(const QString& sql, const QVariantMap& params)
{
    m_sql = sql;
    m_params = params;
    refresh();
}

void DisplayModel::refresh()
{
    Query q(m_sql);
    q.scrollable();
    for (auto it = m_params.begin(); it != m_params.end(); ++it)
        q.bindVariant(it.key(), it.value());
    q.exec();
    setQuery(std::move(q.raw()));
    while (canFetchMore())
        fetchMore();
    for (int i = 0; i < m_headers.size() && i < columnCount(); ++i)
        setHeaderData(i, Qt::Horizontal, m_headers.at(i));
}

void DisplayModel::addMoneyColumns(const QStringList& names)
{
    for (const QString& n : names)
        m_extraMoney.insert(n.toLower());
}

void DisplayModel::setHeaders(const QStringList& captions)
{
    m_headers = captions;
    for (int i = 0; i < m_headers.size() && i < columnCount(); ++i)
        setHeaderData(i, Qt::Horizontal, m_headers.at(i));
}

QVariant DisplayModel::data(const QModelIndex& index, int role) const
{
    const QVariant v = QSqlQueryModel::data(index, role == Qt::EditRole ? Qt::DisplayRole : role);
    if (role != Qt::DisplayRole || v.isNull())
        return v;
    const QString name = record().fieldName(index.column()).toLower();
    if (m_extraMoney.contains(name) || dataModule().MoneyColumns().contains(name))
        return Money::fromVariant(v).format(2);
    if (v.typeId() == QMetaType::Double) {
        // Quantities and rates: shortest text, never 1.23457e+06.
        return QString::number(v.toDouble(), 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    }
    return v;
}

QVariant DisplayModel::rawValue(int row, const QString& column) const
{
    return record(row).value(column);
}

int DisplayModel::rowOf(const QString& column, const QVariant& value) const
{
    for (int r = 0; r < rowCount(); ++r)
        if (record(r).value(column) == value)
            return r;
    return -1;
}
