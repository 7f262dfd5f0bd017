// "库存查询": the stock list with its alarm colour, print form, export, row delete and alarm level.
#include "stock/stock_query_window.h"

#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/db.h"
#include "core/money.h"
#include "core/routines.h"
#include "platform/report/report.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/grid_wheel.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "stock/stock_documents.h"
#include "stock/stock_screen_parts.h"

// Shows the stock list by category and code, and prints, exports and edits it, with a small dialog
// for an item's alarm level. runQuery() fills the grid and loads the printed report from the same
// statement, so print() shows the last query, while exportStock() reads the criteria afresh and
// runs its own statement. Row delete and alarm setting take the current grid row, address the item
// by its name and then run the query again. An amount Money cannot hold stops both the list and
// the export.
QPointer<StockQueryWindow> stockQueryWindow;

namespace {

// A stock value is the stock times its cost price: a huge stock at a high price can leave what Money
// holds. The item is named and nothing is listed or written.
bool stockValueFits(const QVariant& value, const QString& item)
{
    // The converted amount is dropped: the call is made only to see whether it throws. Other
    // exceptions than MoneyOverflow pass on to the caller.
    try {
        Money::fromVariant(value);
    } catch (const MoneyOverflow&) {
        InfoBox(TotalRangeText(item + QStringLiteral("的库存金额")));
        return false;
    }
    return true;
}

} // namespace

// The colour depends on the row's level and stock, not on the column asked for, so a whole row
// turns red together. The comparison is strict: with a level of 10, a stock of 9 is red and a
// stock of 10 is black.
QVariant StockListModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::ForegroundRole) {
        // An empty level counts as 0: such a row turns red only below zero.
        const double level = rawValue(index.row(), QStringLiteral("bjsl")).toDouble();
        const double stock = rawValue(index.row(), QStringLiteral("kcsl")).toDouble();
        return QBrush(level > stock ? Qt::red : Qt::black);
    }
    return DisplayModel::data(index, role);
}

AlarmLevelDialog::AlarmLevelDialog(const QString& item, const QString& level, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormbjsz"));
    setWindowTitle(QStringLiteral("库存报警设置"));
    m_itemEdit = MakeEdit(this, "Edit1", true);
    m_levelEdit = MakeEdit(this, "Edit2");
    m_itemEdit->setText(item);
    m_levelEdit->setText(level);
    // A level is never negative: digits and the point only, dropped without a sound.
    CharKeyFilter::install(
        m_levelEdit, [](QChar c) { return IsAsciiDigit(c) || c == QLatin1Char('.'); }, false);
    m_okButton = MakeButton(this, "spSkinButton3", QStringLiteral("确定"));
    m_backButton = MakeButton(this, "spSkinButton1", QStringLiteral("返回"));
    auto* v = new QVBoxLayout(this);
    AddWidgetRow(v, {MakeLabel(this, QStringLiteral("项目名称")), m_itemEdit});
    AddWidgetRow(
        v, {MakeLabel(this, QStringLiteral("小于数量为")), m_levelEdit, MakeLabel(this, QStringLiteral("报警"))});
    AddWidgetRow(v, {m_okButton, m_backButton});
    // save() calls accept() itself after storing, so a refused level leaves the dialog open. 返回
    // goes through reject(), which tells setAlarmLevel() not to query again.
    connect(m_okButton, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Checks the typed level, stores it and closes the dialog. Each refusal returns before accept(),
// so the typed text stays there to be corrected. An empty field becomes "0" first and is then
// stored like a typed zero.
void AlarmLevelDialog::save()
{
    if (m_levelEdit->text().isEmpty())
        m_levelEdit->setText(QStringLiteral("0"));
    // The key filter judges one character at a time, so "1.2.3" can be typed; here the text is
    // parsed as a whole.
    double level = 0;
    if (!ParseNumber(m_levelEdit->text(), &level)) {
        InfoBox(QStringLiteral("报警数量必须是数字！"));
        return;
    }
    // The keys keep a minus out, a pasted one is refused here.
    if (!InCountRange(level)) {
        InfoBox(CountRangeText(QStringLiteral("报警数量")));
        return;
    }
    // The success message and accept() follow the store, so an exception from it skips both and
    // the dialog stays open.
    SetAlarmLevel(m_itemEdit->text(), level);
    InfoBox(QStringLiteral("设置成功！"));
    accept();
}

// Built on the first call and kept for the rest of the run; runQuery() replaces its rows. Titles,
// field names and positions are parallel lists. The 4 gives the "0.00" mask to dj and kcje2, while
// kcsl at index 3 goes without it.
BandedReport& StockReport()
{
    static BandedReport* report = MakeListReport(QStringLiteral("产品库存报表"),
        {QStringLiteral("产品类别"), QStringLiteral("项目名称"), QStringLiteral("单位"), QStringLiteral("库存数量"),
            QStringLiteral("单价"), QStringLiteral("库存金额")},
        {"cplb", "xmmc", "dw", "kcsl", "dj", "kcje2"}, {0, 32, 90, 110, 135, 160}, 4);
    return *report;
}

StockQueryWindow::StockQueryWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormkccx"));
    setWindowTitle(QStringLiteral("库存查询"));
    // The window deletes itself when closed, and the global QPointer then turns null instead of
    // dangling.
    setAttribute(Qt::WA_DeleteOnClose);
    m_categoryBox = new QComboBox(this);
    m_categoryBox->setObjectName(QStringLiteral("ComboBox1"));
    m_codeEdit = MakeEdit(this, "Edit1");
    m_queryButton = MakeButton(this, "spSkinButton5", QStringLiteral("查询"));
    m_printButton = MakeButton(this, "spSkinButton1", QStringLiteral("打印"));
    m_exportButton = MakeButton(this, "spSkinButton2", QStringLiteral("导出Excel"));
    m_closeButton = MakeButton(this, "spSkinButton3", QStringLiteral("返回"));
    m_alarmButton = MakeButton(this, "spSkinButton4", QStringLiteral("报警数量设置"));
    m_model = new StockListModel(this);
    m_model->addMoneyColumns({QStringLiteral("kcje2")});
    // These seven headers follow the order of the first seven columns selected in runQuery(). A
    // change there needs the same change here and in the column number from which that method
    // hides.
    m_model->setHeaders({QStringLiteral("产品类别"), QStringLiteral("项目名称"), QStringLiteral("单位"),
        QStringLiteral("单价"), QStringLiteral("库存数量"), QStringLiteral("库存金额"), QStringLiteral("报警数量")});
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", m_model);
    m_grid->verticalHeader()->hide();
    GridWheelRows::install(m_grid);
    m_deleteRowAction = new QAction(QStringLiteral("删除一行记录"), m_grid);
    m_deleteRowAction->setObjectName(QStringLiteral("N22"));
    // With this policy Qt shows the grid's own actions as its right-click menu, so adding the
    // action is enough.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->addAction(m_deleteRowAction);

    auto* v = new QVBoxLayout(this);
    v->addWidget(MakeLabel(this, QStringLiteral("查询条件")));
    AddWidgetRow(v,
        {MakeLabel(this, QStringLiteral("产品类别")), m_categoryBox, MakeLabel(this, QStringLiteral("拼音检索码")),
            m_codeEdit, m_queryButton, m_printButton, m_exportButton, m_alarmButton, m_closeButton});
    v->addWidget(m_grid, 1);

    connect(m_queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(m_printButton, &QPushButton::clicked, this, [this] { Guarded([this] { print(); }); });
    connect(m_exportButton, &QPushButton::clicked, this, [this] { Guarded([this] { exportStock(); }); });
    connect(m_alarmButton, &QPushButton::clicked, this, [this] { Guarded([this] { setAlarmLevel(); }); });
    connect(m_deleteRowAction, &QAction::triggered, this, [this] { Guarded([this] { deleteRow(); }); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    // Filled last and under its own guard, so the window is already complete if reading the
    // categories fails.
    Guarded([this] { FillStockCategoryCombo(m_categoryBox); });
}

// Returns false both when no category is chosen and when an amount does not fit; either way a
// message has been shown. The statement is run for the grid and again for the report, with the
// same parameters.
bool StockQueryWindow::runQuery()
{
    // With no entry chosen the box's text is empty, which differs from kAllCategories and would be
    // added as a category condition.
    if (m_categoryBox->currentIndex() < 0) {
        InfoBox(QStringLiteral("请选择产品类别！"));
        return false;
    }
    QString sql = QStringLiteral("select cplb,xmmc,dw,dj,kcsl,(kcsl*dj) as kcje2,bjsl,pyjsm,iid from cpkcb ");
    QVariantMap params;
    AddCategoryAndCode(&sql, &params, m_categoryBox->currentText(), m_codeEdit->text());
    sql += QStringLiteral(" order by cplb");
    m_model->setStatement(sql, params, {QStringLiteral("cplb"), QStringLiteral("iid")});
    // The amounts are checked before the report is loaded, so one that does not fit never reaches
    // it. A single such row clears the whole list.
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QString item = m_model->rawValue(r, QStringLiteral("xmmc")).toString();
        if (!stockValueFits(m_model->rawValue(r, QStringLiteral("kcje2")), item)) {
            m_model->clear();
            return false;
        }
    }
    // Columns 0 to 6 have headers; pyjsm and iid, from 7 on, are fetched but not shown.
    for (int c = 7; c < m_model->columnCount(); ++c)
        m_grid->setColumnHidden(c, true);
    StockReport().setRows(LoadReportRows(sql, params, {QStringLiteral("kcje2")}));
    return true;
}

// The order of the test matters: a refused run has already shown its message, so the "no data"
// message comes only after a run that succeeded and found nothing.
void StockQueryWindow::query()
{
    if (runQuery() && m_model->rowCount() == 0) {
        InfoBox(QStringLiteral("没有查询到您需要的数据！"));
        m_model->clear();
    }
}

// The report holds the rows of the last run; criteria changed since then are not printed until the
// next query.
void StockQueryWindow::print()
{
    if (m_model->rowCount() == 0)
        return;
    StockReport().preview(this);
}

// Needs no earlier query and does not read the grid. With the code "ab" only that code is
// exported, while the grid would also list "abc". The amounts are checked while the rows are
// collected, so an overflow ends the export before a file name is asked for.
void StockQueryWindow::exportStock()
{
    if (m_categoryBox->currentIndex() < 0) {
        InfoBox(QStringLiteral("请选择产品类别！"));
        return;
    }
    // Its own statement: the code matches exactly here.
    QString sql = QStringLiteral("select cplb as 产品类别,xmmc as 项目名称,dw as 单位,dj as 单价,kcsl as 库存数量,"
                                 "dj*kcsl as 库存金额 from cpkcb ");
    QVariantMap params;
    AddCategoryAndCode(&sql, &params, m_categoryBox->currentText(), m_codeEdit->text(), true);
    sql += QStringLiteral(" order by cplb");
    // The map holds just the parameters whose conditions were added, so the loop binds what the
    // statement names and nothing more.
    Query q(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindVariant(it.key(), it.value());
    q.exec();
    TextRows rows;
    rows << QStringList {QStringLiteral("产品类别"), QStringLiteral("项目名称"), QStringLiteral("单位"),
        QStringLiteral("单价"), QStringLiteral("库存数量"), QStringLiteral("库存金额")};
    while (q.next()) {
        const QString item = q.str(QStringLiteral("项目名称"));
        if (!stockValueFits(q.value(QStringLiteral("库存金额")), item))
            return;
        rows << QStringList {q.str(QStringLiteral("产品类别")), item, q.str(QStringLiteral("单位")),
            q.money(QStringLiteral("单价")).format(2), FormatNumber(q.dbl(QStringLiteral("库存数量"))),
            Money::fromVariant(q.value(QStringLiteral("库存金额"))).format(2)};
    }
    // The title row is always in, so a size of 1 means that no stock row matched.
    if (rows.size() == 1) {
        InfoBox(QStringLiteral("没有查询到您需要的数据！"));
        return;
    }
    ExportTextTable(this, rows, QStringLiteral("库存报表"), QStringLiteral("*.xls"));
}

// When the grid has rows but no current one, CurrentStockRow() gives row 0, so the question then
// concerns the first record. The list is read again with the criteria now in the boxes, which may
// differ from those of the last query.
void StockQueryWindow::deleteRow()
{
    const int row = CurrentStockRow(m_grid);
    if (row < 0)
        return;
    if (!AskYesNo(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    DeleteStockRow(m_model->rawValue(row, QStringLiteral("xmmc")).toString());
    query();
}

void StockQueryWindow::setAlarmLevel()
{
    const int row = CurrentStockRow(m_grid);
    if (row < 0)
        return;
    AlarmLevelDialog dialog(m_model->rawValue(row, QStringLiteral("xmmc")).toString(),
        FormatNumber(m_model->rawValue(row, QStringLiteral("bjsl")).toDouble()), this);
    if (RunModal(&dialog) == QDialog::Accepted) {
        // runQuery() is used rather than query(), so a list that comes back empty brings no "no
        // data" message. The selection is set again by row number: row 5 stays row 5 if it still
        // exists, and falls back to row 0 when only three rows are left.
        runQuery();
        m_grid->selectRow(row < m_model->rowCount() ? row : 0);
    }
}
