// The member query screens' shared pieces.
#include "members/card_query_support.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSqlRecord>
#include <QTableView>
#include <QUrl>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/money.h"
#include "core/routines.h"
#include "core/settings.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/help_guide.h"
#include "platform/widgets/prompts.h"
#include "platform/xls/grid_export.h"

// Turns filter fields into SQL conditions, statements into rows of text, and query models into
// arranged grids. The date readers hand over a valid or an invalid QDate, and the condition
// builder skips invalid bounds, so an empty field simply adds nothing. QueryConditions grows the
// statement and its parameter map side by side, with typed text travelling as a bound value.
// StatementTextRows runs such a pair for export.
bool FieldDate(const DateField* field, const QString& caption, QDate* date)
{
    *date = field->date();
    if (date->isValid())
        return true;
    InfoBox(caption + QStringLiteral("：日期格式不对，应为yyyy-mm-dd！"));
    return false;
}

DateField* MakeDateField(QWidget* parent, const char* objectName, const QString& buttonText)
{
    auto* f = new DateField(parent, buttonText);
    f->setObjectName(QString::fromLatin1(objectName));
    f->edit()->setObjectName(QString::fromLatin1(objectName));
    return f;
}

bool OptionalFieldDate(const DateField* field, const QString& caption, QDate* date)
{
    *date = QDate();
    // The empty test comes first, so FieldDate and its message are reached only for text that was
    // really typed; the reset above leaves an invalid date for the empty case.
    return field->text().isEmpty() || FieldDate(field, caption, date);
}

// Column khmc with the text "Li" adds " and khmc like :khmc" and binds "Li%".
void QueryConditions::addStartsWith(const QString& column, const QString& parameter, const QString& text)
{
    if (!text.isEmpty())
        add(column + QStringLiteral(" like :") + parameter, parameter, text + QStringLiteral("%"));
}

// The parameter names are fixed, so a statement can hold one date range: a second call would
// replace the values bound for the first. Both bounds are inclusive.
void QueryConditions::addDateRange(const QString& column, const QDate& from, const QDate& to)
{
    if (from.isValid())
        add(column + QStringLiteral(">= :from"), QStringLiteral("from"), dates::toDb(from));
    if (to.isValid())
        add(column + QStringLiteral("<= :to"), QStringLiteral("to"), dates::toDb(to));
}

// The text starts with "and", so the statement must already contain a where clause with a
// condition. A parameter name used twice keeps only the later value.
void QueryConditions::add(const QString& condition, const QString& parameter, const QVariant& value)
{
    m_sql += QStringLiteral(" and ") + condition;
    m_params.insert(parameter, value);
}

QueryConditions CardHolderConditions(const QString& statement, const QString& cardPrefix, const QString& holder,
    const QString& dateColumn, const QDate& from, const QDate& to)
{
    QueryConditions q(statement);
    // Bound even when the prefix is empty, because the statement already names :khkh; the value is
    // then "%", which matches every card number that is not null.
    q.bind(QStringLiteral("khkh"), cardPrefix + QStringLiteral("%"));
    q.addStartsWith(QStringLiteral("khmc"), QStringLiteral("khmc"), holder);
    q.addDateRange(dateColumn, from, to);
    return q;
}

QString MoneySumText(const QVariant& sum)
{
    // SQL gives a null sum, not zero, when no row matched.
    return sum.isNull() ? QStringLiteral("0") : Money::fromVariant(sum).toShortText();
}

QString NumberSumText(const QVariant& sum)
{
    return sum.isNull() ? QStringLiteral("0") : FormatNumber(sum.toDouble());
}

TextRows StatementTextRows(
    const QString& sql, const QVariantMap& params, const QStringList& titles, const QList<int>& moneyColumns)
{
    Query q(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindVariant(it.key(), it.value());
    q.exec();
    TextRows rows;
    rows << titles;
    while (q.next()) {
        QStringList row;
        // Columns are read by position, so the select list must follow the order of the titles;
        // columns beyond the last title are left out.
        for (int c = 0; c < titles.size(); ++c) {
            // Null is tested before the money case, so a missing amount exports as a blank cell.
            const QVariant v = q.raw().value(c);
            if (v.isNull())
                row << QString();
            else
                row << (moneyColumns.contains(c) ? Money::fromVariant(v).format(2) : v.toString());
        }
        rows << row;
    }
    return rows;
}

void ShowFirstRow(QTableView* grid)
{
    grid->resizeColumnsToContents();
    if (grid->model() && grid->model()->rowCount() > 0)
        grid->setCurrentIndex(grid->model()->index(0, 0));
}

// The result 0 also covers an empty grid, so it does not prove that a row exists.
int CurrentRow(const QTableView* grid)
{
    const QModelIndex i = grid->currentIndex();
    return i.isValid() ? i.row() : 0;
}

void ArrangeColumns(QTableView* grid, const QList<GridColumn>& columns)
{
    auto* model = qobject_cast<DisplayModel*>(grid->model());
    if (!model)
        return;
    const QSqlRecord rec = model->record();
    QHeaderView* header = grid->horizontalHeader();
    for (int i = 0; i < rec.count(); ++i)
        grid->setColumnHidden(i, true);
    for (int k = 0; k < columns.size(); ++k) {
        const int logical = rec.indexOf(columns[k].field);
        if (logical < 0)
            continue;
        model->setHeaderData(logical, Qt::Horizontal, columns[k].title);
        grid->setColumnHidden(logical, false);
        // Each move shifts other sections, so the current visual position is looked up every time.
        // With fields A, B, C and wanted columns C, A: C moves from 2 to 0, giving C, A, B, and A
        // is then found at 1, where it belongs.
        header->moveSection(header->visualIndex(logical), k);
    }
    grid->resizeColumnsToContents();
}
