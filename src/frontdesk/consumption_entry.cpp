// Consumption entry of one occupied room.
#include "frontdesk/consumption_entry.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "frontdesk/batch_cashier.h"
#include "frontdesk/consumption_lines.h"
#include "frontdesk/consumption_prints.h"
#include "frontdesk/line_dialogs.h"
#include "frontdesk/line_edit_dialogs.h"
#include "frontdesk/opening_dialog.h"
#include "frontdesk/room_lines_model.h"
#include "frontdesk/room_ops.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

namespace {

const QString kAllCategories = QStringLiteral("所有类别");

QPushButton* Button(const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Runs a command; a refused check shows its text.
void Act(const std::function<void()>& command)
{
    Guarded([&] {
        try {
            command();
        } catch (const FrontdeskRefusal& e) {
            InfoBox(e.text());
        }
    });
}

} // namespace

ConsumptionDialog::ConsumptionDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormxhjz"));
    setWindowTitle(QStringLiteral("录入消费数据"));
    resize(980, 640);

    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    NumericKeyFilter::install(Edit2);
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->hide();
    spSkinButton1 = Button(QStringLiteral("添加"), "spSkinButton1");
    BitBtn1 = Button(QStringLiteral("添加"), "BitBtn1");
    BitBtn1->setParent(this);
    BitBtn1->hide();
    BitBtn2 = Button(QStringLiteral("临时收银"), "BitBtn2");

    m_pick = new DisplayModel(this);
    m_pick->setHeaders({QString(), QStringLiteral("检索码"), QStringLiteral("项目名称"), QStringLiteral("销售单价"), QStringLiteral("单位")});
    DBGrid2 = new QTableView;
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setModel(m_pick);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setToolTip(QStringLiteral("双击可以新增消费"));
    DBGrid2->verticalHeader()->hide();
    DBGrid2->installEventFilter(this);

    m_lines = new RoomLinesModel(this);
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_lines);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    DBGrid1->setToolTip(QStringLiteral("双击可以删除一条记录"));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    GroupBox2 = new QGroupBox;
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    lhj = new QLabel(QStringLiteral("0"));
    lhj->setObjectName(QStringLiteral("lhj"));
    lhj->setMinimumWidth(90);

    spSkinButton2 = Button(QStringLiteral("修改业务员"), "spSkinButton2");
    spSkinButton3 = Button(QStringLiteral("退单(F3)"), "spSkinButton3");
    spSkinButton4 = Button(QStringLiteral("套餐(F4)"), "spSkinButton4");
    spSkinButton5 = Button(QStringLiteral("赠送(F6)"), "spSkinButton5");
    spSkinButton6 = Button(QStringLiteral("结帐前打印(F7)"), "spSkinButton6");
    spSkinButton7 = Button(QStringLiteral("返回(F5)"), "spSkinButton7");
    spSkinButton8 = Button(QStringLiteral("临时收银重打印"), "spSkinButton8");

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("拼音检索码/名称")));
    search->addWidget(Edit1, 2);
    search->addWidget(new QLabel(QStringLiteral("查看类别")));
    search->addWidget(ComboBox1, 1);
    search->addWidget(new QLabel(QStringLiteral("消费数量")));
    search->addWidget(Edit2);
    search->addWidget(spSkinButton1);
    search->addWidget(BitBtn2);
    auto* lineBox = new QVBoxLayout(GroupBox2);
    lineBox->addWidget(new QLabel(QStringLiteral("提示：双击删除一条记录,右键可设置重新打印到厨部和修改数量")));
    lineBox->addWidget(DBGrid1, 1);
    auto* total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(new QLabel(QStringLiteral("合计金额：")));
    total->addWidget(lhj);
    lineBox->addLayout(total);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {spSkinButton2, spSkinButton3, spSkinButton4, spSkinButton5, spSkinButton6, spSkinButton8, spSkinButton7})
        buttons->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(search);
    lay->addWidget(new QLabel(QStringLiteral("提示：双击网络中一条记录可以新增消费")));
    lay->addWidget(DBGrid2, 2);
    lay->addWidget(GroupBox2, 3);
    lay->addLayout(buttons);

    // The pop-up menu; entries with a key also serve the buttons that name it.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto entry = [this](const QString& caption, const char* name, QKeySequence key, void (ConsumptionDialog::*slot)(), bool visible) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, slot);
        if (visible)
            PopupMenu1->addAction(a);
        return a;
    };
    entry(QStringLiteral("修改数量"), "N1", {}, &ConsumptionDialog::ChangeQuantityClick, true);
    entry(QStringLiteral("修改单价"), "N2", {}, &ConsumptionDialog::ChangePriceClick, true);
    entry(QStringLiteral("设置允许重新打印到厨部"), "N3", {}, &ConsumptionDialog::AllowKitchenReprintClick, true);
    entry(QStringLiteral("厨部打印(大类设置为收银台的可以到厨部打印)"), "N4", QKeySequence(Qt::Key_F9), &ConsumptionDialog::KitchenPrintClick, true);
    entry(QStringLiteral("单条厨部打印"), "N5", {}, &ConsumptionDialog::KitchenLinePrintClick, true);
    entry(QStringLiteral("修改客人信息或业务员"), "N6", QKeySequence(Qt::Key_F2), &ConsumptionDialog::spSkinButton2Click, false);
    entry(QStringLiteral("退单"), "N7", QKeySequence(Qt::Key_F3), &ConsumptionDialog::spSkinButton3Click, false);
    entry(QStringLiteral("套餐"), "N8", QKeySequence(Qt::Key_F4), &ConsumptionDialog::spSkinButton4Click, false);
    entry(QStringLiteral("赠送"), "N9", QKeySequence(Qt::Key_F6), &ConsumptionDialog::spSkinButton5Click, false);
    entry(QStringLiteral("结帐前打印"), "N10", QKeySequence(Qt::Key_F7), &ConsumptionDialog::spSkinButton6Click, false);
    entry(QStringLiteral("返回"), "N11", QKeySequence(Qt::Key_F5), &QDialog::reject, false);

    connect(Edit1, &QLineEdit::textChanged, this, &ConsumptionDialog::Edit1Change);
    connect(ComboBox1, &QComboBox::activated, this, &ConsumptionDialog::ComboBox1Change);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] {
        Edit2->setFocus();
        if (Edit2->text().isEmpty())
            Edit2->setText(QStringLiteral("1"));
        Edit2->selectAll();
        BitBtn1->click();
    });
    connect(Edit2, &QLineEdit::returnPressed, spSkinButton1, [this] { spSkinButton1->setFocus(); });
    Edit2->installEventFilter(this);
    Edit1->installEventFilter(this);
    connect(spSkinButton1, &QPushButton::clicked, BitBtn1, &QPushButton::click);
    connect(BitBtn1, &QPushButton::clicked, this, &ConsumptionDialog::BitBtn1Click);
    connect(DBGrid2, &QTableView::doubleClicked, this, [this] { BitBtn1->click(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.column() != 0)
            DBGrid1DblClick();
    });
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) {
        CurIid = m_lines->iidAt(i.row());
        if (i.column() == 0)
            ToggleBoolCell();
    });
    connect(spSkinButton2, &QPushButton::clicked, this, &ConsumptionDialog::spSkinButton2Click);
    connect(spSkinButton3, &QPushButton::clicked, this, &ConsumptionDialog::spSkinButton3Click);
    connect(spSkinButton4, &QPushButton::clicked, this, &ConsumptionDialog::spSkinButton4Click);
    connect(spSkinButton5, &QPushButton::clicked, this, &ConsumptionDialog::spSkinButton5Click);
    connect(spSkinButton6, &QPushButton::clicked, this, &ConsumptionDialog::spSkinButton6Click);
    connect(spSkinButton7, &QPushButton::clicked, this, &QDialog::reject);
    connect(spSkinButton8, &QPushButton::clicked, this, &ConsumptionDialog::spSkinButton8Click);
    connect(BitBtn2, &QPushButton::clicked, this, &ConsumptionDialog::BitBtn2Click);
}

QString ConsumptionDialog::roomLabel() const
{
    return GroupBox2->title().section(QStringLiteral("->"), 0, 0);
}

void ConsumptionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    prepare();
    Edit1->setFocus();
}

void ConsumptionDialog::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    runPickQuery(QString(), 0, true);
    DBGrid2->hideColumn(0);
    reopenLines(-1);
    ComboBox1->clear();
    ComboBox1->addItem(kAllCategories);
    Query q(QStringLiteral("select distinct xl from sfxmb order by xl"));
    q.exec();
    while (q.next())
        ComboBox1->addItem(q.str(QStringLiteral("xl")));
    ComboBox1->setCurrentIndex(0);
    Edit1->clear();
    Edit2->clear();
    refreshTotal();
}

void ConsumptionDialog::runPickQuery(const QString& text, int category, bool byIid)
{
    QString where;
    QVariantMap p;
    if (!text.isEmpty()) {
        where = QStringLiteral(" where Pyjsm like :pyjsm");
        p.insert(QStringLiteral("pyjsm"), text + QLatin1Char('%'));
    }
    if (category > 0) {
        where += where.isEmpty() ? QStringLiteral(" where xl= :xl") : QStringLiteral(" and xl= :xl");
        p.insert(QStringLiteral("xl"), ComboBox1->itemText(category));
    }
    const QString order = byIid ? QStringLiteral(" order by iid") : QStringLiteral(" order by xmmc");
    try {
        m_pick->setStatement(QStringLiteral("select iid,Pyjsm,xmmc,yhhdj,dw from sfxmb") + where + order, p);
    } catch (const DbError&) {
        // a failed filter leaves the list as it was
    }
    if (m_pick->rowCount() > 0)
        DBGrid2->selectRow(0);
}

void ConsumptionDialog::Edit1Change()
{
    runPickQuery(Edit1->text().trimmed().isEmpty() ? QString() : Edit1->text(), ComboBox1->currentIndex());
}

void ConsumptionDialog::ComboBox1Change()
{
    runPickQuery(QString(), ComboBox1->currentIndex());
}

void ConsumptionDialog::movePick(int delta)
{
    const int rows = m_pick->rowCount();
    if (rows == 0)
        return;
    DBGrid2->setFocus();
    const int row = std::clamp(DBGrid2->currentIndex().row() + delta, 0, rows - 1);
    DBGrid2->selectRow(row);
}

void ConsumptionDialog::refreshTotal()
{
    lhj->setText(RoomTotal(Edit3->text()).toShortText());
}

void ConsumptionDialog::reopenLines(qint64 iid)
{
    m_lines->reopen(Edit3->text());
    const int rows = m_lines->rowCount();
    if (rows == 0)
        return;
    int row = iid > 0 ? m_lines->rowOfIid(iid) : (iid < 0 ? rows - 1 : 0);
    if (row < 0)
        row = rows - 1;
    DBGrid1->selectRow(row);
}

int ConsumptionDialog::currentLineRow() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

qint64 ConsumptionDialog::currentLine() const
{
    return m_lines->iidAt(currentLineRow());
}

void ConsumptionDialog::BitBtn1Click()
{
    if (Edit2->text().trimmed().isEmpty())
        Edit2->setText(QStringLiteral("1"));
    const QString fjh = Edit3->text();
    Act([&] {
        RequireNotPrepared(fjh);
        const int row = DBGrid2->currentIndex().isValid() ? DBGrid2->currentIndex().row() : 0;
        if (m_pick->rowCount() == 0)
            return;
        double quantity = 0;
        if (!ParseNumber(Edit2->text(), &quantity))
            throw FrontdeskRefusal(QStringLiteral("消费数量格式不对，应为数字！"));
        AddConsumptionLine(fjh, roomLabel(), m_pick->rawValue(row, QStringLiteral("iid")).toLongLong(), quantity);
        reopenLines(-1);
        refreshTotal();
    });
    Edit1->clear();
    Edit2->clear();
    Edit1->setFocus();
}

void ConsumptionDialog::DBGrid1DblClick()
{
    Act([this] {
        RequireNotPrepared(Edit3->text());
        const int row = currentLineRow();
        if (row < 0)
            return;
        const QString name = m_lines->field(row, QStringLiteral("xmmc")).toString();
        if (!AskYesNo(QStringLiteral("您确定要删除项目名称为：") + name + QStringLiteral("的记录吗？")))
            return;
        DeleteConsumptionLine(m_lines->iidAt(row));
        reopenLines(0);
        refreshTotal();
    });
}

void ConsumptionDialog::spSkinButton2Click()
{
    Act([this] {
        OpenRoomEditDialog dialog(this);
        dialog.loadRoom(Edit3->text());
        RunModal(&dialog);
    });
}

void ConsumptionDialog::spSkinButton3Click()
{
    Act([this] {
        RequireNotPrepared(Edit3->text());
        const int row = currentLineRow();
        if (row < 0)
            return;
        RequireReturnable(m_lines->iidAt(row));
        ReturnLineCategory = m_lines->field(row, QStringLiteral("dl")).toString();
        ReturnLineSubcategory = m_lines->field(row, QStringLiteral("xl")).toString();
        ReturnLinePrice = Money::fromVariant(m_lines->field(row, QStringLiteral("yfhdj")));
        ReturnLineUnit = m_lines->field(row, QStringLiteral("dw")).toString();
        ReturnLinePinyinCode = m_lines->field(row, QStringLiteral("pyjsm")).toString();
        ReturnDialog dialog(this);
        dialog.setLine(Edit3->text(), m_lines->iidAt(row), m_lines->field(row, QStringLiteral("reallsh")).toString(),
                       m_lines->field(row, QStringLiteral("xmmc")).toString(), ReturnLinePrice.format(2));
        if (RunModal(&dialog) == QDialog::Accepted)
            reopenLines(-1);
        refreshTotal();
    });
}

void ConsumptionDialog::spSkinButton4Click()
{
    Act([this] {
        RequireNotPrepared(Edit3->text());
        PackageDialog dialog(Edit3->text(), this);
        if (RunModal(&dialog) == QDialog::Accepted)
            reopenLines(-1);
        refreshTotal();
    });
}

void ConsumptionDialog::spSkinButton5Click()
{
    Act([this] {
        RequireNotPrepared(Edit3->text());
        const int row = currentLineRow();
        if (row < 0)
            return;
        RequireGivable(m_lines->iidAt(row));
        GiveAwayDialog dialog(this);
        dialog.setLine(Edit3->text(), m_lines->iidAt(row), m_lines->field(row, QStringLiteral("xmmc")).toString(),
                       Money::fromVariant(m_lines->field(row, QStringLiteral("yfhdj"))).format(2),
                       FormatNumber(m_lines->field(row, QStringLiteral("sl")).toDouble()));
        if (RunModal(&dialog) == QDialog::Accepted)
            reopenLines(m_lines->iidAt(row));
        refreshTotal();
    });
}

void ConsumptionDialog::spSkinButton6Click()
{
    Act([this] {
        PrintStatement(QStringLiteral("select * from ftxhmxlsb where fjh= :fjh order by dl"), {{QStringLiteral("fjh"), Edit3->text()}},
                       QStringLiteral("结帐前预打印"));
    });
}

void ConsumptionDialog::BitBtn2Click()
{
    Act([this] {
        const QString salesman = Scalar(QStringLiteral("select fwy from ftb where fjh= :fjh"), {{QStringLiteral("fjh"), Edit3->text()}}).toString();
        BatchCashierDialog dialog(this);
        dialog.setRoom(Edit3->text(), roomLabel(), salesman);
        RunModal(&dialog);
        reopenLines(-1);
        refreshTotal();
    });
}

void ConsumptionDialog::spSkinButton8Click()
{
    Act([this] { PrintSelectedLinesVoucher(Edit3->text()); });
}

void ConsumptionDialog::KitchenPrintClick()
{
    Act([this] {
        if (PrintRoomKitchenTicket(Edit3->text()))
            reopenLines(-1);
    });
}

void ConsumptionDialog::KitchenLinePrintClick()
{
    Act([this] {
        const qint64 iid = currentLine();
        if (iid && PrintLineKitchenTicket(iid))
            reopenLines(-1);
    });
}

void ConsumptionDialog::AllowKitchenReprintClick()
{
    Act([this] {
        if (!AskYesNo(QStringLiteral("您确定要设置为重新打印到厨部吗？")))
            return;
        ResetKitchenMarks(Edit3->text());
        reopenLines(-1);
    });
}

void ConsumptionDialog::ChangeQuantityClick()
{
    Act([this] {
        RequireNotPrepared(Edit3->text());
        const int row = currentLineRow();
        if (row < 0)
            return;
        const qint64 iid = m_lines->iidAt(row);
        QuantityEditDialog dialog(this);
        dialog.Edit1->setText(m_lines->field(row, QStringLiteral("xmmcbz")).toString());
        dialog.Edit2->setText(FormatNumber(m_lines->field(row, QStringLiteral("sl")).toDouble()));
        if (RunModal(&dialog) == QDialog::Accepted) {
            const QString text = dialog.Edit3->text().trimmed();
            double quantity = 0;
            if (text.isEmpty())
                InfoBox(QStringLiteral("数量不能为空！"));
            else if (!ParseNumber(text, &quantity))
                InfoBox(QStringLiteral("现数量格式不对，应为数字！"));
            else if (quantity == 0)
                InfoBox(QStringLiteral("数量不能为零!"));
            else
                ChangeLineQuantity(iid, quantity);
        }
        reopenLines(CurIid > 0 ? CurIid : iid);
        refreshTotal();
    });
}

void ConsumptionDialog::ChangePriceClick()
{
    Act([this] {
        if (!IsAdminLogin())
            throw FrontdeskRefusal(QStringLiteral("您不是admin操作员不能使用本功能！"));
        RequireNotPrepared(Edit3->text());
        const int row = currentLineRow();
        if (row < 0)
            return;
        const qint64 iid = m_lines->iidAt(row);
        PriceEditDialog dialog(this);
        dialog.Edit1->setText(m_lines->field(row, QStringLiteral("xmmcbz")).toString());
        dialog.Edit2->setText(Money::fromVariant(m_lines->field(row, QStringLiteral("yfhdj"))).toShortText());
        if (RunModal(&dialog) == QDialog::Accepted) {
            const QString text = dialog.Edit3->text().trimmed();
            const auto price = Money::parse(text);
            if (text.isEmpty())
                InfoBox(QStringLiteral("单价不能为空！"));
            else if (!price)
                InfoBox(QStringLiteral("现单价格式不对，应为数字！"));
            else if (price->isZero())
                InfoBox(QStringLiteral("单价不能为零!"));
            else
                ChangeLinePrice(iid, *price);
        }
        reopenLines(CurIid > 0 ? CurIid : iid);
        refreshTotal();
    });
}

void ConsumptionDialog::ToggleBoolCell()
{
    const int row = currentLineRow();
    if (row < 0)
        return;
    const QModelIndex cell = m_lines->index(row, 0);
    const bool on = m_lines->data(cell, Qt::CheckStateRole).toInt() == Qt::Checked;
    Act([&] { m_lines->setData(cell, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole); });
}

bool ConsumptionDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == Edit2 && Edit2->text().isEmpty()) {
        Edit2->setText(QStringLiteral("1"));
        Edit2->end(false);
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((watched == Edit1 || watched == Edit2) && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            movePick(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        if (watched == DBGrid2 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (m_pick->rowCount() > 0)
                BitBtn1->click();
            return true;
        }
        if (watched == DBGrid1 && key->key() == Qt::Key_Space && DBGrid1->currentIndex().column() == 0) {
            ToggleBoolCell();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ConsumptionDialog::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1->popup(event->globalPos());
}
