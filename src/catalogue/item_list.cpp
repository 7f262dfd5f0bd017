// The charge-item list "收费项目信息" with its add and edit dialogs.
#include "catalogue/item_list.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

#include "catalogue/catalogue_input.h"
#include "catalogue/item_columns.h"
#include "catalogue/item_import.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/pinyin.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/xls/grid_export.h"

// Shows the charge items of table sfxmb in a sortable list and runs the dialogs that add, edit and
// import them. The list's statement is built from the shared column definitions, with iid added as
// a hidden last column that identifies a row. The add and edit dialogs share one base, which
// builds the fields, turns them into an ItemValues and runs the write under an error guard. After
// a successful write the base reloads the list through this global pointer, so an open list
// follows the change while the dialog is still up.
QPointer<ItemListWindow> itemListWindow;

namespace {
// The list shows the yes/no columns as 是 and 否.
QString itemListSql()
{
    // Flag columns are turned into text by the database. For a field f the term becomes "case when
    // f<>0 then '是' else '否' end as f", so the result column keeps its field name. A null flag
    // fails the <>0 test and shows as 否.
    QStringList select;
    for (const ItemColumn& c : ItemColumnsOf(ItemScreen::List))
        select << (c.kind == GridColumn::Flag
                ? QStringLiteral("case when %1<>0 then '是' else '否' end as %1").arg(c.field)
                : c.field);
    // The iid goes last because prepare() hides the last column; a column added after it would
    // leave the iid visible and hide the new one.
    return QStringLiteral("select ") + select.join(QLatin1Char(',')) + QStringLiteral(",iid from sfxmb order by iid ");
}

// Gives the same two words that the dialogs' yes/no boxes hold, so that a stored flag can be
// selected there by its text.
QString yesNo(bool on)
{
    return on ? QStringLiteral("是") : QStringLiteral("否");
}
} // namespace

// ---- list ----

ItemListWindow::ItemListWindow(QWidget* parent)
    : CatalogueListWindow("TFormsfxmr", QStringLiteral("收费项目信息"), parent)
{
    connect(
        addBarButton("spSkinButton1", QStringLiteral("新增")), &QPushButton::clicked, this, &ItemListWindow::addRow);
    connect(
        addBarButton("spSkinButton2", QStringLiteral("修改")), &QPushButton::clicked, this, &ItemListWindow::editRow);
    connect(
        addBarButton("spSkinButton3", QStringLiteral("删除")), &QPushButton::clicked, this, &ItemListWindow::deleteRow);
    connect(addBarButton("spSkinButton4", QStringLiteral("导出Excel")), &QPushButton::clicked, this,
        &ItemListWindow::exportRows);
    connect(addBarButton("spSkinButton5", QStringLiteral("导入数据")), &QPushButton::clicked, this,
        &ItemListWindow::importRows);
    connect(addBarButton("spSkinButton6", QStringLiteral("返回")), &QPushButton::clicked, this,
        &ItemListWindow::closeWindow);
    m_bar->addStretch();
    m_sorted = new SortedListProxy(this);
    // The grid is given the proxy and not m_list, so sorting rearranges the view and leaves the
    // model's own rows in iid order.
    m_sorted->setSourceModel(m_list);
    m_sorted->setSortRole(Qt::EditRole); // amounts sort by value, not by their text
    addGrid("DBGridEh1", m_sorted);
    // Sorted only when a title is clicked; opened in iid order.
    m_grid->horizontalHeader()->setSectionsClickable(true);
    // The state of the Ctrl key at the moment of the click is handed on with the column;
    // titleClicked decides what it means for the sort.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_sorted->titleClicked(column, QApplication::keyboardModifiers() & Qt::ControlModifier);
    });
    // With this policy Qt builds the grid's pop-up menu from the actions added to the grid, in the
    // order they are added, so no menu object is needed.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* deleteAll = new QAction(QStringLiteral("删除全部收费项目"), m_grid);
    deleteAll->setObjectName(QStringLiteral("DeleteAllItems"));
    m_grid->addAction(deleteAll);
    auto* find = new QAction(QStringLiteral("查找"), m_grid);
    find->setObjectName(QStringLiteral("FindItem"));
    find->setShortcut(QKeySequence::Find);
    // The shortcut works while the grid itself has the focus, not from elsewhere in the window.
    find->setShortcutContext(Qt::WidgetShortcut);
    m_grid->addAction(find);
    connect(find, &QAction::triggered, this, &ItemListWindow::findText);
    // Inside this constructor the local action deleteAll hides the slot of the same name, hence
    // the qualified name for the slot.
    connect(deleteAll, &QAction::triggered, this, &ItemListWindow::deleteAll);
    // Comes last because it uses m_grid, which must have been set up by then.
    prepare();
}

// Places the window, loads the list and sets its titles. It can be called again on an open window,
// since it creates no widgets and makes no connections.
void ItemListWindow::prepare()
{
    move(ChildFormLeft, ChildFormTop);
    // The statement has no parameters; iid is named as the key column.
    m_list->setStatement(itemListSql(), {}, {QStringLiteral("iid")});
    m_list->setHeaders(ItemTitlesOf(ItemScreen::List));
    // Counted from the model rather than fixed, so the hidden column stays the iid when the item
    // columns change. It must follow setStatement, which gives the model its columns.
    m_grid->setColumnHidden(m_list->columnCount() - 1, true);
}

// Needs no refresh afterwards: the dialog's store() reloads the list after each item saved, and
// one dialog can save several.
void ItemListWindow::runAddDialog()
{
    ItemAddDialog dialog(this);
    RunModal(&dialog);
}

// The item is loaded before the dialog is run, so the user sees it filled in. The iid selects the
// row to load; the save then goes by the item's name.
void ItemListWindow::runEditDialog(qint64 iid)
{
    ItemEditDialog dialog(this);
    dialog.loadItem(iid);
    RunModal(&dialog);
}

// Deletes by name, not by iid, so the item's stock row of the same name goes with it. Nothing
// happens on an empty list or without a current row.
void ItemListWindow::deleteRow()
{
    const int row = m_grid->currentRowIndex();
    if (m_list->rowCount() == 0 || row < 0)
        return;
    const QString name = m_list->rawValue(row, QStringLiteral("xmmc")).toString();
    if (!AskYesNo(QStringLiteral("您确定要删除项目名称为：") + name + QStringLiteral("记录吗？")))
        return;
    Guarded([&] { DeleteItemByName(name); });
    // Read again whether or not the delete succeeded, so the list shows what the table really
    // holds.
    m_list->refresh();
}

void ItemListWindow::exportRows()
{
    if (m_list->rowCount() == 0)
        return;
    ExportGridEhToXls(m_grid);
}

// The list is refreshed however the dialog was closed, because rows may have been imported before
// that.
void ItemListWindow::importRows()
{
    ItemImportDialog dialog(this);
    RunModal(&dialog);
    m_list->refresh();
}

// Passes two gates before anything is deleted: a yes/no question, then the admin operator's
// password. Failing either one leaves both tables as they were.
void ItemListWindow::deleteAll()
{
    if (!AskYesNo(QStringLiteral("您确定要删除全部收费项目吗？")))
        return;
    const QString typed = TextPromptDialog::ask(
        QStringLiteral("输入admin操作员密码"), QStringLiteral("输入admin操作员密码"), true, this);
    if (!IsAdminPassword(typed)) {
        InfoBox(QStringLiteral("输入的admin操作员密码不对！"));
        return;
    }
    Guarded([] { DeleteAllItems(); });
    m_list->refresh();
}

// Finds the next row with the text in a visible column, ignoring case, and makes that cell
// current. Calling it again with the same text moves on from there.
void ItemListWindow::findText()
{
    const QString text = TextPromptDialog::ask(QStringLiteral("查找"), QStringLiteral("查找内容："), false, this);
    if (text.isEmpty())
        return;
    // The grid's model is the sorted proxy, so the search follows the order on the screen and its
    // indexes can be given straight back to the grid.
    QAbstractItemModel* m = m_grid->model();
    const int rows = m->rowCount();
    // Without a current cell the search starts at row 0. The value may equal the row count when
    // the last row is current; the modulo below brings it back to 0.
    const int start = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() + 1 : 0;
    // From the row after the current one, round to the top.
    for (int i = 0; i < rows; ++i) {
        // With 5 rows and row 3 current, start is 4 and the rows are visited as 4, 0, 1, 2, 3, so
        // the current row is tried last. With no rows the loop body is not entered and there is no
        // division by zero.
        const int r = (start + i) % rows;
        for (int c = 0; c < m->columnCount(); ++c) {
            // Hidden columns are skipped; otherwise digits typed by the user could match an iid
            // that is not on the screen.
            if (!m_grid->isColumnHidden(c) && m->index(r, c).data().toString().contains(text, Qt::CaseInsensitive)) {
                m_grid->setCurrentIndex(m->index(r, c));
                return;
            }
        }
    }
    InfoBox(QStringLiteral("没有找到：") + text);
}

// ---- the dialogs' fields ----

ItemDialogBase::ItemDialogBase(const QString& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    m_layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    m_layout->addLayout(form);
    auto edit = [this](const char* name) { return MakeEdit(this, name); };
    auto box = [this](const char* name, bool yesNoBox) {
        auto* b = new QComboBox(this);
        b->setObjectName(QLatin1String(name));
        // A yes/no box starts with nothing chosen, so an unanswered question can be told from 否
        // when the fields are read.
        if (yesNoBox) {
            b->addItems({QStringLiteral("是"), QStringLiteral("否")});
            b->setCurrentIndex(-1);
        }
        return b;
    };
    m_nameEdit = edit("Edit1");
    // Takes the permitted length from the column itself, so the field follows the table's
    // definition instead of a number kept here.
    LimitToColumn(m_nameEdit, QStringLiteral("sfxmb"), QStringLiteral("xmmc"));
    m_categoryBox = box("ComboBox1", false);
    m_subcategoryBox = box("ComboBox2", false);
    m_unitBox = box("ComboBox3", false);
    m_costPriceEdit = edit("Edit2");
    m_salePriceEdit = edit("Edit3");
    m_stockTrackedBox = box("ComboBox4", true);
    m_discountBox = box("ComboBox5", true);
    m_pointsBox = box("ComboBox6", true);
    m_commissionBox = box("cbtc", true);
    m_commissionEdit = edit("Edit4");
    // The commission row is hidden further down, but its field is still read on saving, so it
    // needs a value that reads as an amount.
    m_commissionEdit->setText(QStringLiteral("0"));
    m_quickCodeEdit = edit("Edit5");
    LimitToColumn(m_quickCodeEdit, QStringLiteral("sfxmb"), QStringLiteral("Pyjsm"));
    FillFromTable(m_categoryBox, QStringLiteral("dlb"), QStringLiteral("dllx"));
    FillFromTable(m_subcategoryBox, QStringLiteral("xlb"), QStringLiteral("xllx"));
    FillFromTable(m_unitBox, QStringLiteral("dwb"), QStringLiteral("dwmc"));
    form->addRow(QStringLiteral("项目名称"), m_nameEdit);
    auto* dlRow = new QHBoxLayout();
    dlRow->addWidget(m_categoryBox);
    dlRow->addWidget(new QLabel(QStringLiteral("(酒类的大类为吧台)"), this));
    form->addRow(QStringLiteral("大类"), dlRow);
    form->addRow(QStringLiteral("小类"), m_subcategoryBox);
    form->addRow(QString(),
        new QLabel(QStringLiteral("提示：如果没有您需要的小类，请到基础数据里的其它参数设置，进行设置"), this));
    form->addRow(QStringLiteral("单位"), m_unitBox);
    form->addRow(QStringLiteral("成本价"), m_costPriceEdit);
    form->addRow(QStringLiteral("销售价"), m_salePriceEdit);
    form->addRow(QStringLiteral("是否参与库存"), m_stockTrackedBox);
    form->addRow(QString(),
        new QLabel(QStringLiteral("是否参与库存选择为＂是＂则在消费时自动减库存处理，选择否的不参与库存处理！"), this));
    form->addRow(QStringLiteral("是否参与优惠"), m_discountBox);
    form->addRow(QStringLiteral("是否参与积分"), m_pointsBox);
    form->addRow(QStringLiteral("是否参与提成"), m_commissionBox);
    auto* commissionRow = new QHBoxLayout();
    commissionRow->addWidget(m_commissionEdit);
    commissionRow->addWidget(new QLabel(QStringLiteral("元"), this));
    form->addRow(QStringLiteral("员工提成"), commissionRow);
    // Hides the field together with its label and the 元 beside it. It must follow addRow, since
    // the form finds the row by this layout.
    form->setRowVisible(commissionRow, false);
    form->addRow(QStringLiteral("拼音助记符/编码"), m_quickCodeEdit);
}

// Works in three passes: required fields, amounts, then the plain copies. A refusal stops at the
// first bad field and puts the focus there. The amounts are written into v as they are read, so v
// must not be used after a false result.
bool ItemDialogBase::readFields(ItemValues& v, bool needCommission)
{
    // The emptiness of the fields is worked out when the table is built; the loop then reports the
    // first empty one, so the order here is the order of the messages. The commission choice
    // counts only with needCommission: the add dialog passes true, the edit dialog false, so an
    // item stored without that choice can still be edited.
    const struct {
        QWidget* field;
        bool empty;
        const char* message;
    } required[] = {
        {m_nameEdit, m_nameEdit->text().trimmed().isEmpty(), "项目名称不能为空！"},
        {m_categoryBox, m_categoryBox->currentText().isEmpty(), "大类不能为空！"},
        {m_subcategoryBox, m_subcategoryBox->currentText().isEmpty(), "小类不能为空！"},
        {m_unitBox, m_unitBox->currentText().isEmpty(), "单位不能为空！"},
        {m_stockTrackedBox, m_stockTrackedBox->currentText().isEmpty(), "是否参与库存不能为空！"},
        {m_discountBox, m_discountBox->currentText().isEmpty(), "是否参与优惠不能为空！"},
        {m_commissionBox, needCommission && m_commissionBox->currentText().isEmpty(), "是否参与提成不能为空！"},
    };
    for (const auto& r : required) {
        if (r.empty) {
            InfoBox(QString::fromUtf8(r.message));
            r.field->setFocus();
            return false;
        }
    }
    // Blank amounts count as 0, and the 0 is also put into the field. This covers the hidden
    // commission field too, which the add dialog leaves blank.
    for (QLineEdit* e : {m_costPriceEdit, m_salePriceEdit, m_commissionEdit})
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    // Ties each amount field to the label used when reading it and to its place in v.
    const struct {
        QLineEdit* edit;
        const char* label;
        Money* target;
    } amounts[] = {{m_costPriceEdit, "成本价", &v.costPrice}, {m_salePriceEdit, "销售价", &v.salePrice},
        {m_commissionEdit, "员工提成", &v.staffCommission}};
    for (const auto& a : amounts) {
        if (!ReadMoneyField(a.edit->text(), QString::fromUtf8(a.label), a.target)) {
            a.edit->setFocus();
            return false;
        }
    }
    v.itemName = m_nameEdit->text();
    v.category = m_categoryBox->currentText();
    v.subcategory = m_subcategoryBox->currentText();
    v.unit = m_unitBox->currentText();
    v.tracksStock = m_stockTrackedBox->currentText() == QStringLiteral("是");
    v.takesDiscount = m_discountBox->currentText() == QStringLiteral("是");
    v.earnsPoints = m_pointsBox->currentText() == QStringLiteral("是");
    // Kept as the box's text and not as a bool, unlike the flags above; loadItem selects the same
    // text again.
    v.commissionKind = m_commissionBox->currentText();
    v.quickCode = m_quickCodeEdit->text();
    return true;
}

// Returns the first button, so 保存 must stay first in the list. It is left unconnected here because
// the two dialogs save differently.
QPushButton* ItemDialogBase::addSaveAndBack()
{
    return AddDialogButtonRow(
        this, m_layout, {{"spSkinButton1", QStringLiteral("保存")}, {"spSkinButton2", QStringLiteral("返回")}})
        .first();
}

// The flag is set after write() returns, so an exception from the write skips it and the result
// stays false. The list pointer is a QPointer and becomes null when the window is destroyed; then
// the reload is left out.
bool ItemDialogBase::store(const std::function<void()>& write)
{
    bool stored = false;
    Guarded([&] {
        write();
        stored = true;
    });
    if (stored && itemListWindow)
        itemListWindow->reload();
    return stored;
}

// ---- add dialog ----

ItemAddDialog::ItemAddDialog(QWidget* parent) : ItemDialogBase(QStringLiteral("新增"), parent)
{
    setObjectName(QStringLiteral("TFormxzsfxm"));
    connect(addSaveAndBack(), &QPushButton::clicked, this, &ItemAddDialog::save);
    // Connected in this dialog and not in the base, so opening an item for editing keeps its
    // stored code.
    connect(m_nameEdit, &QLineEdit::textChanged, this, &ItemAddDialog::proposeQuickCode);
    EnterMovesTo(m_nameEdit, m_categoryBox);
    EnterMovesTo(m_categoryBox, m_subcategoryBox);
    EnterMovesTo(m_subcategoryBox, m_unitBox);
    EnterMovesTo(m_unitBox, m_costPriceEdit);
    EnterMovesTo(m_costPriceEdit, m_salePriceEdit);
    EnterMovesTo(m_salePriceEdit, m_stockTrackedBox);
    EnterMovesTo(m_stockTrackedBox, m_discountBox);
    EnterMovesTo(m_discountBox, m_pointsBox);
    EnterMovesTo(m_pointsBox, m_commissionBox);
    EnterMovesTo(m_commissionBox, m_discountBox);
    m_commissionEdit->clear();
    m_nameEdit->setFocus();
}

// Each change of the name replaces the code, including one typed by hand, so a code of one's own
// has to be entered after the name. An empty name leaves the code as it is. The code is lower case
// here, while the item grid stores upper case.
void ItemAddDialog::proposeQuickCode()
{
    if (!m_nameEdit->text().isEmpty())
        m_quickCodeEdit->setText(GetPyHead(m_nameEdit->text()).toLower());
}

// Stays open after a successful save, with fields cleared for the next item. When a check or the
// write fails, the entries are kept for correction.
void ItemAddDialog::save()
{
    ItemValues v;
    if (!readFields(v, true))
        return;
    // Names have to be unique because the stock row, UpdateItem and DeleteItemByName all find
    // their rows by xmmc.
    if (Scalar(QStringLiteral("select count(*) as expr1001 from sfxmb where xmmc= :xmmc"),
            {{QStringLiteral("xmmc"), v.itemName}})
            .toInt()
        > 0) {
        InfoBox(QStringLiteral("项目名称相同不能保存！"));
        return;
    }
    if (!store([&] {
            InsertItem(v);
            CurIid = Scalar(QStringLiteral("select max(iid) from sfxmb")).toLongLong();
        }))
        return;
    // These boxes are required fields, so clearing them makes the next save ask for them again.
    for (QComboBox* b : {m_categoryBox, m_subcategoryBox, m_unitBox, m_stockTrackedBox, m_discountBox})
        b->setCurrentIndex(-1);
    // Clearing the name fires proposeQuickCode, which ignores an empty name; the code field is
    // cleared separately.
    for (QLineEdit* e : {m_nameEdit, m_costPriceEdit, m_salePriceEdit, m_commissionEdit, m_quickCodeEdit})
        e->clear();
    m_nameEdit->setFocus();
}

// ---- edit dialog ----

ItemEditDialog::ItemEditDialog(QWidget* parent) : ItemDialogBase(QStringLiteral("修改"), parent)
{
    setObjectName(QStringLiteral("TFormxgsfxm"));
    // UpdateItem finds the row by this name, so a changed name would miss the item or hit another
    // one.
    m_nameEdit->setReadOnly(true);
    connect(addSaveAndBack(), &QPushButton::clicked, this, &ItemEditDialog::save);
}

// Fills the fields from the stored row. When the iid no longer exists the fields stay as the
// constructor left them.
void ItemEditDialog::loadItem(qint64 iid)
{
    Query q(QStringLiteral("select * from sfxmb where iid= :iid"));
    q.bind(QStringLiteral("iid"), iid);
    q.exec();
    if (!q.next())
        return;
    m_nameEdit->setText(q.str(QStringLiteral("xmmc")));
    SelectText(m_categoryBox, q.str(QStringLiteral("dl")));
    SelectText(m_subcategoryBox, q.str(QStringLiteral("xl")));
    SelectText(m_unitBox, q.str(QStringLiteral("dw")));
    m_costPriceEdit->setText(q.money(QStringLiteral("cbdj")).toShortText());
    m_salePriceEdit->setText(q.money(QStringLiteral("yhhdj")).toShortText());
    SelectText(m_stockTrackedBox, yesNo(q.flag(QStringLiteral("Sfcykc"))));
    SelectText(m_discountBox, yesNo(q.flag(QStringLiteral("Sfcyyf"))));
    SelectText(m_pointsBox, yesNo(q.flag(QStringLiteral("sfcyjf"))));
    // The field is hidden, but its stored amount is loaded so that saving writes it back instead
    // of resetting it to 0.
    m_commissionEdit->setText(q.money(QStringLiteral("Ygtc")).toShortText());
    m_quickCodeEdit->setText(q.str(QStringLiteral("Pyjsm")));
    SelectText(m_commissionBox, q.str(QStringLiteral("sftc")));
}

// Closes the dialog only after a successful write; a refused field or a failed update leaves it
// open with the entries in place.
void ItemEditDialog::save()
{
    ItemValues v;
    if (!readFields(v, false))
        return;
    if (!store([&] { UpdateItem(v); }))
        return;
    InfoBox(QStringLiteral("修改成功！"));
    accept();
}
