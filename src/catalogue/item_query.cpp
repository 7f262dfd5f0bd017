// The item query "收费项目查询", and the filter panel it shares with the price adjustment.
#include "catalogue/item_query.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/catalogue_exports.h"
#include "catalogue/catalogue_input.h"
#include "catalogue/item_operations.h"
#include "core/db.h"
#include "core/globals.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"

// Lets the user filter the charge items by name, category, subcategory and quick code, and shows
// the matches in a grid. The panel owns the filter fields, the result model and the grid, and
// leaves an empty column for buttons that its host screen adds. A query turns the fields into a
// statement through ItemFilterSql and loads it into the model. The query window puts searching,
// export and single deletion on top of the panel, and runs the query again after a deletion.
QPointer<ItemQueryWindow> itemQueryWindow;

ItemFilterPanel::ItemFilterPanel(ItemScreen screen, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout();
    auto* form = new QFormLayout();
    m_nameEdit = MakeEdit(this, "Edit1");
    m_categoryBox = new QComboBox(this);
    m_categoryBox->setObjectName(QStringLiteral("ComboBox1"));
    // Editable, so the user can type a value or empty the box again to drop that filter.
    m_categoryBox->setEditable(true);
    m_subcategoryBox = new QComboBox(this);
    m_subcategoryBox->setObjectName(QStringLiteral("ComboBox2"));
    m_subcategoryBox->setEditable(true);
    m_quickCodeEdit = MakeEdit(this, "Edit2");
    form->addRow(QStringLiteral("项目名称"), m_nameEdit);
    form->addRow(QStringLiteral("大类"), m_categoryBox);
    form->addRow(QStringLiteral("小类"), m_subcategoryBox);
    form->addRow(QStringLiteral("拼音检索码"), m_quickCodeEdit);
    top->addLayout(form);
    // Starts empty; addButton fills it from top to bottom in the order of the calls.
    m_buttons = new QVBoxLayout();
    top->addLayout(m_buttons);
    top->addStretch();
    layout->addLayout(top);
    m_result = new CatalogueListModel(this);
    // Flags are selected as stored values here and marked for the model, unlike the item list,
    // whose statement turns them into words.
    m_result->setFlagColumns(ItemFlagFieldsOf(screen));
    m_grid = new CatalogueListView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_result);
    layout->addWidget(m_grid);
    // Fixed once per panel; the filters are added at each query. The iid is put last, where
    // runQuery expects it when hiding the column.
    m_select = QStringLiteral("select ") + ItemFieldsOf(screen).join(QLatin1Char(',')) + QStringLiteral(",iid");
    m_result->setHeaders(ItemTitlesOf(screen));
    FillFromTable(m_categoryBox, QStringLiteral("dlb"), QStringLiteral("dllx"));
    FillFromTable(m_subcategoryBox, QStringLiteral("xlb"), QStringLiteral("xllx"));
    // Cleared after filling, so that no entry is left selected and an untouched panel searches all
    // categories.
    m_categoryBox->setCurrentText(QString());
    m_subcategoryBox->setCurrentText(QString());
}

// The select part comes from the caller, so the same filters can be applied to another list of
// columns. The parameters are added to the caller's map and have to be bound with the returned
// text.
QString ItemFilterPanel::filteredSql(const QString& select, QVariantMap* params) const
{
    return ItemFilterSql(select, m_nameEdit->text(), m_quickCodeEdit->text(), m_categoryBox->currentText(),
        m_subcategoryBox->currentText(), params);
}

QPushButton* ItemFilterPanel::addButton(const char* objectName, const QString& caption)
{
    QPushButton* b = MakeButton(this, objectName, caption);
    m_buttons->addWidget(b);
    return b;
}

int ItemFilterPanel::currentRow() const
{
    return m_grid->currentRowIndex();
}

QVariant ItemFilterPanel::rawValue(int row, const QString& column) const
{
    return m_result->rawValue(row, column);
}

int ItemFilterPanel::rowCount() const
{
    return m_result->rowCount();
}

// Returns whether any row matched. With quietWhenEmpty an empty result is reported by the return
// value alone, without a message.
bool ItemFilterPanel::runQuery(bool quietWhenEmpty)
{
    QVariantMap params;
    const QString sql = filteredSql(m_select, &params);
    m_result->setStatement(sql, params, {QStringLiteral("iid")});
    // Hidden after each statement, once the model has its columns; the iid must still be loaded
    // because deleting a row reads it.
    m_grid->setColumnHidden(m_result->columnCount() - 1, true);
    // Set for an empty result too: it records that a query was run, not that it found something.
    m_open = true;
    if (m_result->rowCount() == 0) {
        if (!quietWhenEmpty)
            InfoBox(QStringLiteral("没有查询到您需要的数据！"));
        return false;
    }
    return true;
}

// ---- item query ----

ItemQueryWindow::ItemQueryWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormxmcx"));
    setWindowTitle(QStringLiteral("收费项目查询"));
    auto* layout = new QVBoxLayout(this);
    m_panel = new ItemFilterPanel(ItemScreen::Query, this);
    layout->addWidget(m_panel);
    connect(m_panel->addButton("spSkinButton1", QStringLiteral("查询")), &QPushButton::clicked, this,
        &ItemQueryWindow::runQuery);
    connect(m_panel->addButton("spSkinButton2", QStringLiteral("导出Excel")), &QPushButton::clicked, this,
        &ItemQueryWindow::exportRows);
    connect(m_panel->addButton("spSkinButton3", QStringLiteral("单条删除")), &QPushButton::clicked, this,
        &ItemQueryWindow::deleteRow);
    connect(m_panel->addButton("spSkinButton4", QStringLiteral("返回")), &QPushButton::clicked, this,
        [this] { CloseScreen(this); });
    prepare();
}

void ItemQueryWindow::prepare()
{
    move(ChildFormLeft, ChildFormTop);
}

void ItemQueryWindow::runQuery()
{
    m_panel->runQuery();
}

void ItemQueryWindow::exportRows()
{
    ExportItemQuery(m_panel, this);
}

// Asks once, and a second time when stock is left, before it deletes the item and its stock row.
// It needs a query result and a current row.
void ItemQueryWindow::deleteRow()
{
    if (!m_panel->hasResult())
        return;
    const int row = m_panel->currentRow();
    if (row < 0)
        return;
    // The name finds the stock row and appears in the questions, while the iid picks the exact
    // item to delete.
    const QString name = m_panel->rawValue(row, QStringLiteral("xmmc")).toString();
    const qint64 iid = m_panel->rawValue(row, QStringLiteral("iid")).toLongLong();
    if (!AskYesNo(QStringLiteral("您确定要删除项目名称为： ") + name + QStringLiteral("记录吗？")))
        return;
    const double stock = Scalar(QStringLiteral("select kcsl from cpkcb where xmmc= :xmmc "),
        {{QStringLiteral("xmmc"),
            name}}).toDouble();
    // With a kcsl of 3 the user has to confirm again; with 0 or a negative quantity the first
    // answer is enough.
    if (stock > 0
        && !AskYesNo(QStringLiteral("项目名称为： ") + name + QStringLiteral("还有库存数量，您确定要删除吗？")))
        return;
    // On failure the shown result is left as it is, so the row can be tried again.
    if (!DeleteItemRow(iid, name)) {
        InfoBox(QStringLiteral("数据删除失败！"));
        return;
    }
    // Runs quietly, because deleting the last matching row leaves an empty result, and a message
    // that nothing was found would be out of place.
    m_panel->runQuery(true);
}
