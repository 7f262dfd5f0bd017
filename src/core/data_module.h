// The data module: the connection, the schema, the bound tables and their save rules.
#pragma once

#include <QHash>
#include <QSet>
#include <QSqlQueryModel>
#include <QString>
#include <QVariantMap>

#include "core/db.h"

#include <functional>

// A save rule refused the row: the row stays unsaved. The message, if any, was already shown.
class PostCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "post cancelled"; }
};

// A row being posted to a bound table: column name → value (any case).
class BoundRow {
public:
    BoundRow() = default;
    BoundRow(const QVariantMap& values);  // NOLINT: rows are written as maps
    QVariant value(const QString& column) const;
    QString str(const QString& column) const;
    bool isNull(const QString& column) const;  // absent, null or empty text
    void set(const QString& column, const QVariant& v);
    const QVariantMap& values() const { return m_values; }

private:
    QString key(const QString& column) const;
    QVariantMap m_values;
};

// A table edited directly by a grid or dialog; its save rule runs on every new row.
class BoundTable {
public:
    using Rule = std::function<void(BoundRow&)>;  // throws PostCancelled to refuse
    BoundTable(QString table, Rule rule = {}) : m_table(std::move(table)), m_rule(std::move(rule)) {}
    const QString& table() const { return m_table; }
    void setRule(Rule r) { m_rule = std::move(r); }

    // Runs the save rule, then inserts; returns the new iid. Throws PostCancelled or DbError.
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
    // Throws DbError when the file is not a database of this program or cannot be read.
    void OpenDatabase(const QString& path);
    void CloseDatabase();

    // Declared size of a text column ("VARCHAR(80)" → 80); 0 when none.
    int ColumnSize(const QString& table, const QString& column);
    // Column names declared CURRENCY in any table, lower-cased.
    const QSet<QString>& MoneyColumns();

    BoundTable tftsz{QStringLiteral("ftb")};
    BoundTable tsfxm{QStringLiteral("sfxmb")};
    BoundTable txhlsb{QStringLiteral("ftxhmxlsb")};
    BoundTable txhlsb2{QStringLiteral("ftxhmxlsb2")};
    BoundTable tqddw{QStringLiteral("qddwb")};
    BoundTable tklx{QStringLiteral("fyklxb")};
    BoundTable cprk{QStringLiteral("cprkb")};
    BoundTable cpck{QStringLiteral("cpckb")};
    BoundTable cppd{QStringLiteral("cppdb")};
    BoundTable tfwy{QStringLiteral("fwydjb")};
    BoundTable quserk{QStringLiteral("userk")};
    BoundTable subfunk{QStringLiteral("scd")};
    BoundTable qsave3{QStringLiteral("x_fwylsb")};

private:
    void applySchema();
    void registerFunctions();
    QHash<QString, QHash<QString, QString>> m_declTypes;  // table → column → declared type
    QSet<QString> m_moneyColumns;
    bool m_moneyLoaded = false;
};

DataModule& dataModule();

// Work done once when a new database file is created, after its schema, in the same transaction
// (rows that need code, such as hashed passwords).
void AddFirstStartSeeder(std::function<void()> seeder);

// The application id that marks a database file as this program's.
constexpr int kApplicationId = 0x4B54560A;

// Save rules of the bound tables.
void tftszBeforePost(BoundRow& row);
void txhlsbBeforePost(BoundRow& row);
void tqddwBeforePost(BoundRow& row);
void tklxBeforePost(BoundRow& row);
void cprkBeforePost(BoundRow& row);
void cpckBeforePost(BoundRow& row);
void tfwyBeforePost(BoundRow& row);

// Calculated fields: stock value of a stock row, stocktaking surplus.
Money kcje2(Money dj, double kcsl);
double yksl(double pdsl, double kcsl);

// A grid's read-only model: money columns shown as "0.00", dates as stored text.
class DisplayModel : public QSqlQueryModel {
    Q_OBJECT
public:
    explicit DisplayModel(QObject* parent = nullptr);
    // Runs the query on dataModule's connection; the statement's parameters are bound by name.
    void setStatement(const QString& sql, const QVariantMap& params = {});
    void refresh();
    void addMoneyColumns(const QStringList& names);
    void setHeaders(const QStringList& captions);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Raw stored value of a column of a row, by column name.
    QVariant rawValue(int row, const QString& column) const;
    int rowOf(const QString& column, const QVariant& value) const;

private:
    QString m_sql;
    QVariantMap m_params;
    QSet<QString> m_extraMoney;
    QStringList m_headers;
};
