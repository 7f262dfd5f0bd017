// The lists of the wine windows: a row-number column "序号", then columns of one statement's rows.
#include "wine/wine_grid.h"

#include <QHeaderView>
#include <QTableView>

#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/grid_wheel.h"
#include "platform/xls/grid_export.h"

// Keeps the rows of one SQL statement in memory and shows them in a table view, with helpers that
// build the view, move its selection, export it and close its window. open() stores the statement
// and its parameters and hands over to reload(), which runs it and swaps the rows inside a model
// reset. That reset also prompts the grid from MakeWineGrid to refit its columns. Painting reads
// the stored rows by lower-case field name and runs no query. A mouse click can copy the row's key
// into the shared CurRowKey.
WineRowsModel::WineRowsModel(Columns columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void WineRowsModel::open(const QString& sql, const QVariantMap& params)
{
    m_sql = sql;
    m_params = params;
    reload();
}

void WineRowsModel::reload()
{
    // Rows are gathered in a local list first, so a query that throws leaves the rows already on
    // screen untouched.
    QList<QVariantMap> rows;
    if (!m_sql.isEmpty()) {
        Query q(m_sql);
        for (auto it = m_params.begin(); it != m_params.end(); ++it)
            q.bindVariant(it.key(), it.value());
        q.exec();
        while (q.next()) {
            QVariantMap row;
            const QVariantMap r = q.row();
            // Keys are stored in lower case because value() lowers the name it is asked for; both
            // sides must agree or every lookup comes back empty.
            for (auto it = r.begin(); it != r.end(); ++it)
                row.insert(it.key().toLower(), it.value());
            rows.append(row);
        }
    }
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void WineRowsModel::clear()
{
    beginResetModel();
    m_sql.clear();
    m_params.clear();
    m_rows.clear();
    endResetModel();
}

int WineRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int WineRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size()) + m_offset;
}

QVariant WineRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const bool number = m_offset == 1 && index.column() == 0;
    if (role == Qt::TextAlignmentRole && number)
        return int(Qt::AlignLeft | Qt::AlignTop);
    if (role != Qt::DisplayRole)
        return {};
    if (number)
        return index.row() + 1;
    // The offset skips the row-number column: with numbering on, view column 2 is entry 1 of
    // m_columns.
    const QVariant v = value(index.row(), m_columns.at(index.column() - m_offset).first);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return FormatNumber(v.toDouble());
    return v.toString();
}

QVariant WineRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (m_offset == 1 && section == 0)
        return QStringLiteral("序号");
    const int c = section - m_offset;
    return c >= 0 && c < m_columns.size() ? m_columns.at(c).second : QString();
}

QVariant WineRowsModel::value(int row, const QString& field) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).value(field.toLower()) : QVariant();
}

// Because 0 also means no match, the result cannot tell a hit on the first row from a miss. An
// empty key matches the first row.
int WineRowsModel::rowStartingWith(const QString& field, const QString& key) const
{
    for (int r = 0; r < m_rows.size(); ++r)
        if (value(r, field).toString().startsWith(key, Qt::CaseInsensitive))
            return r;
    return 0;
}

QTableView* MakeWineGrid(QWidget* parent, WineRowsModel* model)
{
    QTableView* grid = MakeReadOnlyGrid(parent, "DBGrid1", model);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    GridWheelRows::install(grid);
    // Columns widen to what they hold, so deposit and take-out times show whole.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, [grid] {
        // An empty result keeps the present widths instead of shrinking the columns to their
        // captions.
        if (grid->model()->rowCount() > 0)
            grid->resizeColumnsToContents();
    });
    return grid;
}

int SelectedRowIndex(const QTableView* grid)
{
    const QModelIndex i = grid->currentIndex();
    return i.isValid() && grid->model()->rowCount() > 0 ? i.row() : -1;
}

void SelectRow(QTableView* grid, int row)
{
    // Prefers column 1, the first data column when rows are numbered. A row out of range is
    // ignored, so SelectLastRow on an empty list, which passes -1, does nothing.
    if (row >= 0 && row < grid->model()->rowCount())
        grid->setCurrentIndex(grid->model()->index(row, grid->model()->columnCount() > 1 ? 1 : 0));
}

void SelectLastRow(QTableView* grid)
{
    SelectRow(grid, grid->model()->rowCount() - 1);
}

void ExportWineList(QTableView* grid, const WineRowsModel* model)
{
    if (model->isOpen() && model->rowCount() > 0)
        ExportNumberedGridToXls(grid);
}

void CloseWineWindow(QWidget* window)
{
    if (window->parentWidget())
        window->parentWidget()->close();
    else
        window->close();
}

void RememberClickedKey(QTableView* grid, const WineRowsModel* model, const QString& column)
{
    // The row is looked up at click time, so it follows every reload of the model.
    QObject::connect(grid, &QTableView::clicked, grid, [grid, model, column] {
        if (const int row = SelectedRowIndex(grid); row >= 0)
            CurRowKey = model->value(row, column).toString();
    });
}
