// Packages: the list "套餐设置" and the builder "新增套餐".
#include "catalogue/packages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/catalogue_input.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/pinyin.h"
#include "core/routines.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

QPointer<PackagesWindow> Formtcsz;

namespace {
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

void closeWindow(QWidget* w)
{
    if (w->parentWidget())
        w->parentWidget()->close();
    else
        w->close();
}
} // namespace

bool AddPackageLine(const PackageLine& line)
{
    const QString code = PinyinSpeller::PyHeadOf(line.tcmc).toUpper();
    if (Scalar(QStringLiteral("select count(*) as expr1001 from tcszb where tcmc= :tcmc and xmmc= :xmmc"),
               {{QStringLiteral("tcmc"), line.tcmc}, {QStringLiteral("xmmc"), line.xmmc}}).toInt() > 0) {
        InfoBox(QStringLiteral("同一套餐名称中存在相同的项目名称"));
        return false;
    }
    RequireFits(QStringLiteral("tcmlb"), QStringLiteral("tcmc"), line.tcmc, QStringLiteral("套餐名称"));
    RequireFits(QStringLiteral("tcmlb"), QStringLiteral("pyjsmtc"), code, QStringLiteral("套餐名称"));
    Query item(QStringLiteral("select * from sfxmb where xmmc= :xmmc"));
    item.bind(QStringLiteral("xmmc"), line.xmmc);
    item.exec();
    item.next();
    Transaction t;
    if (Scalar(QStringLiteral("select count(*) as expr1001 from tcmlb where tcmc= :tcmc"), {{QStringLiteral("tcmc"), line.tcmc}}).toInt() == 0) {
        Query h(QStringLiteral("insert into tcmlb(pyjsmtc,tcmc,zrs,tcje) values(:pyjsmtc,:tcmc,:zrs,:tcje)"));
        h.bind(QStringLiteral("pyjsmtc"), code);
        h.bind(QStringLiteral("tcmc"), line.tcmc);
        h.bind(QStringLiteral("zrs"), line.zrs);
        h.bind(QStringLiteral("tcje"), line.tcje);
        h.exec();
    }
    Query q(QStringLiteral("insert into tcszb(pyjsmtc,tcmc,xmmc,dw,yfhdj,djrq,czy,pyjsm,dl,xl,sl) "
                           "values(:pyjsmtc,:tcmc,:xmmc,:dw,:yfhdj,:djrq,:czy,:pyjsm,:dl,:xl,:sl)"));
    q.bind(QStringLiteral("pyjsmtc"), code);
    q.bind(QStringLiteral("tcmc"), line.tcmc);
    q.bind(QStringLiteral("xmmc"), line.xmmc);
    q.bind(QStringLiteral("dw"), item.str(QStringLiteral("dw")));
    q.bind(QStringLiteral("yfhdj"), line.yfhdj);
    q.bind(QStringLiteral("djrq"), QDateTime(Clock::today(), QTime(0, 0)));
    q.bind(QStringLiteral("czy"), CurLoginUser);
    q.bind(QStringLiteral("pyjsm"), item.str(QStringLiteral("Pyjsm")));
    q.bind(QStringLiteral("dl"), item.str(QStringLiteral("dl")));
    q.bind(QStringLiteral("xl"), item.str(QStringLiteral("xl")));
    q.bind(QStringLiteral("sl"), line.sl);
    q.exec();
    t.commit();
    return true;
}

void DeletePackage(const QString& tcmc)
{
    Transaction t;
    Exec(QStringLiteral("delete from tcszb where tcmc= :tcmc"), {{QStringLiteral("tcmc"), tcmc}});
    Exec(QStringLiteral("delete from tcmlb where tcmc= :tcmc"), {{QStringLiteral("tcmc"), tcmc}});
    t.commit();
}

// ---- package list ----

PackagesWindow::PackagesWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormtcsz"));
    setWindowTitle(QStringLiteral("套餐设置"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    auto* add = button(this, "spSkinButton1", QStringLiteral("新增套餐"));
    auto* del = button(this, "spSkinButton2", QStringLiteral("删除套餐"));
    auto* delLine = button(this, "spSkinButton3", QStringLiteral("删除一条记录"));
    auto* back = button(this, "spSkinButton4", QStringLiteral("返回"));
    for (auto* b : {add, del, delLine, back})
        bar->addWidget(b);
    bar->addStretch();
    layout->addLayout(bar);
    auto* grids = new QHBoxLayout();
    m_packages = new CatalogueListModel(this);
    m_lines = new CatalogueListModel(this);
    m_packagesGrid = new CatalogueListView(this);
    m_packagesGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_packagesGrid->setModel(m_packages);
    m_linesGrid = new CatalogueListView(this);
    m_linesGrid->setObjectName(QStringLiteral("DBGrid2"));
    m_linesGrid->setModel(m_lines);
    grids->addWidget(m_packagesGrid, 1);
    grids->addWidget(m_linesGrid, 2);
    layout->addLayout(grids);
    connect(add, &QPushButton::clicked, this, &PackagesWindow::AddClick);
    connect(del, &QPushButton::clicked, this, &PackagesWindow::DeleteClick);
    connect(delLine, &QPushButton::clicked, this, &PackagesWindow::DeleteLineClick);
    connect(back, &QPushButton::clicked, this, [this] { closeWindow(this); });
    connect(m_packagesGrid, &QTableView::clicked, this, &PackagesWindow::PackageClick);
    FormShow();
}

void PackagesWindow::FormShow()
{
    move(ChildFormLeft, ChildFormTop);
    reloadPackages();
}

void PackagesWindow::reloadPackages()
{
    m_packages->setStatement(QStringLiteral("select tcmc,zrs,tcje,iid from tcmlb order by iid"));
    m_packages->setHeaders({QStringLiteral("套餐名称"), QStringLiteral("人数"), QStringLiteral("提成金额")});
    m_packagesGrid->setColumnHidden(2, true);
    m_packagesGrid->setColumnHidden(3, true);
}

QString PackagesWindow::currentPackage() const
{
    const int row = m_packagesGrid->currentRowIndex();
    return row < 0 ? QString() : m_packages->rawValue(row, QStringLiteral("tcmc")).toString();
}

void PackagesWindow::PackageClick()
{
    if (m_packages->rowCount() == 0)
        return;
    m_lines->setStatement(QStringLiteral("select xmmc,dw,sl,yfhdj,djrq,iid from tcszb where tcmc= :tcmc order by iid"),
                          {{QStringLiteral("tcmc"), currentPackage()}});
    m_lines->setHeaders({QStringLiteral("项目名称"), QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("优惠单价"),
                         QStringLiteral("登记日期")});
    m_linesGrid->setColumnHidden(5, true);
}

void PackagesWindow::AddClick()
{
    PackageBuilderDialog builder(this);
    RunModal(&builder);
}

void PackagesWindow::DeleteClick()
{
    if (m_packages->rowCount() == 0 || m_packagesGrid->currentRowIndex() < 0)
        return;
    const QString name = currentPackage();
    if (!AskYesNo(QStringLiteral("您确定要删除套餐为：") + name + QStringLiteral("的记录吗？")))
        return;
    Guarded([&] { DeletePackage(name); });
    reloadPackages();
    m_lines->clear();
}

void PackagesWindow::DeleteLineClick()
{
    const int row = m_linesGrid->currentRowIndex();
    if (m_lines->rowCount() == 0 || row < 0)
        return;
    if (!AskYesNo(QStringLiteral("您确定要删除项目名称为：") + m_lines->rawValue(row, QStringLiteral("xmmc")).toString() + QStringLiteral("的记录吗？")))
        return;
    Exec(QStringLiteral("delete from tcszb where iid= :iid"), {{QStringLiteral("iid"), m_lines->rawValue(row, QStringLiteral("iid"))}});
    PackageClick();
}

// ---- builder ----

PackageBuilderDialog::PackageBuilderDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormxztc"));
    setWindowTitle(QStringLiteral("新增套餐"));
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    Edit1 = edit("Edit1");
    LimitToColumn(Edit1, QStringLiteral("tcmlb"), QStringLiteral("tcmc"));
    Edit3 = edit("Edit3");
    Edit4 = edit("Edit4");
    Edit5 = edit("Edit5");
    Edit6 = edit("Edit6");
    Edit2 = edit("Edit2");
    NumericKeyFilter::install(Edit3);
    NumericKeyFilter::install(Edit4);
    AcceptDigitsOnly(Edit5, false);
    AcceptDigitsOnly(Edit6, true);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    m_items = new CatalogueListModel(this);
    m_lines = new CatalogueListModel(this);
    DBGrid2 = new CatalogueListView(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setModel(m_items);
    DBGrid1 = new CatalogueListView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_lines);

    auto* layout = new QVBoxLayout(this);
    auto* head = new QFormLayout();
    head->addRow(QStringLiteral("套餐名称"), Edit1);
    head->addRow(QStringLiteral("人数"), Edit5);
    head->addRow(QStringLiteral("提成金额"), Edit6);
    head->setRowVisible(Edit6, false);
    layout->addLayout(head);
    auto* body = new QHBoxLayout();
    auto* left = new QGroupBox(QStringLiteral("消费项目清单"), this);
    auto* ll = new QVBoxLayout(left);
    auto* filters = new QFormLayout();
    filters->addRow(QStringLiteral("拼音检索码/名称"), Edit2);
    filters->addRow(QStringLiteral("查看类别"), ComboBox1);
    ll->addLayout(filters);
    ll->addWidget(DBGrid2);
    ll->addWidget(new QLabel(QStringLiteral("提示：请双击上面列表中一行记录可以选择单价"), left));
    body->addWidget(left, 2);
    auto* middle = new QVBoxLayout();
    auto* prices = new QFormLayout();
    prices->addRow(QStringLiteral("套餐价："), Edit3);
    prices->addRow(QStringLiteral("数量"), Edit4);
    middle->addLayout(prices);
    m_set = button(this, "spSkinButton1", QStringLiteral("设置>>>"));
    auto* cancel = button(this, "spSkinButton2", QStringLiteral("<<<取消"));
    auto* back = button(this, "spSkinButton3", QStringLiteral("返回"));
    middle->addWidget(m_set);
    middle->addWidget(cancel);
    middle->addStretch();
    middle->addWidget(back);
    body->addLayout(middle);
    body->addWidget(DBGrid1, 2);
    layout->addLayout(body);

    connect(Edit1, &QLineEdit::textChanged, this, &PackageBuilderDialog::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &PackageBuilderDialog::Edit2Change);
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &PackageBuilderDialog::ComboBox1Change);
    connect(DBGrid2, &QTableView::doubleClicked, this, &PackageBuilderDialog::ItemChosen);
    connect(m_set, &QPushButton::clicked, this, &PackageBuilderDialog::SetClick);
    connect(cancel, &QPushButton::clicked, this, &PackageBuilderDialog::CancelClick);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget* w : findChildren<QWidget*>())
        if (w != ComboBox1 && w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
    FormShow();
}

PackageBuilderDialog::~PackageBuilderDialog()
{
    if (Formtcsz)
        Formtcsz->reloadPackages();
}

void PackageBuilderDialog::FormShow()
{
    m_items->setStatement(QStringLiteral("select Pyjsm,xmmc,yhhdj,dw,iid from sfxmb order by iid"));
    m_items->setHeaders({QStringLiteral("检索码"), QStringLiteral("项目名称"), QStringLiteral("销售单价"), QStringLiteral("单位")});
    DBGrid2->setColumnHidden(4, true);
    {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        ComboBox1->addItem(QStringLiteral("所有类别"));
        Query q(QStringLiteral("select distinct xl from sfxmb order by xl"));
        q.exec();
        while (q.next())
            ComboBox1->addItem(q.str(QStringLiteral("xl")));
        ComboBox1->setCurrentIndex(0);
    }
    Edit1->clear();
    Edit3->clear();
    Edit2->clear();
    Edit4->setText(QStringLiteral("1"));
    Edit5->setText(QStringLiteral("1"));
    Edit1->setFocus();
}

void PackageBuilderDialog::reloadItems(bool useFilter)
{
    const QString filter = useFilter ? Edit2->text() : QString();
    const QString xl = ComboBox1->currentText();
    const bool all = ComboBox1->currentIndex() <= 0;
    QString sql = QStringLiteral("select Pyjsm,xmmc,yhhdj,dw,iid from sfxmb");
    QVariantMap params;
    if (!filter.isEmpty() && all) {
        sql += QStringLiteral(" where pyjsm like :pyjsm order by xmmc");
        params.insert(QStringLiteral("pyjsm"), filter + QLatin1Char('%'));
    } else if (!filter.isEmpty()) {
        sql += QStringLiteral(" where pyjsm like :pyjsm and xl= :xl order by xmmc");
        params.insert(QStringLiteral("pyjsm"), filter + QLatin1Char('%'));
        params.insert(QStringLiteral("xl"), xl);
    } else if (all) {
        sql += QStringLiteral(" order by xmmc");
    } else {
        sql += QStringLiteral(" where  xl= :xl order by xmmc");
        params.insert(QStringLiteral("xl"), xl);
    }
    m_items->setStatement(sql, params);
    if (m_items->rowCount() > 0)
        DBGrid2->selectRow(0);
}

void PackageBuilderDialog::reloadLines()
{
    m_lines->setStatement(QStringLiteral("select xmmc,dw,yfhdj,sl,tcmc,iid from tcszb where tcmc= :tcmc order by iid"),
                          {{QStringLiteral("tcmc"), Edit1->text()}});
    m_lines->setHeaders({QStringLiteral("项目名称"), QStringLiteral("单位"), QStringLiteral("套餐价"), QStringLiteral("数量"),
                         QStringLiteral("套餐名称")});
    DBGrid1->setColumnHidden(5, true);
}

void PackageBuilderDialog::Edit1Change()
{
    if (!Edit1->text().isEmpty())
        reloadLines();
}

void PackageBuilderDialog::Edit2Change()
{
    reloadItems(true);
}

void PackageBuilderDialog::ComboBox1Change()
{
    reloadItems(false);
}

void PackageBuilderDialog::proposePrice()
{
    const int row = DBGrid2->currentRowIndex();
    if (row >= 0 && Edit3->text().isEmpty())
        Edit3->setText(Money::fromVariant(m_items->rawValue(row, QStringLiteral("yhhdj"))).toShortText());
}

void PackageBuilderDialog::ItemChosen()
{
    if (m_items->rowCount() > 0)
        proposePrice();
}

bool PackageBuilderDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (enter && watched == Edit1) {
        if (Edit1->text().isEmpty())
            InfoBox(QStringLiteral("请输入套餐名称"));
        else
            Edit2->setFocus();
        return true;
    }
    if (enter && watched == Edit2) {
        m_set->setFocus();
        return true;
    }
    if (enter && watched == DBGrid2) {
        ItemChosen();
        return true;
    }
    // Up and Down move the item list from any field but the category box.
    if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
        if (m_items->rowCount() == 0)
            return true;
        const int cur = DBGrid2->currentIndex().isValid() ? DBGrid2->currentIndex().row() : -1;
        const int row = qBound(0, cur + (k->key() == Qt::Key_Down ? 1 : -1), m_items->rowCount() - 1);
        DBGrid2->setFocus();
        DBGrid2->setCurrentIndex(m_items->index(row, 1));
        DBGrid2->selectRow(row);
        proposePrice();
        return true;
    }
    return false;
}

void PackageBuilderDialog::SetClick()
{
    if (Edit4->text().isEmpty())
        Edit4->setText(QStringLiteral("1"));
    if (Edit1->text().isEmpty()) {
        InfoBox(QStringLiteral("请输入套餐名称！"));
        Edit1->setFocus();
        return;
    }
    if (Edit5->text().isEmpty())
        Edit5->setText(QStringLiteral("1"));
    if (Edit6->text().isEmpty())
        Edit6->setText(QStringLiteral("0"));
    if (Edit3->text().isEmpty()) {
        InfoBox(QStringLiteral("请输入套餐单价！"));
        Edit3->setFocus();
        return;
    }
    const int row = DBGrid2->currentRowIndex();
    if (m_items->rowCount() == 0 || row < 0) {
        InfoBox(QStringLiteral("没有项目要设置！"));
        return;
    }
    PackageLine line;
    line.tcmc = Edit1->text();
    line.xmmc = m_items->rawValue(row, QStringLiteral("xmmc")).toString();
    if (!ReadMoneyField(Edit3->text(), QStringLiteral("套餐价"), &line.yfhdj)
        || !ReadNumberField(Edit4->text(), QStringLiteral("数量"), &line.sl)
        || !ReadIntegerField(Edit5->text(), QStringLiteral("人数"), &line.zrs)
        || !ReadNumberField(Edit6->text(), QStringLiteral("提成金额"), &line.tcje))
        return;
    if (line.yfhdj == Money::fromVariant(m_items->rawValue(row, QStringLiteral("yhhdj")))
        && !AskYesNo(QStringLiteral("套餐里的项目单价和原来的单价一样，您还要继续设置吗？")))
        return;
    bool added = false;
    Guarded([&] { added = AddPackageLine(line); });
    if (!added)
        return;
    reloadLines();
    Edit4->setText(QStringLiteral("1"));
    Edit3->clear();
    Edit2->clear();
    Edit2->setFocus();
}

void PackageBuilderDialog::CancelClick()
{
    const int row = DBGrid1->currentRowIndex();
    if (m_lines->rowCount() == 0 || row < 0)
        return;
    Exec(QStringLiteral("delete from tcszb where iid= :iid"), {{QStringLiteral("iid"), m_lines->rawValue(row, QStringLiteral("iid"))}});
    reloadLines();
}
