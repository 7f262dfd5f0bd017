// The lists of the wine windows: a row-number column "序号", then columns of one statement's rows.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

class QTableView;
class QWidget;

class WineRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Field and caption of each column after "序号".
    using Columns = QList<QPair<QString, QString>>;
    explicit WineRowsModel(Columns columns, QObject* parent = nullptr);

    // Runs the statement and shows its rows; the statement is kept for reload().
    void open(const QString& sql, const QVariantMap& params = {});
    void reload();
    void clear(); // closed: no statement, no rows
    // Without the row-number column (the customer picker's list).
    void setNumbered(bool on) { m_offset = on ? 1 : 0; }
    bool isOpen() const { return !m_sql.isEmpty(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A stored value of a row by its column name (any column of the statement).
    QVariant value(int row, const QString& field) const;
    // First row whose field begins with the key, ignoring case; 0 when none does.
    int rowStartingWith(const QString& field, const QString& key) const;

private:
    Columns m_columns;
    QList<QVariantMap> m_rows;
    QString m_sql;
    QVariantMap m_params;
    int m_offset = 1;
};

// A read-only list over the model: whole rows, the wheel moves one row while it has the focus.
QTableView* MakeWineGrid(QWidget* parent, WineRowsModel* model);
// The current row of the list, -1 when it has none.
int SelectedRowIndex(const QTableView* grid);
void SelectRow(QTableView* grid, int row);
void SelectLastRow(QTableView* grid);

// 导出Excel of a list: nothing while it holds no row.
void ExportWineList(QTableView* grid, const WineRowsModel* model);
// 返回: closes a task window together with its frame.
void CloseWineWindow(QWidget* window);
// A click on a row of the list remembers its key column in CurRowKey.
void RememberClickedKey(QTableView* grid, const WineRowsModel* model, const QString& column);
