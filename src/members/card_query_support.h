// What the member query screens share: the totals bar, date checks, filters, exports and help.
#pragma once

#include "platform/widgets/totals_bar.h"

#include <QDate>
#include <QList>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/xls/xls_writer.h"

class DateField;
class DisplayModel;
class QLabel;
class QTableView;
class QWidget;

// A status bar of caption/value pairs: captions in panels 0, 2, 4 …, values in panels 1, 3, 5 ….
// The date of a date field for a query: true with the date when the text is a date; otherwise
// shows "<caption>：日期格式不对，应为yyyy-mm-dd！" and returns false.
bool FieldDate(const DateField* field, const QString& caption, QDate* date);

// A date field with its given object name on the field and its edit, and its picker button text.
DateField* MakeDateField(QWidget* parent, const char* objectName, const QString& buttonText = QStringLiteral("..."));

// An optional date bound: true with an invalid date when the field is empty, with the date when
// it holds one; otherwise shows the message of FieldDate and returns false.
bool OptionalFieldDate(const DateField* field, const QString& caption, QDate* date);

// Conditions of a query statement, each added with its own named parameter.
class QueryConditions {
public:
    explicit QueryConditions(QString statement) : m_sql(std::move(statement)) { }
    // Appends " and <condition>" with the parameter bound to value.
    void add(const QString& condition, const QString& parameter, const QVariant& value);
    // " and <column> like :parameter" with text + "%", when the text is not empty.
    void addStartsWith(const QString& column, const QString& parameter, const QString& text);
    // The bounds of a date column that are valid dates (parameters from and to).
    void addDateRange(const QString& column, const QDate& from, const QDate& to);
    void bind(const QString& parameter, const QVariant& value) { m_params.insert(parameter, value); }
    void append(const QString& text) { m_sql += text; }
    QString sql() const { return m_sql; }
    const QVariantMap& params() const { return m_params; }

private:
    QString m_sql;
    QVariantMap m_params;
};

// The card and holder criteria of a statement ending in "khkh like :khkh": the card number as a
// prefix, the holder's name as a prefix of khmc and the valid bounds of the date column.
QueryConditions CardHolderConditions(const QString& statement, const QString& cardPrefix, const QString& holder,
    const QString& dateColumn, const QDate& from, const QDate& to);

// A money sum column as plain decimal text ("1250", "37.5"; "0" for no rows).
QString MoneySumText(const QVariant& sum);
// A number sum as plain decimal text ("0" for no rows).
QString NumberSumText(const QVariant& sum);

// The rows of a statement as texts under a title row, for ExportRowsToExcel: the columns at
// moneyColumns as "0.00", everything else as its stored text.
TextRows StatementTextRows(
    const QString& sql, const QVariantMap& params, const QStringList& titles, const QList<int>& moneyColumns = {});

// Grid columns sized to their contents and the first row made current.
void ShowFirstRow(QTableView* grid);
// Row of the grid's current index, 0 when none.
int CurrentRow(const QTableView* grid);

// A grid column: the field it shows and its title.
struct GridColumn {
    QString field;
    QString title;
};
// Shows exactly these columns of the grid's query model, in this order, under these titles.
void ArrangeColumns(QTableView* grid, const QList<GridColumn>& columns);
