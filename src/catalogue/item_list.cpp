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
#include <QSqlRecord>
#include <QVBoxLayout>

#include "catalogue/catalogue_input.h"
#include "catalogue/item_import.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/pinyin.h"
#include "platform/widgets/prompts.h"
#include "platform/xls/grid_export.h"

QPointer<ItemListWindow> Formsfxmr;

namespace {
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

const char* kItemListSql =
    "select xmmc,dl,xl,dw,cbdj,yhhdj,"
    "case when Sfcykc<>0 then '是' else '否' end as Sfcykc,"
    "case when sfcyjf<>0 then '是' else '否' end as sfcyjf,"
    "case when Sfcyyf<>0 then '是' else '否' end as Sfcyyf,"
    "sftc,Pyjsm,iid from sfxmb order by iid ";

QString yesNo(bool on)
{
    return on ? QStringLiteral("是") : QStringLiteral("否");
}
} // namespace

// ---- list ----

ItemListWindow::ItemListWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormsfxmr"));
    setWindowTitle(QStringLiteral("收费项目信息"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    auto* add = button(this, "spSkinButton1", QStringLiteral("新增"));
    auto* edit = button(this, "spSkinButton2", QStringLiteral("修改"));
    auto* del = button(this, "spSkinButton3", QStringLiteral("删除"));
    auto* exp = button(this, "spSkinButton4", QStringLiteral("导出Excel"));
    auto* imp = button(this, "spSkinButton5", QStringLiteral("导入数据"));
    auto* back = button(this, "spSkinButton6", QStringLiteral("返回"));
    for (auto* b : {add, edit, del, exp, imp, back})
        bar->addWidget(b);
    bar->addStretch();
    layout->addLayout(bar);
    m_list = new CatalogueListModel(this);
    m_sorted = new SortedListProxy(this);
    m_sorted->setSourceModel(m_list);
    m_sorted->setSortRole(Qt::EditRole);  // amounts sort by value, not by their text
    m_grid = new CatalogueListView(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setModel(m_sorted);
    // Sorted only when a title is clicked; opened in iid order.
    m_grid->horizontalHeader()->setSectionsClickable(true);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_sorted->titleClicked(column, QApplication::keyboardModifiers() & Qt::ControlModifier);
    });
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* deleteAll = new QAction(QStringLiteral("删除全部收费项目"), m_grid);
    deleteAll->setObjectName(QStringLiteral("DeleteAllItems"));
    m_grid->addAction(deleteAll);
    auto* find = new QAction(QStringLiteral("查找"), m_grid);
    find->setObjectName(QStringLiteral("FindItem"));
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WidgetShortcut);
    m_grid->addAction(find);
    connect(find, &QAction::triggered, this, &ItemListWindow::FindClick);
    layout->addWidget(m_grid);
    connect(add, &QPushButton::clicked, this, &ItemListWindow::AddClick);
    connect(edit, &QPushButton::clicked, this, &ItemListWindow::EditClick);
    connect(del, &QPushButton::clicked, this, &ItemListWindow::DeleteClick);
    connect(exp, &QPushButton::clicked, this, &ItemListWindow::ExportClick);
    connect(imp, &QPushButton::clicked, this, &ItemListWindow::ImportClick);
    connect(deleteAll, &QAction::triggered, this, &ItemListWindow::DeleteAllClick);
    connect(back, &QPushButton::clicked, this, [this] { if (parentWidget()) parentWidget()->close(); else close(); });
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex&) {
        CurIid = m_list->rawValue(m_grid->currentRowIndex(), QStringLiteral("iid")).toLongLong();
    });
    FormShow();
}

void ItemListWindow::FormShow()
{
    move(ChildFormLeft, ChildFormTop);
    m_list->setStatement(QString::fromUtf8(kItemListSql));
    m_list->setHeaders({QStringLiteral("项目名称"), QStringLiteral("大类"), QStringLiteral("小类"), QStringLiteral("单位"),
                        QStringLiteral("成本单价"), QStringLiteral("销售单价"), QStringLiteral("是否参与库存"),
                        QStringLiteral("是否参与积分"), QStringLiteral("是否参与优惠"), QStringLiteral("是否参与提成"),
                        QStringLiteral("拼音检索码/商品编码")});
    m_grid->setColumnHidden(11, true);
}

void ItemListWindow::reload()
{
    m_list->refresh();
    m_grid->locate(QStringLiteral("iid"), CurIid);
}

void ItemListWindow::AddClick()
{
    ItemAddDialog dialog(this);
    RunModal(&dialog);
}

void ItemListWindow::EditClick()
{
    const int row = m_grid->currentRowIndex();
    if (m_list->rowCount() == 0 || row < 0)
        return;
    ItemEditDialog dialog(this);
    dialog.loadItem(m_list->rawValue(row, QStringLiteral("iid")).toLongLong());
    RunModal(&dialog);
    reload();
}

void ItemListWindow::DeleteClick()
{
    const int row = m_grid->currentRowIndex();
    if (m_list->rowCount() == 0 || row < 0)
        return;
    const QString name = m_list->rawValue(row, QStringLiteral("xmmc")).toString();
    if (!AskYesNo(QStringLiteral("您确定要删除项目名称为：") + name + QStringLiteral("记录吗？")))
        return;
    Guarded([&] { DeleteItemByName(name); });
    m_list->refresh();
}

void ItemListWindow::ExportClick()
{
    if (m_list->rowCount() == 0)
        return;
    ExportGridEhToXls(m_grid);
}

void ItemListWindow::ImportClick()
{
    ItemImportDialog dialog(this);
    RunModal(&dialog);
    m_list->refresh();
}

void ItemListWindow::DeleteAllClick()
{
    if (!AskYesNo(QStringLiteral("您确定要删除全部收费项目吗？")))
        return;
    const QString typed = TextPromptDialog::ask(QStringLiteral("输入admin操作员密码"), QStringLiteral("输入admin操作员密码"), true, this);
    if (!IsAdminPassword(typed)) {
        InfoBox(QStringLiteral("输入的admin操作员密码不对！"));
        return;
    }
    Guarded([] { DeleteAllItems(); });
    m_list->refresh();
}

void ItemListWindow::FindClick()
{
    const QString text = TextPromptDialog::ask(QStringLiteral("查找"), QStringLiteral("查找内容："), false, this);
    if (text.isEmpty())
        return;
    QAbstractItemModel* m = m_grid->model();
    const int rows = m->rowCount();
    const int start = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() + 1 : 0;
    // From the row after the current one, round to the top.
    for (int i = 0; i < rows; ++i) {
        const int r = (start + i) % rows;
        for (int c = 0; c < m->columnCount(); ++c) {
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
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    auto box = [this](const char* name, bool yesNoBox) {
        auto* b = new QComboBox(this);
        b->setObjectName(QLatin1String(name));
        if (yesNoBox) {
            b->addItems({QStringLiteral("是"), QStringLiteral("否")});
            b->setCurrentIndex(-1);
        }
        return b;
    };
    Edit1 = edit("Edit1");
    LimitToColumn(Edit1, QStringLiteral("sfxmb"), QStringLiteral("xmmc"));
    ComboBox1 = box("ComboBox1", false);
    ComboBox2 = box("ComboBox2", false);
    ComboBox3 = box("ComboBox3", false);
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    ComboBox4 = box("ComboBox4", true);
    ComboBox5 = box("ComboBox5", true);
    ComboBox6 = box("ComboBox6", true);
    cbtc = box("cbtc", true);
    Edit4 = edit("Edit4");
    Edit4->setText(QStringLiteral("0"));
    Edit5 = edit("Edit5");
    LimitToColumn(Edit5, QStringLiteral("sfxmb"), QStringLiteral("Pyjsm"));
    FillFromTable(ComboBox1, QStringLiteral("dlb"), QStringLiteral("dllx"));
    FillFromTable(ComboBox2, QStringLiteral("xlb"), QStringLiteral("xllx"));
    FillFromTable(ComboBox3, QStringLiteral("dwb"), QStringLiteral("dwmc"));
    form->addRow(QStringLiteral("项目名称"), Edit1);
    auto* dlRow = new QHBoxLayout();
    dlRow->addWidget(ComboBox1);
    dlRow->addWidget(new QLabel(QStringLiteral("(酒类的大类为吧台)"), this));
    form->addRow(QStringLiteral("大类"), dlRow);
    form->addRow(QStringLiteral("小类"), ComboBox2);
    form->addRow(QString(), new QLabel(QStringLiteral("提示：如果没有您需要的小类，请到基础数据里的其它参数设置，进行设置"), this));
    form->addRow(QStringLiteral("单位"), ComboBox3);
    form->addRow(QStringLiteral("成本价"), Edit2);
    form->addRow(QStringLiteral("销售价"), Edit3);
    form->addRow(QStringLiteral("是否参与库存"), ComboBox4);
    form->addRow(QString(), new QLabel(QStringLiteral("是否参与库存选择为＂是＂则在消费时自动减库存处理，选择否的不参与库存处理！"), this));
    form->addRow(QStringLiteral("是否参与优惠"), ComboBox5);
    form->addRow(QStringLiteral("是否参与积分"), ComboBox6);
    form->addRow(QStringLiteral("是否参与提成"), cbtc);
    auto* commissionRow = new QHBoxLayout();
    commissionRow->addWidget(Edit4);
    commissionRow->addWidget(new QLabel(QStringLiteral("元"), this));
    form->addRow(QStringLiteral("员工提成"), commissionRow);
    form->setRowVisible(commissionRow, false);
    form->addRow(QStringLiteral("拼音助记符/编码"), Edit5);
}

bool ItemDialogBase::readFields(ItemValues& v, bool needCommission)
{
    const struct {
        QWidget* field;
        bool empty;
        const char* message;
    } required[] = {
        {Edit1, Edit1->text().trimmed().isEmpty(), "项目名称不能为空！"},
        {ComboBox1, ComboBox1->currentText().isEmpty(), "大类不能为空！"},
        {ComboBox2, ComboBox2->currentText().isEmpty(), "小类不能为空！"},
        {ComboBox3, ComboBox3->currentText().isEmpty(), "单位不能为空！"},
        {ComboBox4, ComboBox4->currentText().isEmpty(), "是否参与库存不能为空！"},
        {ComboBox5, ComboBox5->currentText().isEmpty(), "是否参与优惠不能为空！"},
        {cbtc, needCommission && cbtc->currentText().isEmpty(), "是否参与提成不能为空！"},
    };
    for (const auto& r : required) {
        if (r.empty) {
            InfoBox(QString::fromUtf8(r.message));
            r.field->setFocus();
            return false;
        }
    }
    for (QLineEdit* e : {Edit2, Edit3, Edit4})
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    const struct {
        QLineEdit* edit;
        const char* label;
        Money* target;
    } amounts[] = {{Edit2, "成本价", &v.cbdj}, {Edit3, "销售价", &v.yhhdj}, {Edit4, "员工提成", &v.ygtc}};
    for (const auto& a : amounts) {
        if (!ReadMoneyField(a.edit->text(), QString::fromUtf8(a.label), a.target)) {
            a.edit->setFocus();
            return false;
        }
    }
    v.xmmc = Edit1->text();
    v.dl = ComboBox1->currentText();
    v.xl = ComboBox2->currentText();
    v.dw = ComboBox3->currentText();
    v.sfcykc = ComboBox4->currentText() == QStringLiteral("是");
    v.sfcyyf = ComboBox5->currentText() == QStringLiteral("是");
    v.sfcyjf = ComboBox6->currentText() == QStringLiteral("是");
    v.sftc = cbtc->currentText();
    v.pyjsm = Edit5->text();
    return true;
}

// ---- add dialog ----

ItemAddDialog::ItemAddDialog(QWidget* parent) : ItemDialogBase(QStringLiteral("新增"), parent)
{
    setObjectName(QStringLiteral("TFormxzsfxm"));
    auto* bar = new QHBoxLayout();
    auto* save = button(this, "spSkinButton1", QStringLiteral("保存"));
    auto* back = button(this, "spSkinButton2", QStringLiteral("返回"));
    bar->addWidget(save);
    bar->addWidget(back);
    m_layout->addLayout(bar);
    connect(save, &QPushButton::clicked, this, &ItemAddDialog::SaveClick);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::textChanged, this, &ItemAddDialog::Edit1Change);
    EnterMovesTo(Edit1, ComboBox1);
    EnterMovesTo(ComboBox1, ComboBox2);
    EnterMovesTo(ComboBox2, ComboBox3);
    EnterMovesTo(ComboBox3, Edit2);
    EnterMovesTo(Edit2, Edit3);
    EnterMovesTo(Edit3, ComboBox4);
    EnterMovesTo(ComboBox4, ComboBox5);
    EnterMovesTo(ComboBox5, ComboBox6);
    EnterMovesTo(ComboBox6, cbtc);
    EnterMovesTo(cbtc, ComboBox5);
    Edit4->clear();
    Edit1->setFocus();
}

void ItemAddDialog::Edit1Change()
{
    if (!Edit1->text().isEmpty())
        Edit5->setText(GetPyHead(Edit1->text()).toLower());
}

void ItemAddDialog::SaveClick()
{
    ItemValues v;
    if (!readFields(v, true))
        return;
    if (Scalar(QStringLiteral("select count(*) as expr1001 from sfxmb where xmmc= :xmmc"), {{QStringLiteral("xmmc"), v.xmmc}}).toInt() > 0) {
        InfoBox(QStringLiteral("项目名称相同不能保存！"));
        return;
    }
    bool saved = false;
    Guarded([&] {
        InsertItem(v);
        saved = true;
    });
    if (!saved)
        return;
    CurIid = Scalar(QStringLiteral("select max(iid) from sfxmb")).toLongLong();
    if (Formsfxmr)
        Formsfxmr->reload();
    for (QComboBox* b : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5})
        b->setCurrentIndex(-1);
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        e->clear();
    Edit1->setFocus();
}

// ---- edit dialog ----

ItemEditDialog::ItemEditDialog(QWidget* parent) : ItemDialogBase(QStringLiteral("修改"), parent)
{
    setObjectName(QStringLiteral("TFormxgsfxm"));
    Edit1->setReadOnly(true);
    auto* bar = new QHBoxLayout();
    auto* save = button(this, "spSkinButton1", QStringLiteral("保存"));
    auto* back = button(this, "spSkinButton2", QStringLiteral("返回"));
    bar->addWidget(save);
    bar->addWidget(back);
    m_layout->addLayout(bar);
    connect(save, &QPushButton::clicked, this, &ItemEditDialog::SaveClick);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
}

void ItemEditDialog::loadItem(qint64 iid)
{
    Query q(QStringLiteral("select * from sfxmb where iid= :iid"));
    q.bind(QStringLiteral("iid"), iid);
    q.exec();
    if (!q.next())
        return;
    Edit1->setText(q.str(QStringLiteral("xmmc")));
    SelectText(ComboBox1, q.str(QStringLiteral("dl")));
    SelectText(ComboBox2, q.str(QStringLiteral("xl")));
    SelectText(ComboBox3, q.str(QStringLiteral("dw")));
    Edit2->setText(q.money(QStringLiteral("cbdj")).toShortText());
    Edit3->setText(q.money(QStringLiteral("yhhdj")).toShortText());
    SelectText(ComboBox4, yesNo(q.flag(QStringLiteral("Sfcykc"))));
    SelectText(ComboBox5, yesNo(q.flag(QStringLiteral("Sfcyyf"))));
    SelectText(ComboBox6, yesNo(q.flag(QStringLiteral("sfcyjf"))));
    Edit4->setText(q.money(QStringLiteral("Ygtc")).toShortText());
    Edit5->setText(q.str(QStringLiteral("Pyjsm")));
    SelectText(cbtc, q.str(QStringLiteral("sftc")));
}

void ItemEditDialog::SaveClick()
{
    ItemValues v;
    if (!readFields(v, false))
        return;
    bool saved = false;
    Guarded([&] {
        UpdateItem(v);
        saved = true;
    });
    if (!saved)
        return;
    if (Formsfxmr)
        Formsfxmr->reload();
    InfoBox(QStringLiteral("修改成功！"));
    accept();
}

