// The data module: the connection, the schema, the bound tables and their save rules.
#pragma once

#include <QHash>
#include <QSet>
#include <QAbstractTableModel>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

#include "core/db.h"

#include <functional>
#include <map>
#include <vector>

// A save rule refused the row: the row stays unsaved. The message, if any, is for the caller to show.
class SaveRefused : public std::exception {
public:
    explicit SaveRefused(QString message = {}) : m_message(std::move(message)) { }
    const char* what() const noexcept override { return "save refused"; }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A row being posted to a bound table: column name → value (any case).
class BoundRow {
public:
    BoundRow() = default;
    BoundRow(const QVariantMap& values); // NOLINT: rows are written as maps
    QVariant value(const QString& column) const;
    QString str(const QString& column) const;
    bool isNull(const QString& column) const; // absent, null or empty text
    void set(const QString& column, const QVariant& v);
    const QVariantMap& values() const { return m_values; }

private:
    QString key(const QString& column) const;
    QVariantMap m_values;
};

// A table edited directly by a grid or dialog; its save rule runs on every new row.
class BoundTable {
public:
    using Rule = std::function<void(BoundRow&)>; // throws SaveRefused to refuse
    BoundTable(QString table, Rule rule = {}) : m_table(std::move(table)), m_rule(std::move(rule)) { }
    const QString& table() const { return m_table; }
    void setRule(Rule r) { m_rule = std::move(r); }

    // Runs the save rule, then inserts; returns the new iid. Throws SaveRefused or DbError.
    qint64 insert(BoundRow row);
    // Updates the row with this iid (save rules apply to new rows only).
    void update(qint64 iid, const QVariantMap& values);
    void remove(qint64 iid);

private:
    QString m_table;
    Rule m_rule;
};

class DataModule {
public:
    DataModule();
    Connection connection;

    // Opens the program's database file, creating it from the schema when it does not exist.
    // Throws DbError, leaving the file untouched, when it is not a database of this program, was
    // written by a newer program, cannot be read, or cannot be written.
    void OpenDatabase(const QString& path);
    void CloseDatabase();

    // Declared size of a text column ("VARCHAR(80)" → 80); 0 when none.
    int ColumnSize(const QString& table, const QString& column);
    // Column names declared CURRENCY in any table, lower-cased.
    const QSet<QString>& MoneyColumns();

    BoundTable rooms {QStringLiteral("ftb")};
    BoundTable items {QStringLiteral("sfxmb")};
    BoundTable roomLines {QStringLiteral("ftxhmxlsb")};
    BoundTable batchLines {QStringLiteral("ftxhmxlsb2")};
    BoundTable signCompanies {QStringLiteral("qddwb")};
    BoundTable cardTypes {QStringLiteral("fyklxb")};
    BoundTable stockIn {QStringLiteral("cprkb")};
    BoundTable stockOut {QStringLiteral("cpckb")};
    BoundTable stocktaking {QStringLiteral("cppdb")};
    BoundTable waiters {QStringLiteral("fwydjb")};
    BoundTable operators {QStringLiteral("userk")};
    BoundTable menuFunctions {QStringLiteral("scd")};
    BoundTable tempWaiters {QStringLiteral("x_fwylsb")};

private:
    void applySchema();
    void registerFunctions();
    QHash<QString, QHash<QString, QString>> m_declTypes; // table → column → declared type
    QSet<QString> m_moneyColumns;
    bool m_moneyLoaded = false;
};

DataModule& dataModule();

// The refusal of a text longer than its column (SQLite keeps any length), naming the field, the
// limit and the text; empty when it fits.
QString TooLongText(const QString& table, const QString& column, const QString& text, const QString& label);

// Work done once when a new database file is created, after its schema, in the same transaction
// (rows that need code, such as hashed passwords).
void AddFirstStartSeeder(std::function<void()> seeder);

// The application id that marks a database file as this program's.
constexpr int kApplicationId = 0x4B54560A;

// The number of the program's last schema file: a database whose user_version is higher was
// written by a newer program.
int SchemaVersion();
// The cause shown when a database's user_version is higher than SchemaVersion().
QString NewerDatabaseCause(int version);

// Save rules of the bound tables.
void roomsBeforeSave(BoundRow& row);
void roomLinesBeforeSave(BoundRow& row);
void signCompaniesBeforeSave(BoundRow& row);
void cardTypesBeforeSave(BoundRow& row);
void stockInBeforeSave(BoundRow& row);
void stockOutBeforeSave(BoundRow& row);
void waitersBeforeSave(BoundRow& row);

// Calculated fields: stock value of a stock row, stocktaking surplus.
Money StockValue(Money price, double quantity);
double StocktakingSurplus(double counted, double quantity);

// A grid's read-only model: money columns shown as "0.00", dates as stored text.
// Rows are read in pages as they are asked for, each page by one short statement, so no cursor stays
// open between pages (a half-read statement would keep its read snapshot and stop checkpoints), and a
// long list holds only the pages last used. rowCount() is the whole list (counted by the database):
// every row can be reached by index, so exports, prints and look-ups see the whole list.
class DisplayModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageRows = 256;
    explicit DisplayModel(QObject* parent = nullptr);
    // Runs the query on dataModule's connection; the statement's parameters are bound by name.
    // orderKey: the statement's order ("xfrq desc", "fjh collate gbk", "+iid"), unique together; pages
    // are then read on from the last row's key. A key column the statement does not select (a table's
    // iid, "a.iid", rowid) is read beside the row but not shown. Without a key pages are read by
    // position.
    void setStatement(const QString& sql, const QVariantMap& params = {}, const QStringList& orderKey = {});
    void refresh();
    // No statement, no rows, no columns.
    void clear();
    void addMoneyColumns(const QStringList& names);
    void setHeaders(const QStringList& captions);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;

    // The result's columns (names and types, no values); with a row, that row's values.
    QSqlRecord record() const;
    QSqlRecord record(int row) const;
    // Raw stored value of a column of a row, by column name (any case) or position.
    QVariant rawValue(int row, const QString& column) const;
    QVariant rawValue(int row, int column) const;
    int columnIndex(const QString& column) const; // -1 when the result has no such column
    int rowOf(const QString& column, const QVariant& value) const;
    // Rows held in memory now (at most a few pages).
    int heldRows() const;

private:
    struct Chunk {
        int first = 0;
        int rows = 0;
        std::vector<QVariant> cells; // row-major
        quint64 used = 0;
    };
    struct KeyPart {
        QString column; // as the statement's tables name it
        QString resultColumn; // as the page statement names it
        QString collation; // " collate gbk" or empty
        bool descending = false;
        bool byIndex = true; // false for "+iid": the statement keeps the planner off that column's index
    };
    static QString keyTerm(const KeyPart& k);
    const QVariant* cell(int row, int column) const;
    const Chunk& chunkOf(int row) const;
    void load(int first) const;
    QString pageSql(const QVariantList* after, QVariantMap& params, int rows, int offset, bool fromEnd) const;
    void forget();

    void readKeyColumns();

    QString m_sql;
    QStringList m_keyNames; // as given
    QString m_pageSource; // m_sql with the key columns it does not select in front; empty until worked out
    int m_hiddenColumns = 0; // those key columns, read first in each row of a page
    QVariantMap m_params;
    QList<KeyPart> m_key;
    QSet<QString> m_extraMoney;
    QStringList m_headers;
    QHash<int, QVariant> m_headerOverrides;
    QSqlRecord m_record;
    QHash<QString, int> m_columnOf; // lower-cased name -> first column of that name
    std::vector<bool> m_money; // per column, decided once per query
    int m_rows = 0;
    mutable std::map<int, Chunk> m_chunks; // by first row
    mutable std::map<int, QVariantList> m_keyBefore; // row -> order key of the row before it
    mutable quint64 m_clock = 0;
    mutable int m_lastLoadEnd = -1;
    mutable int m_lastLoadRows = 0;
};
