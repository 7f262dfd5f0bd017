// The charge-item set-up grid "收费项目设置": items edited in place through the bound table.
#include "catalogue/item_setup_grid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/bound_grid.h"
#include "catalogue/catalogue_input.h"
#include "catalogue/item_columns.h"
#include "catalogue/item_operations.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "ledger/stock_moves.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/help_guide.h"
#include "platform/widgets/prompts.h"

// Edits the items table of the data module in place, through one bound model and a grid under a
// button bar. New, changed and removed rows go through the model or the grid, and two hooks set in
// the constructor join in: PostEditedGridItem does the posting, and dropEmptyStockRow runs after a
// flag is flipped. clearAll goes past the model with a direct delete, so it has to reload the
// model itself.
QPointer<ItemSetupGridWindow> itemSetupGridWindow;

namespace {
QList<GridColumn> gridColumns()
{
    // A column with a pick table gets its values here, while the window is being built; a column
    // without one gets an empty list.
    QList<GridColumn> columns;
    for (const ItemColumn& c : ItemColumnsOf(ItemScreen::SetupGrid))
        columns.push_back({c.field, c.title, c.kind, c.field == QStringLiteral("xh"),
            c.pickTable.isEmpty() ? QStringList() : LookupValues(c.pickTable, c.pickColumn)});
    return columns;
}

// The stock flag turned off: a stock row that holds nothing goes; errors change nothing here.
void dropEmptyStockRow(const QVariantMap& row, const QString& field, bool on)
{
    // The hook is called with whichever flag was flipped, so anything but sfcykc being turned off
    // ends here.
    if (field != QStringLiteral("sfcykc") || on)
        return;
    try {
        const QString name = row.value(QStringLiteral("xmmc")).toString();
        Query q(QStringLiteral("select * from cpkcb where xmmc= :xmmc "));
        q.bind(QStringLiteral("xmmc"), name);
        q.exec();
        // Only a quantity of exactly 0 lets the row go: 0.5 or -1 keeps it, and with no stock row
        // there is nothing to delete.
        if (q.next() && q.dbl(QStringLiteral("kcsl")) == 0.0)
            DeleteStockRow(name);
    } catch (const DbError&) {
    }
}
} // namespace

ItemSetupGridWindow::ItemSetupGridWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormsfxm"));
    setWindowTitle(QStringLiteral("收费项目设置"));
    m_model = new BoundGridModel(dataModule().items, gridColumns(), this);
    m_model->postEdit = PostEditedGridItem;
    m_model->afterFlip = dropEmptyStockRow;
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    auto addToBar = [this, bar](const char* name, const QString& caption) {
        QPushButton* b = MakeButton(this, name, caption);
        bar->addWidget(b);
        return b;
    };
    connect(
        addToBar("spSkinButton1", QStringLiteral("新增")), &QPushButton::clicked, this, &ItemSetupGridWindow::addRow);
    connect(
        addToBar("spSkinButton2", QStringLiteral("保存")), &QPushButton::clicked, this, &ItemSetupGridWindow::saveRow);
    connect(addToBar("spSkinButton3", QStringLiteral("删除")), &QPushButton::clicked, this,
        &ItemSetupGridWindow::deleteRow);
    connect(
        addToBar("spSkinButton4", QStringLiteral("查询")), &QPushButton::clicked, this, &ItemSetupGridWindow::findItem);
    connect(addToBar("spSkinButton5", QStringLiteral("清空项目")), &QPushButton::clicked, this,
        &ItemSetupGridWindow::clearAll);
    connect(addToBar("spSkinButton6", QStringLiteral("帮助&H")), &QPushButton::clicked, this,
        [] { OpenHelpGuide(help_topic::kItems); });
    connect(
        addToBar("spSkinButton7", QStringLiteral("返回")), &QPushButton::clicked, this, [this] { CloseScreen(this); });
    bar->addStretch();
    layout->addLayout(bar);
    m_grid = new BoundGridView(m_model, QStringLiteral("sfxmb"), this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // A row requested from inside the grid takes the same path as the button, so the cursor lands
    // on the name there too.
    m_grid->onAppendRequested = [this] { addRow(); };
    layout->addWidget(m_grid);
    prepare();
}

void ItemSetupGridWindow::prepare()
{
    move(ChildFormLeft, ChildFormTop);
    m_model->reload();
}

void ItemSetupGridWindow::addRow()
{
    // A negative result means that no row was appended, and the cursor then stays where it is.
    const int row = m_model->appendRow({});
    if (row >= 0)
        m_grid->goTo(row, QStringLiteral("xmmc"));
}

void ItemSetupGridWindow::saveRow()
{
    // Stays false when post() refuses as well as when it fails partway, and in both cases the
    // pending edit is thrown away rather than left open.
    bool posted = false;
    Guarded([&] { posted = m_model->post(); });
    if (!posted)
        m_model->cancelEdit();
}

void ItemSetupGridWindow::deleteRow()
{
    m_grid->deleteCurrentRow(
        QStringLiteral("xmmc"), QStringLiteral("您确定要删除项目名称为："), QStringLiteral("的记录吗？"));
}

void ItemSetupGridWindow::findItem()
{
    const QString name
        = TextPromptDialog::ask(QStringLiteral("提示"), QStringLiteral("  请输入项目名称  "), false, this);
    if (name.isEmpty())
        return;
    // Only the full name matches, and the topmost row wins: "AB" does not find "ABC". The search
    // starts from row 0 each time, so repeating it leads to the same row.
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->value(r, QStringLiteral("xmmc")).toString() == name) {
            m_grid->goTo(r, QStringLiteral("xmmc"));
            return;
        }
    }
    InfoBox(QStringLiteral("没有找到您需要的记录,请重新输入完整的项目名称"));
}

void ItemSetupGridWindow::clearAll()
{
    if (!AskYesNo(QStringLiteral("您确定要清空所有项目记录吗？")))
        return;
    Exec(QStringLiteral("delete from sfxmb "));
    // The delete went straight to the database, so the model would go on showing the old rows
    // without this.
    m_model->reload();
}
