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

// Opens the SQLite database, brings its schema up to the program's version, and serves saves and
// list reads on top of it. The single DataModule is built at first use and gives its bound tables
// their save rules; an insert runs the rule first, which may fill in values or throw SaveRefused.
// OpenDatabase has to come before any query: it checks the file, registers functions, applies
// schema scripts and, for a new file, runs the seeders. DisplayModel shows a select statement page
// by page: setStatement leads to refresh, which loads the first page and finds the row count, and
// later cell reads load further pages into a bounded set of chunks.
DataModule& dataModule()
{
    static DataModule instance;
    return instance;
}

// Empty when the text fits or the column declares no size. Length is counted in QString's UTF-16
// units, so a character outside the basic plane counts as two.
QString TooLongText(const QString& table, const QString& column, const QString& text, const QString& label)
{
    const int size = dataModule().ColumnSize(table, column);
    if (size <= 0 || text.size() <= size)
        return {};
    // A pasted page of text would make the box as large: far beyond the column, only its start is shown.
    constexpr int kShownBeyond = 20;
    // With a column size of 20, a text of 30 is shown whole, while one of 500 is cut to its first
    // 40 units and an ellipsis.
    const QString shown = text.size() > size + kShownBeyond ? text.left(size + kShownBeyond) + QStringLiteral("…") : text;
    return QStringLiteral("“%1”太长：最多%2个字符（%3）").arg(label).arg(size).arg(shown);
}

namespace {
// Built at the first call, so a seeder can be registered even from another source file's static
// initialiser, whatever order those run in.
std::vector<std::function<void()>>& seeders()
{
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace

// Seeders run in the order they were added, and just for a database file that OpenDatabase created
// itself; one added after that start has no effect on it.
void AddFirstStartSeeder(std::function<void()> seeder)
{
    seeders().push_back(std::move(seeder));
}

// A rule gets the row by reference, so the values it sets are part of the insert that follows.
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

// SQLite passes UTF-8 bytes with their lengths, so the lengths must be used rather than a
// terminator. The order has to stay the same for the same texts: an index built with this
// collation is searched by it, and a changed order would need a reindex.
int gbkCollate(void*, int lenA, const void* a, int lenB, const void* b)
{
    if (lenA == lenB && std::memcmp(a, b, size_t(lenA)) == 0)
        return 0; // sorting by category compares equal texts most of the time
    const QString x = QString::fromUtf8(static_cast<const char*>(a), lenA);
    const QString y = QString::fromUtf8(static_cast<const char*>(b), lenB);
    return gbk::compare(x, y);
}

// No row and a null both give 0, which is also what SQLite reports for a user_version or
// application_id that was never set.
int scalarInt(Connection& c, const QString& sql)
{
    Query q(c, sql);
    q.exec();
    return q.next() ? q.raw().value(0).toInt() : 0;
}

// sqlite3_exec runs all statements of a script in turn and stops at the first that fails. What ran
// before it is undone by the caller's transaction, not here.
void execScript(sqlite3* h, const QByteArray& script)
{
    char* err = nullptr;
    if (sqlite3_exec(h, script.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        // Copied into a QString before the buffer is freed, since the exception outlives it.
        const QString text = QString::fromUtf8(err ? err : "schema error");
        sqlite3_free(err);
        throw DbError(text);
    }
}

} // namespace

// Collations and functions belong to a connection, not to the file, so they are registered again
// after each open, before any statement that uses them.
void DataModule::registerFunctions()
{
    sqlite3* h = connection.handle();
    if (!h)
        throw DbError(QStringLiteral("no database handle"));
    sqlite3_create_collation(h, "gbk", SQLITE_UTF8, nullptr, gbkCollate);
    RegisterSqlFunctions(h);
}

// Stands outside the unnamed namespaces because Q_INIT_RESOURCE declares an external function and
// must be used in the global namespace.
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
    // The directory lists by name, which puts "10_x.sql" before "9_x.sql"; sorting the pairs
    // compares the numbers first and gives 9, then 10.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// The number of the last script is the version this program brings a database to, so adding a
// script with a higher number raises it.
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
    // Both caches describe the schema of the file opened before; they are filled again on demand
    // from the new one.
    m_declTypes.clear();
    m_moneyLoaded = false;
    // Taken before anything is created: the checks below, the seeders and the clean-up all depend
    // on whether the file was there already.
    const bool existed = QFileInfo::exists(path);
    if (!existed) {
        // SQLite gives its journals the mode of the database file: owner-only from the first byte.
        MakeOwnerOnlyFolders(QFileInfo(path).absolutePath());
        // The file is created empty, which SQLite accepts as a new database without tables.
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
        // Just a file made by this call is removed after a failure; one that existed before stays
        // where it is.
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
        // From here on the file may be changed, so this has to follow the checks of its origin and
        // version. Functions and the collation come before the schema, whose scripts may refer to
        // them.
        registerFunctions();
        connection.execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        // In WAL mode FULL syncs the journal at each commit, so a committed save survives a power
        // cut; NORMAL could lose the latest ones.
        connection.execute(QStringLiteral("PRAGMA synchronous=FULL"));
        // Checkpoints run when the program is idle; the automatic one only stops a long burst from growing the journal.
        connection.execute(QStringLiteral("PRAGMA wal_autocheckpoint=10000"));
        applySchema();
        // All seeders share one transaction, so a failing one leaves no half-filled start data.
        // They need the tables, hence the place after applySchema.
        if (!existed) {
            Transaction t(connection, QStringLiteral("first start"));
            for (const auto& seed : seeders())
                seed();
            t.commit();
        }
    } catch (...) {
        // Closed before the files are deleted, as the open connection still uses the database and
        // its journals.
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

// user_version holds the number of the last script applied: at 3, scripts 1 to 3 are skipped and 4
// onwards run in order. Each script has a transaction of its own, so a failure in script 5 leaves
// a complete version 4, and the next start goes on from there.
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
            // The script's name is put in front, since SQLite's message alone does not tell which
            // file failed.
            throw DbError(QStringLiteral("%1: %2").arg(f, e.text()));
        }
        connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(n));
        // A new file starts with 0 here; without this mark the next OpenDatabase would refuse it
        // as foreign.
        connection.execute(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
        t.commit();
    }
}

// The size is read from the declared type: "varchar(20)" gives 20, while "integer" and
// "decimal(10,2)" give 0, meaning no limit. Types are cached by table in lower case, so the lookup
// ignores case; a table without columns in the cache is queried again at the next call.
int DataModule::ColumnSize(const QString& table, const QString& column)
{
    auto& cols = m_declTypes[table.toLower()];
    if (cols.isEmpty()) {
        Query q(connection, QStringLiteral("select name, type from pragma_table_info(:table)"));
        q.bind(QStringLiteral("table"), table);
        q.exec();
        while (q.next())
            cols.insert(q.str(QStringLiteral("name")).toLower(), q.str(QStringLiteral("type")));
    }
    static const QRegularExpression size(QStringLiteral("\\((\\d+)\\)"));
    const auto m = size.match(cols.value(column.toLower()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Money is recognised by column name alone: a name declared CURRENCY in one table counts as money
// in any result that has a column so called. While the database is closed the set is returned as
// it stands and loading is left to a later call.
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

// Finds the spelling already used in the row, so that set("FJH") replaces a value stored as "fjh".
// Adding a second key instead would name the column twice in the insert.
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
// An empty text counts as null, as an edit field left blank gives one. Blanks and the number 0 do
// not.
bool BoundRow::isNull(const QString& column) const
{
    const QVariant v = value(column);
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}
void BoundRow::set(const QString& column, const QVariant& v)
{
    m_values.insert(key(column), v);
}

// The row is taken by value, so what the rule fills in does not reach the caller's copy. A rule
// that throws stops the save before any statement is built. Returns the id of the new row.
qint64 BoundTable::insert(BoundRow row)
{
    if (m_rule)
        m_rule(row);
    QStringList cols;
    QStringList params;
    int i = 0;
    // Names cannot be bound, so the keys go into the statement as written and must be real column
    // names. This loop and the binding loop walk the same map in the same order, which makes :p0,
    // :p1 and so on meet their own values.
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

// Changes the given columns and leaves the others alone. No save rule runs here, so checks and
// defaults for a changed row are up to the caller.
void BoundTable::update(qint64 iid, const QVariantMap& values)
{
    // Without columns the "set" clause would be empty and the statement invalid.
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

// An iid that is not in the table deletes nothing and is no error.
void BoundTable::remove(qint64 iid)
{
    Query q(QStringLiteral("delete from %1 where iid = :iid").arg(m_table));
    q.bind(QStringLiteral("iid"), iid);
    q.exec();
}

// ---- save rules ----

namespace {
// The statement has to name its count expr1001, since the result is read by that name.
int countOf(const QString& sql, const QString& param, const QVariant& v)
{
    Query q(sql);
    q.bindVariant(param, v);
    q.exec();
    return q.next() ? q.toInt(QStringLiteral("expr1001")) : 0;
}

// An empty message refuses the row without a text for the operator. Marked noreturn, so the rules
// need no return after it.
[[noreturn]] void cancel(const QString& message = {})
{
    throw SaveRefused(message);
}
} // namespace

// Refuses a row lacking fjh, fjmc or fjzt without a message, and one whose name or number is taken
// with one. The counts look at stored rows; they work because the rule runs on insert, when the
// row itself is not in the table yet.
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
    // The new row goes to the end: with 7 as the highest xh it gets 8, and in an empty table 1. A
    // value the caller set for xh is replaced.
    Query q(QStringLiteral("select max(xh) as expr1001 from ftb "));
    q.exec();
    row.set(QStringLiteral("xh"), (q.next() ? q.toInt(QStringLiteral("expr1001")) : 0) + 1);
}

// Lines are numbered within their own fjh, so each fjh starts again at 1.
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
    // A missing zkd becomes 10.0; an entered 0 is a value and stays.
    if (row.isNull(QStringLiteral("zkd")))
        row.set(QStringLiteral("zkd"), 10.0);
    if (countOf(QStringLiteral("select count(*) as expr1001 from qddwb where dwmc= :dwmc"), QStringLiteral("dwmc"),
            row.value(QStringLiteral("dwmc")))
        > 0)
        cancel(QStringLiteral("签单单位名称相同不能保存！"));
}

// The empty klx is caught first, since the later count by klx makes sense just for a value.
// Defaults are filled in for missing jfl and zk, while entered zeros stay.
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
    // A missing quantity or a text that is no number converts to 0 and is refused too. Negative
    // quantities pass.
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

// Accepts each row as it is, the same as a table without a rule.
void waitersBeforeSave(BoundRow&) { }

Money StockValue(Money price, double quantity)
{
    return price.times(quantity);
}

// Positive when more was counted than recorded: 12 against 10 gives 2, and 8 against 10 gives -2.
double StocktakingSurplus(double counted, double quantity)
{
    return counted - quantity;
}

// ---- display model ----

namespace {
constexpr int kMaxChunkRows = 8192; // a run of pages read in order grows to this
// The limit for rows in memory, 24576: three chunks of the largest size, so scrolling back a
// little finds its rows still held.
constexpr int kMaxHeldRows = 3 * kMaxChunkRows;

// A quote inside the name is doubled, as SQL asks: a"b becomes "a""b".
QString quotedColumn(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Quantities and rates: shortest text, never 1.23457e+06.
QString shortNumber(double v)
{
    // Four decimals are written and the zeros at the end dropped: 2.5000 becomes 2.5. The point
    // stops the loop, so 100.0000 becomes 100 and not 1. Anything below half of the fourth decimal
    // shows as 0.
    QString s = QString::number(v, 'f', 4);
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == QLatin1Char('0'))
        --end;
    if (end > 0 && s.at(end - 1) == QLatin1Char('.'))
        --end;
    s.truncate(end);
    return s;
}

// A result column by its whole name, any case ("a.iid" is no column of a result).
int fieldOf(const QSqlRecord& record, const QString& name)
{
    for (int c = 0; c < record.count(); ++c)
        if (record.fieldName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// The statement without its final "order by" outside brackets and quotes, for counting its rows or
// ordering them by the list's key; whole when a limit or offset follows the order, since they depend on it.
QString WithoutFinalOrder(const QString& sql)
{
    // Matches whole words: a letter or digit on either side rules the place out, so "reorder" and
    // "orders" are not taken for "order".
    const auto wordAt = [&](qsizetype i, QLatin1String word) {
        const qsizetype end = i + word.size();
        return sql.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0
            && (i == 0 || !sql[i - 1].isLetterOrNumber()) && (end >= sql.size() || !sql[end].isLetterOrNumber());
    };
    int depth = 0;
    QChar quote;
    qsizetype order = -1;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Inside quotes just the closing sign matters. A doubled quote closes and at once reopens
        // the text, which leaves the state right for the next character.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
        } else if (c == u'[') {
            quote = u']';
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && wordAt(i, QLatin1String("order"))) {
            qsizetype j = i + 5;
            while (j < sql.size() && sql[j].isSpace())
                ++j;
            // A later match replaces an earlier one, so the last "order by" at the outer level
            // counts. One in a subquery or a window's brackets has depth above 0 and stays.
            if (j > i + 5 && wordAt(j, QLatin1String("by")))
                order = i;
        } else if (depth == 0 && order >= 0 && (wordAt(i, QLatin1String("limit")) || wordAt(i, QLatin1String("offset")))) {
            return sql;
        }
    }
    return order < 0 ? sql : sql.left(order).trimmed();
}
} // namespace

DisplayModel::DisplayModel(QObject* parent) : QAbstractTableModel(parent) { }

// Takes the statement, its parameters and the key that orders the list and gives pages their
// place. Entries look like "name", "a.iid desc" or "+name collate gbk"; together they must
// identify a row, or paging by key could skip rows that share a key.
void DisplayModel::setStatement(const QString& sql, const QVariantMap& params, const QStringList& orderKey)
{
    const QString trimmed = sql.trimmed();
    m_params = params;
    // The parameters were replaced above, so the same statement with other values also takes this
    // short way: column names do not depend on them.
    if (trimmed == m_sql && orderKey == m_keyNames && !m_pageSource.isEmpty()) {
        refresh(); // the same list again (a refreshed screen): its key columns are known
        return;
    }
    m_sql = trimmed;
    m_keyNames = orderKey;
    m_pageSource.clear();
    m_key.clear();
    for (const QString& key : orderKey) {
        const QStringList words = key.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        KeyPart part;
        part.column = words.first();
        // The plus is kept as a flag and put back by keyTerm, because the bare name is needed to
        // look for the column in the result.
        if (part.column.startsWith(QLatin1Char('+'))) {
            part.column.remove(0, 1);
            part.byIndex = false;
        }
        part.resultColumn = part.column;
        for (int i = 1; i < words.size(); ++i) {
            if (words[i].compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0)
                part.descending = true;
            else if (words[i].compare(QLatin1String("collate"), Qt::CaseInsensitive) == 0 && i + 1 < words.size())
                part.collation = QStringLiteral(" collate ") + words[++i];
        }
        m_key.append(part);
    }
    refresh();
}

// Drops loaded pages and remembered keys, which belong to one state of the list. An end of -1
// matches no first row, so the next load starts again with a single page.
void DisplayModel::forget()
{
    m_chunks.clear();
    m_keyBefore.clear();
    m_lastLoadEnd = -1;
    m_lastLoadRows = 0;
}

// Key columns the statement does not select are put in front of its own columns, under names of their
// own, so that pages can be ordered and continued by them.
void DisplayModel::readKeyColumns()
{
    if (!m_pageSource.isEmpty())
        return;
    m_hiddenColumns = 0;
    if (m_key.isEmpty()) {
        m_pageSource = m_sql;
        return;
    }
    // Limit 0 gives the names of the result's columns without fetching a row.
    Query probe(QStringLiteral("select * from (") + m_sql + QStringLiteral(") limit 0"));
    for (auto it = m_params.begin(); it != m_params.end(); ++it)
        probe.bindVariant(it.key(), it.value());
    probe.exec();
    const QSqlRecord selected = probe.raw().record();
    QString front;
    int hidden = 0;
    for (int i = 0; i < m_key.size(); ++i) {
        KeyPart& k = m_key[i];
        if (fieldOf(selected, k.column) >= 0) {
            k.resultColumn = k.column;
            continue;
        }
        // The new name carries the key's position, so it is unique among the key columns. A
        // qualified key such as "a.iid" is never found by name and so always comes this way.
        k.resultColumn = QStringLiteral("dm_k%1").arg(i);
        front += k.column + QStringLiteral(" as ") + k.resultColumn + QStringLiteral(", ");
        ++hidden;
    }
    // The key orders every page, and it is the list's order: the statement's own would only sort it twice.
    const QString rows = WithoutFinalOrder(m_sql);
    if (front.isEmpty()) {
        m_pageSource = rows;
        return;
    }
    static const QRegularExpression selectWord(QStringLiteral("^select\\s+(?!distinct\\b|all\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = selectWord.match(m_sql);
    if (!m.hasMatch()) {
        // A column added to a distinct list could change its rows: read this one by position.
        qCWarning(lcCore) << "list key not selected, paged by position:" << m_sql;
        // Without a key, pages are read by offset in the statement's own order, which is why its
        // "order by" is kept here.
        m_key.clear();
        m_pageSource = m_sql;
        return;
    }
    // With key a.iid, "select name from t a" becomes "select a.iid as dm_k0, name from t a". The
    // position found in m_sql also fits the shortened text, since that is its beginning.
    m_pageSource = rows.left(m.capturedEnd()) + front + rows.mid(m.capturedEnd());
    // load and cell skip this many columns at the front of each row, so it must equal the number
    // of columns added.
    m_hiddenColumns = hidden;
}

// Reads the list anew within one model reset. m_rows has to be 0 before load(0): that is how load
// sees that the list is not counted yet and keeps just the rows it really read.
void DisplayModel::refresh()
{
    beginResetModel();
    forget();
    m_rows = 0;
    m_record = QSqlRecord();
    m_columnOf.clear();
    m_money.clear();
    try {
        if (!m_sql.isEmpty()) {
            readKeyColumns();
            load(0);
            const Chunk& firstPage = m_chunks.begin()->second;
            // A first page that is not full is the whole list, which saves the count.
            if (firstPage.rows < kPageRows) {
                m_rows = firstPage.rows;
            } else {
                // Counting needs no order: with one, SQLite sorts every row of a long list to count it.
                Query count(QStringLiteral("select count(*) from (") + WithoutFinalOrder(m_sql) + QLatin1Char(')'));
                for (auto it = m_params.begin(); it != m_params.end(); ++it)
                    count.bindVariant(it.key(), it.value());
                m_rows = count.first() ? count.value(0).toInt() : 0;
            }
            // If rows went away between reading the page and counting, the page is shortened so
            // that it does not reach past the list.
            m_chunks.begin()->second.rows = std::min(firstPage.rows, m_rows);
        }
    } catch (...) {
        // Leaves an empty list and ends the reset before passing the error on; otherwise attached
        // views would stay in the middle of a reset.
        forget();
        m_rows = 0;
        endResetModel();
        throw;
    }
    // Captions set before the statement had columns are applied now. They go straight into the
    // map, as the end of the reset makes views read the headers anyway.
    for (int i = 0; i < m_headers.size() && i < columnCount(); ++i)
        m_headerOverrides.insert(i, m_headers.at(i));
    endResetModel();
}

// Captions given to setHeaders and the extra money columns are kept and apply again to the next
// statement.
void DisplayModel::clear()
{
    beginResetModel();
    m_sql.clear();
    m_keyNames.clear();
    m_pageSource.clear();
    m_hiddenColumns = 0;
    m_params.clear();
    m_key.clear();
    forget();
    m_rows = 0;
    m_record = QSqlRecord();
    m_columnOf.clear();
    m_money.clear();
    m_headerOverrides.clear();
    endResetModel();
}

// A unary plus leaves the value as it is but keeps SQLite from using an index for the term.
QString DisplayModel::keyTerm(const KeyPart& k)
{
    return (k.byIndex ? QString() : QStringLiteral("+")) + quotedColumn(k.resultColumn);
}

// Builds the statement for one page and adds its parameters to params. With `after`, reading goes
// on behind that key, which spares SQLite walking over the earlier rows; without it, offset counts
// from the start, or from the end when fromEnd turns each direction round.
QString DisplayModel::pageSql(const QVariantList* after, QVariantMap& params, int rows, int offset, bool fromEnd) const
{
    QString sql = QStringLiteral("select * from (") + m_pageSource + QLatin1Char(')');
    QStringList order;
    // The key is unique and nulls sort first, so the key's order turned round is the list's order from its end.
    for (const KeyPart& k : m_key)
        order << keyTerm(k) + k.collation + (k.descending != fromEnd ? QStringLiteral(" desc") : QString());
    if (after) {
        // Rows after the key in the key's order; nulls come first ascending, last descending.
        QStringList alternatives;
        QStringList equalSoFar;
        // After the key ("B", 7), both ascending, the condition is (name > B) or (name = B and iid
        // > 7): each alternative holds the earlier parts equal and goes beyond in the next one.
        for (int i = 0; i < m_key.size(); ++i) {
            const KeyPart& k = m_key[i];
            // The comparison uses the same collation as the order; with another, rows near the
            // page's edge could be repeated or left out.
            const QString col = keyTerm(k) + k.collation;
            const QVariant& v = after->at(i);
            const QString name = QStringLiteral("dm_k%1").arg(i);
            if (!v.isNull())
                params.insert(name, v);
            QString beyond;
            // Nulls are last in a descending part, so nothing lies beyond one and the part adds no
            // alternative. Ascending, each value that is not null comes after it.
            if (v.isNull())
                beyond = k.descending ? QString() : col + QStringLiteral(" is not null");
            else
                beyond = k.descending ? QStringLiteral("(%1 < :%2 or %1 is null)").arg(col, name)
                                      : QStringLiteral("%1 > :%2").arg(col, name);
            if (!beyond.isEmpty())
                alternatives << QLatin1Char('(') + QStringList(equalSoFar + QStringList {beyond}).join(QStringLiteral(" and ")) + QLatin1Char(')');
            equalSoFar << (v.isNull() ? col + QStringLiteral(" is null") : QStringLiteral("%1 = :%2").arg(col, name));
        }
        // No alternative means no row can follow the key, and "where 0" yields none.
        sql += QStringLiteral(" where ") + (alternatives.isEmpty() ? QStringLiteral("0") : alternatives.join(QStringLiteral(" or ")));
    }
    if (!order.isEmpty())
        sql += QStringLiteral(" order by ") + order.join(QStringLiteral(", "));
    sql += QStringLiteral(" limit :dm_limit");
    params.insert(QStringLiteral("dm_limit"), rows);
    if (!after) {
        sql += QStringLiteral(" offset :dm_offset");
        params.insert(QStringLiteral("dm_offset"), offset);
    }
    return sql;
}

// Reads rows from `first` into a new chunk, forwards from a known key if there is one, else by
// position. Const because views ask for cells through const methods; what it changes is the cache
// and, on the first load, the column data.
void DisplayModel::load(int first) const
{
    int rows = kPageRows;
    // A load that begins where the last one ended doubles its size up to kMaxChunkRows, so reading
    // a long list in order takes few statements while a jump costs one page.
    if (first == m_lastLoadEnd)
        rows = std::min(2 * m_lastLoadRows, kMaxChunkRows);
    // Stops where the next held chunk begins, so that chunks do not overlap: from row 200 with a
    // chunk at 300, at most 100 rows are read.
    const auto next = m_chunks.lower_bound(first);
    if (next != m_chunks.end())
        rows = std::min(rows, next->first - first);
    // Keeps within the counted list. The first page is left out since m_rows is still 0 when it is
    // loaded.
    if (!m_sql.isEmpty() && first > 0)
        rows = std::max(0, std::min(rows, m_rows - first));

    // A copy, because pageSql adds this page's own values, which must not stay among the
    // statement's parameters.
    QVariantMap params = m_params;
    const auto key = m_key.isEmpty() ? m_keyBefore.end() : m_keyBefore.find(first);
    const bool keyed = key != m_keyBefore.end();
    // A page without a key to read on from is read by position, from the list's end when that is nearer
    // ("go to the last line", then up).
    const int fromEndOffset = m_rows - first - rows;
    // For rows 900 to 949 of 1000, 50 rows follow, so reading backwards skips 50 instead of 900.
    // This needs a key, since without one the order cannot be turned round.
    const bool fromEnd = !keyed && !m_key.isEmpty() && first > 0 && fromEndOffset < first;
    const QString sql = pageSql(keyed ? &key->second : nullptr, params, rows, fromEnd ? fromEndOffset : first, fromEnd);

    Chunk chunk;
    chunk.first = first;
    chunk.rows = rows;
    {
        // The statement is finished when this block ends: nothing stays open between pages.
        Query q(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.bindVariant(it.key(), it.value());
        q.exec();
        auto* self = const_cast<DisplayModel*>(this);
        const QSqlRecord result = q.raw().record();
        // Column names and money flags are set by the first load after a refresh and hold for its
        // later pages.
        if (self->m_record.isEmpty()) {
            self->m_record = result;
            // The hidden columns are in front, and after each removal the next one is at position
            // 0.
            for (int c = 0; c < m_hiddenColumns; ++c)
                self->m_record.remove(0);
            for (int c = 0; c < m_record.count(); ++c) {
                const QString name = m_record.fieldName(c).toLower();
                // When two columns share a name, a lookup by name finds the first.
                if (!m_columnOf.contains(name))
                    self->m_columnOf.insert(name, c);
                self->m_money.push_back(m_extraMoney.contains(name) || dataModule().MoneyColumns().contains(name));
            }
        }
        const int columns = result.count();
        QList<int> keyColumns;
        for (const KeyPart& k : m_key)
            keyColumns << fieldOf(result, k.resultColumn);
        const size_t stride = size_t(columns);
        chunk.cells.resize(size_t(rows) * stride); // rows gone since the count read empty
        int read = 0;
        while (read < rows && q.next()) {
            // Rows read from the end arrive last one first and are filled in from the bottom: of
            // 50, the first goes to place 49. The chunk is thus in list order either way.
            const size_t at = size_t(fromEnd ? rows - 1 - read : read) * stride;
            for (int c = 0; c < columns; ++c)
                chunk.cells[at + size_t(c)] = q.value(c);
            ++read;
        }
        if (m_rows == 0 && first == 0)
            chunk.rows = read; // the first page before the list is counted
        chunk.cells.resize(size_t(chunk.rows) * stride);
        // The key at each page's end, for the next page to be read on from.
        if (!keyColumns.isEmpty()) {
            // Covers the places really filled: the lower ones after a backward read, the upper
            // ones after a forward read that came up short.
            for (int p = fromEnd ? rows - read : 0; p < (fromEnd ? rows : read); ++p) {
                // Keys are kept at multiples of kPageRows, where chunkOf begins its loads, and at
                // the end of the chunk.
                if ((first + p + 1) % kPageRows != 0 && p != rows - 1)
                    continue;
                QVariantList values;
                for (int c : keyColumns)
                    values << (c >= 0 ? chunk.cells[size_t(p) * stride + size_t(c)] : QVariant());
                // Stored under the number of the row that follows. These keys remain when their
                // chunk is dropped, so a page can be read again by key later.
                m_keyBefore[first + p + 1] = values;
            }
        }
    }
    chunk.used = ++m_clock;
    m_lastLoadEnd = first + chunk.rows;
    m_lastLoadRows = std::max(chunk.rows, kPageRows);
    // Counts the new chunk before it is stored, so the loop below makes room for it and cannot
    // choose it for removal.
    int held = chunk.rows;
    for (const auto& [start, c] : m_chunks)
        held += c.rows;
    while (held > kMaxHeldRows && !m_chunks.empty()) {
        auto oldest = m_chunks.begin();
        // The clock value is raised at each use, so the smallest one marks the chunk that was left
        // alone the longest.
        for (auto it = m_chunks.begin(); it != m_chunks.end(); ++it)
            if (it->second.used < oldest->second.used)
                oldest = it;
        held -= oldest->second.rows;
        m_chunks.erase(oldest);
    }
    m_chunks[first] = std::move(chunk);
}

// Finds the first chunk that starts after the row and steps back one; that is the one chunk that
// can hold it. The reference lasts until a later load drops the chunk.
const DisplayModel::Chunk& DisplayModel::chunkOf(int row) const
{
    auto it = m_chunks.upper_bound(row);
    if (it != m_chunks.begin()) {
        --it;
        if (row < it->second.first + it->second.rows) {
            it->second.used = ++m_clock;
            return it->second;
        }
    }
    // Rounds down to the start of a page: with pages of 100 rows, row 250 would load from 200.
    const int first = row / kPageRows * kPageRows;
    load(first);
    return m_chunks.at(first);
}

// Null for a place outside the list, including column -1 from a name that was not found. The
// pointer leads into a chunk, so it must be used before another cell is asked for.
const QVariant* DisplayModel::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_record.count())
        return nullptr;
    try {
        const Chunk& c = chunkOf(row);
        // A stored row includes the hidden key columns, so both its width and the column's place
        // in it are shifted by their number.
        const size_t stride = size_t(m_record.count() + m_hiddenColumns);
        return &c.cells[size_t(row - c.first) * stride + size_t(m_hiddenColumns + column)];
    } catch (const DbError& e) {
        // A page that cannot be read (the database went away) shows empty cells.
        qCWarning(lcCore) << "list page:" << e.context();
        return nullptr;
    }
}

int DisplayModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DisplayModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_record.count();
}

// Names are remembered for columns not loaded yet, and columns already there are marked at once.
// No change is signalled, so it is best called before the list is shown.
void DisplayModel::addMoneyColumns(const QStringList& names)
{
    for (const QString& n : names) {
        m_extraMoney.insert(n.toLower());
        const int c = columnIndex(n);
        if (c >= 0 && size_t(c) < m_money.size())
            m_money[size_t(c)] = true;
    }
}

// The captions are kept for later refreshes too; those beyond the present columns wait until a
// statement has that many.
void DisplayModel::setHeaders(const QStringList& captions)
{
    m_headers = captions;
    for (int i = 0; i < m_headers.size() && i < columnCount(); ++i)
        setHeaderData(i, Qt::Horizontal, m_headers.at(i));
}

QVariant DisplayModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        // A caption that was set wins, then the field's own name, then Qt's default, which numbers
        // the sections.
        const auto it = m_headerOverrides.constFind(section);
        if (it != m_headerOverrides.constEnd())
            return *it;
        if (section >= 0 && section < m_record.count())
            return m_record.fieldName(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DisplayModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    // Stays through refreshes until clear() or another caption for the same column.
    m_headerOverrides.insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}

QVariant DisplayModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant* v = cell(index.row(), index.column());
    if (!v)
        return {};
    // The edit role gives the stored value without formatting. A null also passes unformatted, so
    // an empty amount does not show as zero.
    if (role != Qt::DisplayRole || v->isNull())
        return *v;
    // Asked before the type, so an amount stored as a double gets its two decimals rather than the
    // short form.
    if (m_money[size_t(index.column())])
        return Money::fromVariant(*v).format(2);
    if (v->typeId() == QMetaType::Double)
        return shortNumber(v->toDouble());
    return *v;
}

QSqlRecord DisplayModel::record() const
{
    return m_record;
}

// Holds the stored values, not the shown texts. A cell that cannot be read leaves its field as it
// is in the template, so the caller still gets all columns.
QSqlRecord DisplayModel::record(int row) const
{
    QSqlRecord r = m_record;
    for (int c = 0; c < r.count(); ++c)
        if (const QVariant* v = cell(row, c))
            r.setValue(c, *v);
    return r;
}

int DisplayModel::columnIndex(const QString& column) const
{
    return m_columnOf.value(column.toLower(), -1);
}

QVariant DisplayModel::rawValue(int row, int column) const
{
    const QVariant* v = cell(row, column);
    return v ? *v : QVariant();
}

QVariant DisplayModel::rawValue(int row, const QString& column) const
{
    return rawValue(row, columnIndex(column));
}

// Compares stored values from the top and returns the first match. Pages are loaded on the way, so
// a value that is missing makes it read the whole list, and pages held before may be dropped.
int DisplayModel::rowOf(const QString& column, const QVariant& value) const
{
    const int c = columnIndex(column);
    if (c < 0)
        return -1;
    for (int r = 0; r < m_rows; ++r)
        if (rawValue(r, c) == value)
            return r;
    return -1;
}

// Rows in memory at the moment, which for a long list is less than rowCount and stays within
// kMaxHeldRows.
int DisplayModel::heldRows() const
{
    int held = 0;
    for (const auto& [start, c] : m_chunks)
        held += c.rows;
    return held;
}
