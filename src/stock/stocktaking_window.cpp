// "库存盘点": the stocktaking sheet; "盘点查询": the finished stocktakes with their print form.
#include "stock/stocktaking_window.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "core/db.h"
#include "core/routines.h"
#include "platform/report/report.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/grid_wheel.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "stock/stock_documents.h"
#include "stock/stock_screen_parts.h"

// Runs a stocktake on an editable sheet and lists the finished ones. The sheet works on the table
// cppdb: takeSnapshot() fills it, each count typed goes from the delegate through the model's
// setData() straight to the database, and finish() hands over to FinishStocktaking() and reads the
// sheet again. Enter stores a count and moves to the next row by way of nextCount(). The query
// window reads cppdbbak instead, for its grid, its report and its export.
QPointer<StocktakingWindow> stocktakingWindow;
QPointer<StocktakingQueryWindow> stocktakingQueryWindow;

namespace {

// The first six columns follow the sheet's headers, with pdsl as the counted quantity. The last
// three are hidden by takeSnapshot(), but iid is still needed: setData() uses it to address the
// row.
const QString kSheetSql
    = QStringLiteral("select cplb,pyjsm,xmmc,dw,kcsl,pdsl,pdrq,czy,iid from cppdb order by cplb, iid");

// The count editor: the numeric keys only; Enter stores and steps down.
class CountDelegate : public QStyledItemDelegate {
public:
    // A view does not own its delegate; as a child of the window it is deleted together with it.
    CountDelegate(StocktakingWindow* window) : QStyledItemDelegate(window), m_window(window) { }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        NumericKeyFilter::install(e);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QLineEdit*>(editor)->text());
    }

protected:
    // Takes Enter away from the base class, which would otherwise handle it in its own way.
    // commitData leads to setModelData() and so must come before closeEditor; NoHint leaves the
    // cursor where it is, as nextCount() does the moving.
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto* w = qobject_cast<QWidget*>(editor);
                emit commitData(w);
                emit closeEditor(w, QAbstractItemDelegate::NoHint);
                // Queued, so the cursor moves only after this key event is done and the editor is
                // closed. With the window as context, Qt drops the call if the window goes first.
                QMetaObject::invokeMethod(m_window, &StocktakingWindow::nextCount, Qt::QueuedConnection);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    StocktakingWindow* m_window;
};

} // namespace

// ---- sheet model ----

Qt::ItemFlags StocktakingSheetModel::flags(const QModelIndex& index) const
{
    // The count column alone gains the editable flag, so the grid's edit triggers open no editor
    // on the book columns.
    Qt::ItemFlags f = DisplayModel::flags(index);
    if (index.column() == kCountColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

// Counts entered since the last reload come from m_counts, keyed by row number; other rows fall
// through to the values read by the statement. Answering for the edit role as well keeps the
// editor and the cell in step.
QVariant StocktakingSheetModel::data(const QModelIndex& index, int role) const
{
    if (index.column() == kCountColumn && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        const auto it = m_counts.constFind(index.row());
        if (it != m_counts.constEnd())
            return FormatNumber(*it);
    }
    if (index.column() < kCountColumn && role == Qt::BackgroundRole)
        return QColor(Qt::lightGray); // the book columns are read-only
    return DisplayModel::data(index, role);
}

// Stores one count in the database first and only then in m_counts, so the grid does not show a
// count that failed to be saved. False means that nothing was stored, and finish() relies on this
// to stop.
bool StocktakingSheetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (index.column() != kCountColumn || role != Qt::EditRole)
        return false;
    double count = 0;
    const QString text = value.toString().trimmed();
    // An empty text is refused rather than taken as zero: an item with nothing left must be
    // entered as 0.
    if (text.isEmpty() || !ParseNumber(text, &count)) {
        InfoBox(QStringLiteral("盘点实际数量必须是数字！"));
        return false;
    }
    if (!InQuantityRange(count)) {
        InfoBox(QuantityRangeText(QStringLiteral("盘点实际数量")));
        return false;
    }
    // Guarded() gives no result to test here. An exception in the store skips the assignment, so
    // the flag still being false is the sign of failure.
    bool stored = false;
    Guarded([&] {
        SetCountedQuantity(rawValue(index.row(), QStringLiteral("iid")).toLongLong(), count);
        stored = true;
    });
    if (!stored)
        return false;
    // Remembering the count saves running the whole statement again, and the signal makes the view
    // repaint this one cell.
    m_counts.insert(index.row(), count);
    emit dataChanged(index, index);
    return true;
}

// The remembered counts must go before the new rows come in: they are keyed by row number, and the
// same number may now belong to another item.
void StocktakingSheetModel::reload()
{
    m_counts.clear();
    setStatement(kSheetSql, {}, {QStringLiteral("cplb"), QStringLiteral("iid")});
}

// ---- sheet window ----

StocktakingWindow::StocktakingWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormcppd"));
    setWindowTitle(QStringLiteral("库存盘点"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_categoryBox = new QComboBox(this);
    m_categoryBox->setObjectName(QStringLiteral("ComboBox1"));
    m_queryButton = MakeButton(this, "spSkinButton1", QStringLiteral("查询"));
    m_finishButton = MakeButton(this, "spSkinButton2", QStringLiteral("盘点完成"));
    m_closeButton = MakeButton(this, "spSkinButton5", QStringLiteral("返回"));
    m_sheet = new StocktakingSheetModel(this);
    m_sheet->setHeaders({QStringLiteral("产品类别"), QStringLiteral("拼音检索码"), QStringLiteral("项目名称"),
        QStringLiteral("单位"), QStringLiteral("库存数量"), QStringLiteral("盘点实际数量")});
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", m_sheet);
    // No edit on a click of the current cell: while that delayed edit is pending a typed digit is taken
    // as a keyboard search and moves the cursor to another item's row.
    m_grid->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // This filter sees the keys while the grid itself has the focus; once an editor is open, its
    // keys go to the delegate's filter instead.
    m_grid->installEventFilter(this);
    m_grid->setItemDelegateForColumn(StocktakingSheetModel::kCountColumn, new CountDelegate(this));
    m_grid->verticalHeader()->hide();
    GridWheelRows::install(m_grid);

    auto* v = new QVBoxLayout(this);
    AddWidgetRow(
        v, {MakeLabel(this, QStringLiteral("产品类别")), m_categoryBox, m_queryButton, m_finishButton, m_closeButton});
    v->addWidget(MakeLabel(
        this, QStringLiteral("提示:先选择产品类别，然后点查询按钮，把光标放到下面网格中的＂盘点实际数量＂列")));
    v->addWidget(MakeLabel(
        this, QStringLiteral("然后直接输入实际数量，数量输好后直接回车，所有记录盘点完成点＂盘点完成＂按钮！")));
    v->addWidget(m_grid, 1);

    connect(m_queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { takeSnapshot(); }); });
    connect(m_finishButton, &QPushButton::clicked, this, [this] { Guarded([this] { finish(); }); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    Guarded([this] { FillStockCategoryCombo(m_categoryBox); });
}

// Arrows have no text, and Enter or Tab give only control characters, so these keys pass on and
// the cursor still moves. When there is no current cell the column is -1, and typed text is
// dropped then as well.
bool StocktakingWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Text typed on a book column is dropped rather than searched for.
    if (watched == m_grid && event->type() == QEvent::KeyPress
        && m_grid->currentIndex().column() != StocktakingSheetModel::kCountColumn) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && text.at(0).isPrint())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Starts a new sheet for the chosen category. The check counts the whole of cppdb, so the question
// also appears when the rows left there belong to another category. Answering no leaves the old
// sheet as it is.
void StocktakingWindow::takeSnapshot()
{
    if (Scalar(QStringLiteral("select count(*) as expr1001 from cppdb")).toInt() > 0
        && !AskYesNo(QStringLiteral("上次盘点还没有保存，你确定要清除上次的盘点数据吗？")))
        return;
    const QString category = m_categoryBox->currentText();
    // "所有类别" is a label of the box and not a category of the data, so it is passed on as an empty
    // name.
    TakeStocktakingSnapshot(category == kAllCategories ? QString() : category);
    m_sheet->reload();
    // Set only after the snapshot and the reload went through; until then finish() does nothing.
    m_sheetOpen = true;
    for (int c = 6; c < m_sheet->columnCount(); ++c)
        m_grid->setColumnHidden(c, true);
    // The cursor is put into the first count cell, so a count can be typed at once.
    if (m_sheet->rowCount() > 0)
        m_grid->setCurrentIndex(m_sheet->index(0, StocktakingSheetModel::kCountColumn));
}

// Needs a sheet taken in this window; rows left in cppdb from earlier do not count until
// takeSnapshot() has run. An open editor is looked up among the viewport's children, and the
// visibility test passes over one that is closed but not yet deleted. If its count is refused, the
// stocktake is not finished.
void StocktakingWindow::finish()
{
    if (!m_sheetOpen || m_sheet->rowCount() == 0)
        return;
    // A count still being typed is stored first.
    if (auto* editor = m_grid->viewport()->findChild<QLineEdit*>(); editor && editor->isVisible())
        if (!m_sheet->setData(m_grid->currentIndex(), editor->text()))
            return;
    // Only Failed stops here, and the sheet with its counts then stays for another try. Any other
    // outcome leads to the reload, which shows what is now in cppdb.
    const StockOutcome outcome = FinishStocktaking();
    if (outcome == StockOutcome::Failed) {
        InfoBox(QStringLiteral("数据保存失败！"));
        return;
    }
    m_sheet->reload();
}

// Moves down one row in the count column and stays on the last one: with three rows, row 1 goes to
// 2 and row 2 stays at 2.
void StocktakingWindow::nextCount()
{
    const QModelIndex cur = m_grid->currentIndex();
    if (!cur.isValid())
        return;
    const int next = cur.row() + 1 < m_sheet->rowCount() ? cur.row() + 1 : cur.row();
    m_grid->setCurrentIndex(m_sheet->index(next, StocktakingSheetModel::kCountColumn));
}

// ---- stocktaking query ----

BandedReport& StocktakingReport()
{
    // Built once and refilled by each query. The field names must match the columns selected in
    // StocktakingQueryWindow::query(), where yksl is worked out. No money column is named, so no
    // field gets the "0.00" mask.
    static BandedReport* report = MakeListReport(QStringLiteral("产品盘点报表"),
        {QStringLiteral("产品类别"), QStringLiteral("项目名称"), QStringLiteral("单位"), QStringLiteral("库存数量"),
            QStringLiteral("盘点实际数量"), QStringLiteral("盈亏数量"), QStringLiteral("日期")},
        {"cplb", "xmmc", "dw", "kcsl", "pdsl", "yksl", "pdrq"}, {0, 28, 78, 95, 118, 145, 168});
    return *report;
}

StocktakingQueryWindow::StocktakingQueryWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormpdcx"));
    setWindowTitle(QStringLiteral("盘点查询"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_categoryBox = new QComboBox(this);
    m_categoryBox->setObjectName(QStringLiteral("ComboBox1"));
    m_codeEdit = MakeEdit(this, "Edit1");
    m_queryButton = MakeButton(this, "spSkinButton1", QStringLiteral("查询"));
    m_printButton = MakeButton(this, "spSkinButton3", QStringLiteral("打印"));
    m_exportButton = MakeButton(this, "spSkinButton4", QStringLiteral("导出Excel"));
    m_closeButton = MakeButton(this, "spSkinButton5", QStringLiteral("返回"));
    m_model = new DisplayModel(this);
    // Eight headers for the first eight columns of the statement in query(), which hides the rest
    // from column 8 on.
    m_model->setHeaders({QStringLiteral("产品类别"), QStringLiteral("产品检索码"), QStringLiteral("项目名称"),
        QStringLiteral("单位"), QStringLiteral("库存数量"), QStringLiteral("盘点实际数量"), QStringLiteral("盈亏数量"),
        QStringLiteral("盘点日期")});
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", m_model);
    m_grid->verticalHeader()->hide();
    GridWheelRows::install(m_grid);

    auto* v = new QVBoxLayout(this);
    v->addWidget(MakeLabel(this, QStringLiteral("查询条件")));
    AddWidgetRow(v,
        {MakeLabel(this, QStringLiteral("产品类别")), m_categoryBox, MakeLabel(this, QStringLiteral("产品检索码")),
            m_codeEdit, m_queryButton, m_printButton, m_exportButton, m_closeButton});
    v->addWidget(m_grid, 1);

    connect(m_queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(m_printButton, &QPushButton::clicked, this, [this] { Guarded([this] { print(); }); });
    connect(m_exportButton, &QPushButton::clicked, this, [this] { Guarded([this] { exportArchive(); }); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    Guarded([this] { FillStockCategoryCombo(m_categoryBox); });
}

// Fills the grid and the report from the same statement, so a print shows the rows last listed.
// yksl is the count less the book stock: 8 counted against 10 in the books gives -2, a shortage.
void StocktakingQueryWindow::query()
{
    QString sql = QStringLiteral("select cplb,pyjsm,xmmc,dw,kcsl,pdsl,(pdsl-kcsl) as yksl,pdrq,czy,iid from cppdbbak ");
    QVariantMap params;
    AddCategoryAndCode(&sql, &params, m_categoryBox->currentText(), m_codeEdit->text());
    sql += QStringLiteral(" order by cplb,iid");
    m_model->setStatement(sql, params, {QStringLiteral("cplb"), QStringLiteral("iid"), QStringLiteral("rowid")});
    for (int c = 8; c < m_model->columnCount(); ++c)
        m_grid->setColumnHidden(c, true);
    StocktakingReport().setRows(LoadReportRows(sql, params));
    if (m_model->rowCount() == 0)
        InfoBox(QStringLiteral("没有找到您需要的数据！"));
}

void StocktakingQueryWindow::print()
{
    if (m_model->rowCount() == 0)
        return;
    StocktakingReport().preview(this);
}

// The grid serves only as a gate: a query must have listed something, but its criteria do not
// limit what is exported.
void StocktakingQueryWindow::exportArchive()
{
    if (m_model->rowCount() == 0)
        return;
    // The whole archive, whatever the screen shows.
    Query q(QStringLiteral("select cplb as 产品类别,xmmc as 项目名称,dw as 单位,kcsl as 库存数量,pdsl as 盘点数量,"
                           "(pdsl-kcsl) as 盈亏数量,pdrq as 日期 from cppdbbak order by cplb"));
    q.exec();
    TextRows rows;
    // These titles are also the column aliases in the statement, and the loop below reads each
    // value by its title. A title changed in one place must be changed in the other.
    const QStringList titles {QStringLiteral("产品类别"), QStringLiteral("项目名称"), QStringLiteral("单位"),
        QStringLiteral("库存数量"), QStringLiteral("盘点数量"), QStringLiteral("盈亏数量"), QStringLiteral("日期")};
    rows << titles;
    while (q.next()) {
        QStringList row;
        for (const QString& t : titles) {
            const QVariant v = q.value(t);
            // Doubles go through FormatNumber(), and values of other types are written as their
            // plain text.
            row << (v.typeId() == QMetaType::Double ? FormatNumber(v.toDouble()) : v.toString());
        }
        rows << row;
    }
    // The title row is in from the start, so a size of 1 means an empty archive and no file name
    // is asked for.
    if (rows.size() == 1) {
        InfoBox(QStringLiteral("没有您需要导出的数据！"));
        return;
    }
    ExportTextTable(this, rows, QStringLiteral("盘点报表"), QStringLiteral("Excel文件(*.xls)"));
}
