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
#include "platform/widgets/category_combo.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

// Keeps packages in two tables joined by the package name: tcmlb has the header, tcszb a line for
// each item. PackagesWindow lists the headers, shows the lines of the clicked one and deletes
// either kind. PackageBuilderDialog collects item, price and quantity into a PackageLine and
// passes it to AddPackageLine. Lines are stored as soon as they are added, so the dialog has no
// final save step; its destructor has the package list reload instead.
QPointer<PackagesWindow> packagesWindow;

// Guests and package price are used only when the header is created. If the first line is saved
// with 4 guests and the second with 6, zrs stays 4. The duplicate test and the width checks come
// before the transaction opens, so a refusal leaves nothing to undo.
QString AddPackageLine(const PackageLine& line)
{
    const QString code = PinyinSpeller::PyHeadOf(line.packageName).toUpper();
    if (Scalar(QStringLiteral("select count(*) as expr1001 from tcszb where tcmc= :tcmc and xmmc= :xmmc"),
            {{QStringLiteral("tcmc"), line.packageName}, {QStringLiteral("xmmc"), line.itemName}})
            .toInt()
        > 0) {
        return QStringLiteral("同一套餐名称中存在相同的项目名称");
    }
    RequireFits(QStringLiteral("tcmlb"), QStringLiteral("tcmc"), line.packageName, QStringLiteral("套餐名称"));
    // The code is derived from the package name and has no field of its own, so a code that is too
    // long is reported under the name's caption, the one thing the user can shorten.
    RequireFits(QStringLiteral("tcmlb"), QStringLiteral("pyjsmtc"), code, QStringLiteral("套餐名称"));
    // Unit, quick code and both categories are copied from the item into the line. A later change
    // to the item in sfxmb therefore does not alter lines already stored by this function.
    Query item(QStringLiteral("select * from sfxmb where xmmc= :xmmc"));
    item.bind(QStringLiteral("xmmc"), line.itemName);
    item.exec();
    item.next();
    Transaction t;
    // The header is looked up by name alone, so a further line for a known package skips this
    // insert and goes straight to tcszb.
    if (Scalar(QStringLiteral("select count(*) as expr1001 from tcmlb where tcmc= :tcmc"),
            {{QStringLiteral("tcmc"), line.packageName}})
            .toInt()
        == 0) {
        Query h(QStringLiteral("insert into tcmlb(pyjsmtc,tcmc,zrs,tcje) values(:pyjsmtc,:tcmc,:zrs,:tcje)"));
        h.bind(QStringLiteral("pyjsmtc"), code);
        h.bind(QStringLiteral("tcmc"), line.packageName);
        h.bind(QStringLiteral("zrs"), line.guests);
        h.bind(QStringLiteral("tcje"), line.packagePrice);
        h.exec();
    }
    Query q(QStringLiteral("insert into tcszb(pyjsmtc,tcmc,xmmc,dw,yfhdj,djrq,czy,pyjsm,dl,xl,sl) "
                           "values(:pyjsmtc,:tcmc,:xmmc,:dw,:yfhdj,:djrq,:czy,:pyjsm,:dl,:xl,:sl)"));
    q.bind(QStringLiteral("pyjsmtc"), code);
    q.bind(QStringLiteral("tcmc"), line.packageName);
    q.bind(QStringLiteral("xmmc"), line.itemName);
    q.bind(QStringLiteral("dw"), item.str(QStringLiteral("dw")));
    q.bind(QStringLiteral("yfhdj"), line.price);
    // The time is set to midnight, so djrq holds the day only, and lines added on one day carry
    // the same value.
    q.bind(QStringLiteral("djrq"), QDateTime(Clock::today(), QTime(0, 0)));
    q.bind(QStringLiteral("czy"), CurLoginUser);
    q.bind(QStringLiteral("pyjsm"), item.str(QStringLiteral("Pyjsm")));
    q.bind(QStringLiteral("dl"), item.str(QStringLiteral("dl")));
    q.bind(QStringLiteral("xl"), item.str(QStringLiteral("xl")));
    q.bind(QStringLiteral("sl"), line.quantity);
    q.exec();
    t.commit();
    return {};
}

void DeletePackage(const QString& packageName)
{
    Transaction t;
    // Lines and header are both matched by name, the same key that AddPackageLine uses to join
    // them.
    Exec(QStringLiteral("delete from tcszb where tcmc= :tcmc"), {{QStringLiteral("tcmc"), packageName}});
    Exec(QStringLiteral("delete from tcmlb where tcmc= :tcmc"), {{QStringLiteral("tcmc"), packageName}});
    t.commit();
}

// ---- package list ----

PackagesWindow::PackagesWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormtcsz"));
    setWindowTitle(QStringLiteral("套餐设置"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    auto* add = MakeButton(this, "spSkinButton1", QStringLiteral("新增套餐"));
    auto* del = MakeButton(this, "spSkinButton2", QStringLiteral("删除套餐"));
    auto* delLine = MakeButton(this, "spSkinButton3", QStringLiteral("删除一条记录"));
    auto* back = MakeButton(this, "spSkinButton4", QStringLiteral("返回"));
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
    connect(add, &QPushButton::clicked, this, &PackagesWindow::addRow);
    connect(del, &QPushButton::clicked, this, &PackagesWindow::deleteRow);
    connect(delLine, &QPushButton::clicked, this, &PackagesWindow::deleteLine);
    connect(back, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    // The right grid is filled by a click on the left one, so it has no statement to show until
    // the first click.
    connect(m_packagesGrid, &QTableView::clicked, this, &PackagesWindow::showLines);
    prepare();
}

void PackagesWindow::prepare()
{
    move(ChildFormLeft, ChildFormTop);
    reload();
}

void PackagesWindow::reload()
{
    m_packages->setStatement(QStringLiteral("select tcmc,zrs,tcje,iid from tcmlb order by iid"), {}, {QStringLiteral("iid")});
    m_packages->setHeaders({QStringLiteral("套餐名称"), QStringLiteral("人数"), QStringLiteral("提成金额")});
    // Counted from 0, columns 2 and 3 are tcje and iid; both are fetched but kept out of sight.
    m_packagesGrid->setColumnHidden(2, true);
    m_packagesGrid->setColumnHidden(3, true);
}

QString PackagesWindow::currentPackage() const
{
    const int row = m_packagesGrid->currentRowIndex();
    // No current row gives an empty name rather than an error.
    return row < 0 ? QString() : m_packages->rawValue(row, QStringLiteral("tcmc")).toString();
}

void PackagesWindow::showLines()
{
    if (m_packages->rowCount() == 0)
        return;
    // The lines follow the current row of the left grid, so calling this again after a change
    // refreshes the same package.
    m_lines->setStatement(QStringLiteral("select xmmc,dw,sl,yfhdj,djrq,iid from tcszb where tcmc= :tcmc order by iid"),
        {{QStringLiteral("tcmc"), currentPackage()}}, {QStringLiteral("iid")});
    m_lines->setHeaders({QStringLiteral("项目名称"), QStringLiteral("单位"), QStringLiteral("数量"),
        QStringLiteral("优惠单价"), QStringLiteral("登记日期")});
    // Column 5 is iid, hidden from the user but read by deleteLine to identify the line.
    m_linesGrid->setColumnHidden(5, true);
}

void PackagesWindow::addRow()
{
    // The dialog lives on the stack. Its destructor reloads the package list when this function
    // ends, which is why no reload follows here.
    PackageBuilderDialog builder(this);
    RunModal(&builder);
}

void PackagesWindow::deleteRow()
{
    if (m_packages->rowCount() == 0 || m_packagesGrid->currentRowIndex() < 0)
        return;
    // The name is read once, before the question, so the package named to the user is the one that
    // gets deleted, and it no longer depends on the grid afterwards.
    const QString name = currentPackage();
    if (!AskYesNo(QStringLiteral("您确定要删除套餐为：") + name + QStringLiteral("的记录吗？")))
        return;
    Guarded([&] { DeletePackage(name); });
    reload();
    // Without this the right grid would go on showing the lines of the package that was just
    // deleted.
    m_lines->clear();
}

void PackagesWindow::deleteLine()
{
    const int row = m_linesGrid->currentRowIndex();
    if (m_lines->rowCount() == 0 || row < 0)
        return;
    if (!AskYesNo(QStringLiteral("您确定要删除项目名称为：") + m_lines->rawValue(row, QStringLiteral("xmmc")).toString()
            + QStringLiteral("的记录吗？")))
        return;
    // The iid removes just this one line. The header in tcmlb stays, even after the last line has
    // gone, until deleteRow takes it away.
    Exec(QStringLiteral("delete from tcszb where iid= :iid"),
        {{QStringLiteral("iid"), m_lines->rawValue(row, QStringLiteral("iid"))}});
    showLines();
}

// ---- builder ----

PackageBuilderDialog::PackageBuilderDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormxztc"));
    setWindowTitle(QStringLiteral("新增套餐"));
    auto edit = [this](const char* name) { return MakeEdit(this, name); };
    m_packageNameEdit = edit("Edit1");
    // Typing is held to the column width here; AddPackageLine checks the name again, together with
    // the code derived from it.
    LimitToColumn(m_packageNameEdit, QStringLiteral("tcmlb"), QStringLiteral("tcmc"));
    m_packagePriceEdit = edit("Edit3");
    m_quantityEdit = edit("Edit4");
    m_guestsEdit = edit("Edit5");
    m_commissionEdit = edit("Edit6");
    m_searchEdit = edit("Edit2");
    // These filters act on what is typed. The finished texts are still parsed in addLine, where
    // each field can be refused.
    NumericKeyFilter::install(m_packagePriceEdit);
    NumericKeyFilter::install(m_quantityEdit);
    AcceptDigitsOnly(m_guestsEdit, false);
    AcceptDigitsOnly(m_commissionEdit, true);
    m_categoryBox = new QComboBox(this);
    m_categoryBox->setObjectName(QStringLiteral("ComboBox1"));
    m_items = new CatalogueListModel(this);
    m_lines = new CatalogueListModel(this);
    m_itemsGrid = new CatalogueListView(this);
    m_itemsGrid->setObjectName(QStringLiteral("DBGrid2"));
    m_itemsGrid->setModel(m_items);
    m_packageLinesGrid = new CatalogueListView(this);
    m_packageLinesGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_packageLinesGrid->setModel(m_lines);

    auto* layout = new QVBoxLayout(this);
    auto* head = new QFormLayout();
    head->addRow(QStringLiteral("套餐名称"), m_packageNameEdit);
    head->addRow(QStringLiteral("人数"), m_guestsEdit);
    head->addRow(QStringLiteral("提成金额"), m_commissionEdit);
    // With its row hidden the field starts empty, so addLine puts 0 into it, and that number
    // travels as packagePrice into tcje.
    head->setRowVisible(m_commissionEdit, false);
    layout->addLayout(head);
    auto* body = new QHBoxLayout();
    auto* left = new QGroupBox(QStringLiteral("消费项目清单"), this);
    auto* itemsColumn = new QVBoxLayout(left);
    auto* filters = new QFormLayout();
    filters->addRow(QStringLiteral("拼音检索码/名称"), m_searchEdit);
    filters->addRow(QStringLiteral("查看类别"), m_categoryBox);
    itemsColumn->addLayout(filters);
    itemsColumn->addWidget(m_itemsGrid);
    itemsColumn->addWidget(new QLabel(QStringLiteral("提示：请双击上面列表中一行记录可以选择单价"), left));
    body->addWidget(left, 2);
    auto* middle = new QVBoxLayout();
    auto* prices = new QFormLayout();
    prices->addRow(QStringLiteral("套餐价："), m_packagePriceEdit);
    prices->addRow(QStringLiteral("数量"), m_quantityEdit);
    middle->addLayout(prices);
    m_set = MakeDialogButton(this, "spSkinButton1", QStringLiteral("设置>>>"));
    auto* cancel = MakeDialogButton(this, "spSkinButton2", QStringLiteral("<<<取消"));
    auto* back = MakeDialogButton(this, "spSkinButton3", QStringLiteral("返回"));
    middle->addWidget(m_set);
    middle->addWidget(cancel);
    middle->addStretch();
    middle->addWidget(back);
    body->addLayout(middle);
    body->addWidget(m_packageLinesGrid, 2);
    layout->addLayout(body);

    connect(m_packageNameEdit, &QLineEdit::textChanged, this, &PackageBuilderDialog::packageNameChanged);
    connect(m_searchEdit, &QLineEdit::textChanged, this, &PackageBuilderDialog::searchChanged);
    connect(m_categoryBox, &QComboBox::currentTextChanged, this, &PackageBuilderDialog::categoryChanged);
    connect(m_itemsGrid, &QTableView::doubleClicked, this, &PackageBuilderDialog::chooseItem);
    connect(m_set, &QPushButton::clicked, this, &PackageBuilderDialog::addLine);
    connect(cancel, &QPushButton::clicked, this, &PackageBuilderDialog::removeLine);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    // Has to come after all widgets are made, since findChildren sees only those that exist by
    // now. The category box is left out so that Up and Down keep changing the category there
    // instead of moving the item list.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != m_categoryBox && w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
    clearEntries();
}

PackageBuilderDialog::~PackageBuilderDialog()
{
    // The QPointer is null when the list window does not exist or has been destroyed, and then
    // there is nothing to refresh.
    if (packagesWindow)
        packagesWindow->reload();
}

void PackageBuilderDialog::clearEntries()
{
    // The first load is in iid order. Any later search or category change goes through
    // reloadItems, which orders by name instead.
    m_items->setStatement(QStringLiteral("select Pyjsm,xmmc,yhhdj,dw,iid from sfxmb order by iid"), {}, {QStringLiteral("iid")});
    m_items->setHeaders(
        {QStringLiteral("检索码"), QStringLiteral("项目名称"), QStringLiteral("销售单价"), QStringLiteral("单位")});
    m_itemsGrid->setColumnHidden(4, true);
    {
        // Filling the box changes its current text, and each change would run the item query
        // through categoryChanged if the signals were not blocked.
        const QSignalBlocker block(m_categoryBox);
        FillItemCategoryCombo(m_categoryBox);
    }
    m_packageNameEdit->clear();
    m_packagePriceEdit->clear();
    m_searchEdit->clear();
    // A new entry begins with a quantity of 1 and 1 guest, the same values addLine falls back to
    // when it finds these fields empty.
    m_quantityEdit->setText(QStringLiteral("1"));
    m_guestsEdit->setText(QStringLiteral("1"));
    m_packageNameEdit->setFocus();
}

// Combines two optional conditions, code prefix and subcategory, into four statements. A category
// change passes false and lists the whole category, although the typed text stays in the search
// field; the next keystroke there applies both conditions again.
void PackageBuilderDialog::reloadItems(bool useFilter)
{
    const QString filter = useFilter ? m_searchEdit->text() : QString();
    const QString subcategory = m_categoryBox->currentText();
    // The first entry stands for no restriction, and so does -1, which a combo box reports when
    // nothing is selected.
    const bool all = m_categoryBox->currentIndex() <= 0;
    QString sql = QStringLiteral("select Pyjsm,xmmc,yhhdj,dw,iid from sfxmb");
    QVariantMap params;
    if (!filter.isEmpty() && all) {
        // The typed text is matched as a prefix of the code: "AB" is bound as "AB%" and finds
        // "ABC" but not "CAB".
        sql += QStringLiteral(" where pyjsm like :pyjsm order by xmmc collate gbk");
        params.insert(QStringLiteral("pyjsm"), filter + QLatin1Char('%'));
    } else if (!filter.isEmpty()) {
        sql += QStringLiteral(" where pyjsm like :pyjsm and xl= :xl order by xmmc collate gbk");
        params.insert(QStringLiteral("pyjsm"), filter + QLatin1Char('%'));
        params.insert(QStringLiteral("xl"), subcategory);
    } else if (all) {
        sql += QStringLiteral(" order by xmmc collate gbk");
    } else {
        sql += QStringLiteral(" where  xl= :xl order by xmmc collate gbk");
        params.insert(QStringLiteral("xl"), subcategory);
    }
    m_items->setStatement(sql, params, {QStringLiteral("xmmc collate gbk"), QStringLiteral("iid")});
    // The first hit is selected at once, so the user can go from the search field straight to the
    // set button without touching the grid.
    if (m_items->rowCount() > 0)
        m_itemsGrid->selectRow(0);
}

void PackageBuilderDialog::reloadLines()
{
    // The name must match in full. Typing the name of an existing package therefore brings up its
    // lines, and items added from then on join that package.
    m_lines->setStatement(QStringLiteral("select xmmc,dw,yfhdj,sl,tcmc,iid from tcszb where tcmc= :tcmc order by iid"),
        {{QStringLiteral("tcmc"), m_packageNameEdit->text()}}, {QStringLiteral("iid")});
    m_lines->setHeaders({QStringLiteral("项目名称"), QStringLiteral("单位"), QStringLiteral("套餐价"),
        QStringLiteral("数量"), QStringLiteral("套餐名称")});
    // Column 5 is iid, which removeLine needs; the package name in column 4 stays visible.
    m_packageLinesGrid->setColumnHidden(5, true);
}

void PackageBuilderDialog::packageNameChanged()
{
    // Runs on each change of the text, so typing "AB" queries "A" and then "AB". An emptied field
    // skips the query and leaves the lines shown last.
    if (!m_packageNameEdit->text().isEmpty())
        reloadLines();
}

void PackageBuilderDialog::searchChanged()
{
    reloadItems(true);
}

void PackageBuilderDialog::categoryChanged()
{
    reloadItems(false);
}

void PackageBuilderDialog::proposePrice()
{
    const int row = m_itemsGrid->currentRowIndex();
    // Only an empty field is filled, so a price that was typed, or proposed for an earlier row,
    // survives moving through the list. Moving from an item at 30 to one at 50 leaves 30 in place;
    // addLine empties the field after each stored line.
    if (row >= 0 && m_packagePriceEdit->text().isEmpty())
        m_packagePriceEdit->setText(Money::fromVariant(m_items->rawValue(row, QStringLiteral("yhhdj"))).toShortText());
}

void PackageBuilderDialog::chooseItem()
{
    if (m_items->rowCount() > 0)
        proposePrice();
}

bool PackageBuilderDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets the event go on to its widget; returning true further down ends its
    // handling here.
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (enter && watched == m_packageNameEdit) {
        if (m_packageNameEdit->text().isEmpty())
            InfoBox(QStringLiteral("请输入套餐名称"));
        else
            m_searchEdit->setFocus();
        // Enter is used up even when the name is missing. Passed on, it would reach the dialog,
        // where Qt may press a default button.
        return true;
    }
    if (enter && watched == m_searchEdit) {
        // Enter leads from name to search field to the set button, so a line can be entered
        // without the mouse.
        m_set->setFocus();
        return true;
    }
    if (enter && watched == m_itemsGrid) {
        chooseItem();
        return true;
    }
    // Up and Down move the item list from any field but the category box.
    if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
        // With no items the key is still used up, so it does not move the focus or change anything
        // in the field it came from.
        if (m_items->rowCount() == 0)
            return true;
        const int cur = m_itemsGrid->currentIndex().isValid() ? m_itemsGrid->currentIndex().row() : -1;
        // Keeps the row inside the list. With 5 rows, Down on row 4 gives 5 and is held at 4; with
        // no current row, Down gives 0, and Up gives -2, which is held at 0.
        const int row = qBound(0, cur + (k->key() == Qt::Key_Down ? 1 : -1), m_items->rowCount() - 1);
        m_itemsGrid->setFocus();
        // Column 1 is the item name. The whole row is selected right after, so the cell only
        // serves as the current index.
        m_itemsGrid->setCurrentIndex(m_items->index(row, 1));
        m_itemsGrid->selectRow(row);
        proposePrice();
        return true;
    }
    return false;
}

void PackageBuilderDialog::addLine()
{
    // Quantity, guests and commission have defaults that are written back into their fields, so
    // what is stored is also what the form holds. Name and price have none, and the user is sent
    // back to the missing field.
    if (m_quantityEdit->text().isEmpty())
        m_quantityEdit->setText(QStringLiteral("1"));
    if (m_packageNameEdit->text().isEmpty()) {
        InfoBox(QStringLiteral("请输入套餐名称！"));
        m_packageNameEdit->setFocus();
        return;
    }
    if (m_guestsEdit->text().isEmpty())
        m_guestsEdit->setText(QStringLiteral("1"));
    if (m_commissionEdit->text().isEmpty())
        m_commissionEdit->setText(QStringLiteral("0"));
    if (m_packagePriceEdit->text().isEmpty()) {
        InfoBox(QStringLiteral("请输入套餐单价！"));
        m_packagePriceEdit->setFocus();
        return;
    }
    const int row = m_itemsGrid->currentRowIndex();
    if (m_items->rowCount() == 0 || row < 0) {
        InfoBox(QStringLiteral("没有项目要设置！"));
        return;
    }
    PackageLine line;
    line.packageName = m_packageNameEdit->text();
    line.itemName = m_items->rawValue(row, QStringLiteral("xmmc")).toString();
    // The chain stops at the first field that cannot be read, so the later ones are not tried and
    // nothing is stored.
    if (!ReadMoneyField(m_packagePriceEdit->text(), QStringLiteral("套餐价"), &line.price)
        || !ReadQuantityField(m_quantityEdit->text(), QStringLiteral("数量"), &line.quantity)
        || !ReadGuestsField(m_guestsEdit->text(), QStringLiteral("人数"), &line.guests)
        || !ReadNumberField(m_commissionEdit->text(), QStringLiteral("提成金额"), &line.packagePrice))
        return;
    // Both sides are compared as Money, not as text, so "30" and "30.00" count as the same price.
    // An equal price is allowed, but only after a yes.
    if (line.price == Money::fromVariant(m_items->rawValue(row, QStringLiteral("yhhdj")))
        && !AskYesNo(QStringLiteral("套餐里的项目单价和原来的单价一样，您还要继续设置吗？")))
        return;
    // Becomes true only when AddPackageLine has returned without a refusal. After a refusal or a
    // failure the entries stay as typed, so they can be corrected and sent again.
    bool added = false;
    Guarded([&] {
        const QString refusal = AddPackageLine(line);
        if (!refusal.isEmpty())
            InfoBox(refusal);
        added = refusal.isEmpty();
    });
    if (!added)
        return;
    // Name and guests are kept for the next item of the same package; only the fields that belong
    // to one item are reset below.
    reloadLines();
    m_quantityEdit->setText(QStringLiteral("1"));
    m_packagePriceEdit->clear();
    // Clearing a filled search field fires searchChanged, which lists the items again, still
    // limited to the chosen category.
    m_searchEdit->clear();
    m_searchEdit->setFocus();
}

void PackageBuilderDialog::removeLine()
{
    const int row = m_packageLinesGrid->currentRowIndex();
    if (m_lines->rowCount() == 0 || row < 0)
        return;
    // Takes effect in the database at once and without a question, unlike deleteLine in the
    // package list.
    Exec(QStringLiteral("delete from tcszb where iid= :iid"),
        {{QStringLiteral("iid"), m_lines->rawValue(row, QStringLiteral("iid"))}});
    reloadLines();
}
