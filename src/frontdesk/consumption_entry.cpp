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
#include "platform/widgets/form_builders.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

namespace {

// Shows a pick list of items above the consumption lines of one room, and runs the commands that
// add, change, return, give away or print those lines. The caller passes the room through setup
// before the first show; showEvent then loads both lists once through prepare. Commands run inside
// Act, which turns a refusal into a message box. Those that alter lines mostly end with
// reopenLines and refreshTotal, so that grid and total are read again from the database. The
// hidden room edit is the shared key that ties these steps together.
const QString kAllCategories = QStringLiteral("所有类别");

// Consumption entry's buttons do not take Enter from the edits.
QPushButton* EntryButton(QWidget* parent, const char* name, const QString& caption)
{
    QPushButton* b = MakeButton(parent, name, caption);
    // In a QDialog a push button is auto-default unless told otherwise, and Enter in an edit would
    // then click one. With it off, Enter is left to the returnPressed handlers and the event
    // filter.
    b->setAutoDefault(false);
    return b;
}

// Runs a command; a refused check shows its text.
void Act(const std::function<void()>& command)
{
    // A refusal is caught inside, so Guarded sees only the other exceptions. A throw skips the
    // rest of the command, including its refresh, but the code after the Act call still runs.
    Guarded([&] {
        try {
            command();
        } catch (const FrontdeskRefusal& e) {
            InfoBox(e.text());
        }
    });
}

} // namespace

// Builds widgets and connections only; the lists are filled later by prepare. Widgets made with a
// null parent are adopted when their layout is installed, while the hidden room edit and hidden
// add button never enter a layout and so need this dialog as parent.
ConsumptionDialog::ConsumptionDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormxhjz"));
    setWindowTitle(QStringLiteral("录入消费数据"));
    resize(980, 640);

    m_searchEdit = MakeEdit(nullptr, "Edit1");
    m_categoryCombo = new QComboBox;
    m_categoryCombo->setObjectName(QStringLiteral("ComboBox1"));
    m_quantityEdit = MakeEdit(nullptr, "Edit2");
    NumericKeyFilter::install(m_quantityEdit);
    // Holds the room number for the life of the dialog. Commands read it from here, so it must be
    // set before they run.
    m_roomEdit = MakeEdit(this, "Edit3");
    m_roomEdit->hide();
    m_addButton = EntryButton(nullptr, "spSkinButton1", QStringLiteral("添加"));
    // The single way into addLine: the visible button, a double click or Enter in the pick list,
    // and Enter in the search box all click this one.
    m_hiddenAddButton = EntryButton(this, "BitBtn1", QStringLiteral("添加"));
    m_hiddenAddButton->hide();
    m_batchCashierButton = EntryButton(nullptr, "BitBtn2", QStringLiteral("临时收银"));

    m_pick = new DisplayModel(this);
    // The headers follow the column order of the select in runPickQuery. The first is blank
    // because that column carries iid and gets hidden.
    m_pick->setHeaders({QString(), QStringLiteral("检索码"), QStringLiteral("项目名称"), QStringLiteral("销售单价"),
        QStringLiteral("单位")});
    m_pickGrid = MakeReadOnlyGrid(nullptr, "DBGrid2", m_pick);
    m_pickGrid->setToolTip(QStringLiteral("双击可以新增消费"));
    m_pickGrid->verticalHeader()->hide();
    m_pickGrid->installEventFilter(this);

    m_lines = new RoomLinesModel(this);
    // The model reports a refused in-place edit by signal, not by exception, so Act would not show
    // it.
    connect(m_lines, &RoomLinesModel::refused, this, [](const QString& text) { InfoBox(text); });
    // Row selection as in every grid, but the text columns are edited in place.
    m_linesGrid = MakeReadOnlyGrid(nullptr, "DBGrid1", m_lines);
    // Double click is left out of the edit triggers because it deletes the line here.
    m_linesGrid->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_linesGrid->setToolTip(QStringLiteral("双击可以删除一条记录"));
    m_linesGrid->verticalHeader()->hide();
    m_linesGrid->installEventFilter(this);
    m_linesGrid->viewport()->installEventFilter(this);
    m_linesBox = new QGroupBox;
    m_linesBox->setObjectName(QStringLiteral("GroupBox2"));
    m_totalLabel = new QLabel(QStringLiteral("0"));
    m_totalLabel->setObjectName(QStringLiteral("lhj"));
    m_totalLabel->setMinimumWidth(90);

    m_editOpeningButton = EntryButton(nullptr, "spSkinButton2", QStringLiteral("修改业务员"));
    m_returnButton = EntryButton(nullptr, "spSkinButton3", QStringLiteral("退单(F3)"));
    m_packageButton = EntryButton(nullptr, "spSkinButton4", QStringLiteral("套餐(F4)"));
    m_giveAwayButton = EntryButton(nullptr, "spSkinButton5", QStringLiteral("赠送(F6)"));
    m_statementButton = EntryButton(nullptr, "spSkinButton6", QStringLiteral("结帐前打印(F7)"));
    m_backButton = EntryButton(nullptr, "spSkinButton7", QStringLiteral("返回(F5)"));
    m_voucherReprintButton = EntryButton(nullptr, "spSkinButton8", QStringLiteral("临时收银重打印"));

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("拼音检索码/名称")));
    search->addWidget(m_searchEdit, 2);
    search->addWidget(new QLabel(QStringLiteral("查看类别")));
    search->addWidget(m_categoryCombo, 1);
    search->addWidget(new QLabel(QStringLiteral("消费数量")));
    search->addWidget(m_quantityEdit);
    search->addWidget(m_addButton);
    search->addWidget(m_batchCashierButton);
    auto* lineBox = new QVBoxLayout(m_linesBox);
    lineBox->addWidget(new QLabel(QStringLiteral("提示：双击删除一条记录,右键可设置重新打印到厨部和修改数量")));
    lineBox->addWidget(m_linesGrid, 1);
    auto* total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(new QLabel(QStringLiteral("合计金额：")));
    total->addWidget(m_totalLabel);
    lineBox->addLayout(total);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_editOpeningButton, m_returnButton, m_packageButton, m_giveAwayButton, m_statementButton,
             m_voucherReprintButton, m_backButton})
        buttons->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(search);
    lay->addWidget(new QLabel(QStringLiteral("提示：双击网络中一条记录可以新增消费")));
    lay->addWidget(m_pickGrid, 2);
    lay->addWidget(m_linesBox, 3);
    lay->addLayout(buttons);

    // The pop-up menu; entries with a key also serve the buttons that name it.
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    // An entry with a key is also added to the dialog itself, so that its shortcut works while the
    // focus is anywhere inside, even if the entry is not in the menu. With visible false it exists
    // for its key alone, as for F3 or F6.
    auto entry = [this](const QString& caption, const char* name, QKeySequence key, void (ConsumptionDialog::*slot)(),
                     bool visible) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, slot);
        if (visible)
            m_popupMenu->addAction(a);
        return a;
    };
    entry(QStringLiteral("修改数量"), "N1", {}, &ConsumptionDialog::changeQuantity, true);
    entry(QStringLiteral("修改单价"), "N2", {}, &ConsumptionDialog::changePrice, true);
    entry(QStringLiteral("设置允许重新打印到厨部"), "N3", {}, &ConsumptionDialog::allowKitchenReprint, true);
    entry(QStringLiteral("厨部打印(大类设置为收银台的可以到厨部打印)"), "N4", QKeySequence(Qt::Key_F9),
        &ConsumptionDialog::printKitchenTicket, true);
    entry(QStringLiteral("单条厨部打印"), "N5", {}, &ConsumptionDialog::printLineKitchenTicket, true);
    entry(
        QStringLiteral("修改客人信息或业务员"), "N6", QKeySequence(Qt::Key_F2), &ConsumptionDialog::editOpening, false);
    entry(QStringLiteral("退单"), "N7", QKeySequence(Qt::Key_F3), &ConsumptionDialog::returnLine, false);
    entry(QStringLiteral("套餐"), "N8", QKeySequence(Qt::Key_F4), &ConsumptionDialog::addPackage, false);
    entry(QStringLiteral("赠送"), "N9", QKeySequence(Qt::Key_F6), &ConsumptionDialog::giveAway, false);
    entry(QStringLiteral("结帐前打印"), "N10", QKeySequence(Qt::Key_F7), &ConsumptionDialog::printStatement, false);
    // A pointer to a member of the base class converts to one of the derived class, so
    // QDialog::reject fits the slot parameter.
    entry(QStringLiteral("返回"), "N11", QKeySequence(Qt::Key_F5), &QDialog::reject, false);

    connect(m_searchEdit, &QLineEdit::textChanged, this, &ConsumptionDialog::searchChanged);
    // The activated signal comes only from a choice by the user, so filling the box in prepare
    // runs no query. In contrast, textChanged also fires when code alters the search text.
    connect(m_categoryCombo, &QComboBox::activated, this, &ConsumptionDialog::categoryChanged);
    // Enter in the search box adds the selected item at once, with the quantity already typed or
    // else 1. The quantity must be filled before the click, because addLine reads it from the box.
    connect(m_searchEdit, &QLineEdit::returnPressed, this, [this] {
        m_quantityEdit->setFocus();
        if (m_quantityEdit->text().isEmpty())
            m_quantityEdit->setText(QStringLiteral("1"));
        m_quantityEdit->selectAll();
        m_hiddenAddButton->click();
    });
    // Enter in the quantity box only moves the focus to the add button; it adds nothing by itself.
    connect(m_quantityEdit, &QLineEdit::returnPressed, m_addButton, [this] { m_addButton->setFocus(); });
    m_quantityEdit->installEventFilter(this);
    m_searchEdit->installEventFilter(this);
    connect(m_addButton, &QPushButton::clicked, m_hiddenAddButton, &QPushButton::click);
    connect(m_hiddenAddButton, &QPushButton::clicked, this, &ConsumptionDialog::addLine);
    connect(m_pickGrid, &QTableView::doubleClicked, this, [this] { m_hiddenAddButton->click(); });
    // Column 0 holds the print mark, where two quick clicks are two toggles and must not ask to
    // delete the line.
    connect(m_linesGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.column() != 0)
            deleteCurrentLine();
    });
    connect(m_linesGrid, &QTableView::clicked, this, [this](const QModelIndex& i) {
        // Remembers the clicked line in a global, which changeQuantity and changePrice later use
        // to choose the row to select. Moving through the grid by keyboard does not pass here.
        CurIid = m_lines->iidAt(i.row());
        if (i.column() == 0)
            togglePrintMark();
    });
    connect(m_editOpeningButton, &QPushButton::clicked, this, &ConsumptionDialog::editOpening);
    connect(m_returnButton, &QPushButton::clicked, this, &ConsumptionDialog::returnLine);
    connect(m_packageButton, &QPushButton::clicked, this, &ConsumptionDialog::addPackage);
    connect(m_giveAwayButton, &QPushButton::clicked, this, &ConsumptionDialog::giveAway);
    connect(m_statementButton, &QPushButton::clicked, this, &ConsumptionDialog::printStatement);
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_voucherReprintButton, &QPushButton::clicked, this, &ConsumptionDialog::reprintVoucher);
    connect(m_batchCashierButton, &QPushButton::clicked, this, &ConsumptionDialog::batchCashier);
}

QString ConsumptionDialog::roomLabel() const
{
    // Undoes what setup put together: "101 Rose->消费清单" gives "101 Rose". The text before the first
    // arrow counts, so a caption that contains "->" would be cut short.
    return m_linesBox->title().section(QStringLiteral("->"), 0, 0);
}

void ConsumptionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on each show, but prepare does its work only once. The focus still returns to the
    // search box each time.
    prepare();
    m_searchEdit->setFocus();
}

// Stores the room and its texts without a query. It must come before the first show, because
// prepare loads the lines of the room found in the hidden edit. The total given here stands until
// refreshTotal replaces it.
void ConsumptionDialog::setup(const QString& room, const QString& caption, Money total)
{
    m_roomEdit->setText(room);
    m_linesBox->setTitle(caption + QStringLiteral("->消费清单"));
    m_totalLabel->setText(total.toShortText());
}

void ConsumptionDialog::prepare()
{
    if (m_prepared)
        return;
    // Set before the queries, so a query that throws is not repeated on the next show.
    m_prepared = true;
    // The category is 0 because the box is still empty. This first listing runs in iid order;
    // later searches sort by name.
    runPickQuery(QString(), 0, true);
    // Only the view hides the column; addLine still reads the iid from the model.
    m_pickGrid->hideColumn(0);
    reopenLines(-1);
    m_categoryCombo->clear();
    // This entry must stay first, since runPickQuery takes index 0 as no category filter.
    m_categoryCombo->addItem(kAllCategories);
    Query q(QStringLiteral("select distinct xl from sfxmb order by xl"));
    q.exec();
    while (q.next())
        m_categoryCombo->addItem(q.str(QStringLiteral("xl")));
    m_categoryCombo->setCurrentIndex(0);
    m_searchEdit->clear();
    m_quantityEdit->clear();
    refreshTotal();
}

// Builds the filter from the parts that are set and binds their values. Text "kl" with category
// index 2 gives "where Pyjsm like :pyjsm and xl= :xl", with "kl%" and the text of item 2 bound. An
// index of 0, or -1 for an empty box, adds no category condition.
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
        p.insert(QStringLiteral("xl"), m_categoryCombo->itemText(category));
    }
    const QString order = byIid ? QStringLiteral(" order by iid") : QStringLiteral(" order by xmmc collate gbk");
    try {
        // The last argument tells the model the sort key again, so a change of order must be made
        // in both places. Names can repeat, hence the iid behind the name.
        m_pick->setStatement(QStringLiteral("select iid,Pyjsm,xmmc,yhhdj,dw from sfxmb") + where + order, p,
            byIid ? QStringList {QStringLiteral("iid")} : QStringList {QStringLiteral("xmmc collate gbk"), QStringLiteral("iid")});
    } catch (const DbError&) {
        // a failed filter leaves the list as it was
    }
    // Selecting the top match lets Enter in the search box add it without a move into the grid.
    if (m_pick->rowCount() > 0)
        m_pickGrid->selectRow(0);
}

void ConsumptionDialog::searchChanged()
{
    // Text of blanks alone counts as no filter; other text is passed on untrimmed. The chosen
    // category stays in force while typing.
    runPickQuery(
        m_searchEdit->text().trimmed().isEmpty() ? QString() : m_searchEdit->text(), m_categoryCombo->currentIndex());
}

void ConsumptionDialog::categoryChanged()
{
    // Choosing a category ignores the search text, though it stays in the box. The next change of
    // that text combines both filters again.
    runPickQuery(QString(), m_categoryCombo->currentIndex());
}

void ConsumptionDialog::movePick(int delta)
{
    const int rows = m_pick->rowCount();
    if (rows == 0)
        return;
    // The focus moves into the grid, so further arrow keys are handled by the grid itself and
    // Enter there adds the item.
    m_pickGrid->setFocus();
    // Without a current row the index is -1, and either direction ends on row 0. With 5 rows,
    // moving down from row 4 stays on 4.
    const int row = std::clamp(m_pickGrid->currentIndex().row() + delta, 0, rows - 1);
    m_pickGrid->selectRow(row);
}

void ConsumptionDialog::refreshTotal()
{
    // The total is computed anew for the room, not summed from the rows shown.
    m_totalLabel->setText(RoomTotal(m_roomEdit->text()).toShortText());
}

// Reloads the lines and selects one: a positive iid selects that line, a negative one the last
// line, and 0 the first. With 6 rows, -1 selects row 5 and 0 selects row 0.
void ConsumptionDialog::reopenLines(qint64 iid)
{
    m_lines->reopen(m_roomEdit->text());
    const int rows = m_lines->rowCount();
    // An empty list has nothing to select; currentLineRow then gives -1 and the commands that need
    // a line return.
    if (rows == 0)
        return;
    int row = iid > 0 ? m_lines->rowOfIid(iid) : (iid < 0 ? rows - 1 : 0);
    // The wanted line may be gone after the reload; the last row is taken instead.
    if (row < 0)
        row = rows - 1;
    m_linesGrid->selectRow(row);
}

int ConsumptionDialog::currentLineRow() const
{
    const QModelIndex i = m_linesGrid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

qint64 ConsumptionDialog::currentLine() const
{
    return m_lines->iidAt(currentLineRow());
}

void ConsumptionDialog::addLine()
{
    // An empty quantity means 1, also when the add button is clicked without a visit to the
    // quantity box.
    if (m_quantityEdit->text().trimmed().isEmpty())
        m_quantityEdit->setText(QStringLiteral("1"));
    const QString room = m_roomEdit->text();
    Act([&] {
        // Comes first, so that a refusal stops the command before it writes anything.
        RequireNotPrepared(room);
        // Falls back to the first row when none is current. The row is used only after the check
        // for an empty list.
        const int row = m_pickGrid->currentIndex().isValid() ? m_pickGrid->currentIndex().row() : 0;
        if (m_pick->rowCount() == 0)
            return;
        double quantity = 0;
        // Text that is no number and a number outside the range are refused with different
        // messages, so the parse must come first.
        if (!ParseNumber(m_quantityEdit->text(), &quantity))
            throw FrontdeskRefusal(QStringLiteral("消费数量格式不对，应为数字！"));
        if (!InQuantityRange(quantity))
            throw FrontdeskRefusal(QuantityRangeText(QStringLiteral("消费数量")));
        AddConsumptionLine(room, roomLabel(), m_pick->rawValue(row, QStringLiteral("iid")).toLongLong(), quantity);
        // The last row is selected to bring the added line into view.
        reopenLines(-1);
        refreshTotal();
    });
    // Reached after a refusal or an early return too, since both end inside Act. Clearing a
    // non-empty search text fires textChanged and reloads the pick list for the current category.
    m_searchEdit->clear();
    m_quantityEdit->clear();
    m_searchEdit->setFocus();
}

void ConsumptionDialog::deleteCurrentLine()
{
    Act([this] {
        RequireNotPrepared(m_roomEdit->text());
        const int row = currentLineRow();
        if (row < 0)
            return;
        const QString name = m_lines->field(row, QStringLiteral("xmmc")).toString();
        // Answering no leaves grid and total untouched. The name comes from the current row, so
        // the user sees which line will go.
        if (!AskYesNo(QStringLiteral("您确定要删除项目名称为：") + name + QStringLiteral("的记录吗？")))
            return;
        DeleteConsumptionLine(m_lines->iidAt(row));
        // The deleted line can no longer be selected, so the selection goes to the first one.
        reopenLines(0);
        refreshTotal();
    });
}

void ConsumptionDialog::editOpening()
{
    Act([this] {
        OpenRoomEditDialog dialog(this);
        // The room is loaded before the dialog is shown. The lines and the total are not read
        // again afterwards.
        dialog.loadRoom(m_roomEdit->text());
        RunModal(&dialog);
    });
}

void ConsumptionDialog::returnLine()
{
    Act([this] {
        RequireNotPrepared(m_roomEdit->text());
        const int row = currentLineRow();
        if (row < 0)
            return;
        // Tested before the dialog opens, so the user does not fill in a return that would be
        // refused.
        RequireReturnable(m_lines->iidAt(row));
        const Money price = Money::fromVariant(m_lines->field(row, QStringLiteral("yfhdj")));
        ReturnDialog dialog(this);
        dialog.setLine(m_roomEdit->text(), m_lines->iidAt(row),
            m_lines->field(row, QStringLiteral("reallsh")).toString(),
            m_lines->field(row, QStringLiteral("xmmc")).toString(), price.format(2),
            FormatNumber(m_lines->field(row, QStringLiteral("sl")).toDouble()));
        // Lines are reloaded only after acceptance, with the last one selected; the total is
        // refreshed in either case.
        if (RunModal(&dialog) == QDialog::Accepted)
            reopenLines(-1);
        refreshTotal();
    });
}

void ConsumptionDialog::addPackage()
{
    Act([this] {
        RequireNotPrepared(m_roomEdit->text());
        PackageDialog dialog(m_roomEdit->text(), this);
        if (RunModal(&dialog) == QDialog::Accepted)
            reopenLines(-1);
        refreshTotal();
    });
}

void ConsumptionDialog::giveAway()
{
    Act([this] {
        RequireNotPrepared(m_roomEdit->text());
        const int row = currentLineRow();
        if (row < 0)
            return;
        RequireGivable(m_lines->iidAt(row));
        GiveAwayDialog dialog(this);
        dialog.setLine(m_roomEdit->text(), m_lines->iidAt(row), m_lines->field(row, QStringLiteral("xmmc")).toString(),
            Money::fromVariant(m_lines->field(row, QStringLiteral("yfhdj"))).format(2),
            FormatNumber(m_lines->field(row, QStringLiteral("sl")).toDouble()));
        // Keeps the same line selected. Its iid is read from the model before reopenLines replaces
        // the rows.
        if (RunModal(&dialog) == QDialog::Accepted)
            reopenLines(m_lines->iidAt(row));
        refreshTotal();
    });
}

void ConsumptionDialog::printStatement()
{
    Act([this] {
        // Prints from the table, not from the grid, with the lines sorted by dl. A false result is
        // turned into a refusal, so that Act shows the text.
        if (!PrintStatement(QStringLiteral("select * from ftxhmxlsb where fjh= :fjh order by dl"),
                {{QStringLiteral("fjh"), m_roomEdit->text()}}, QStringLiteral("结帐前预打印")))
            throw FrontdeskRefusal(kNothingToPrint);
    });
}

void ConsumptionDialog::batchCashier()
{
    Act([this] {
        // A null result becomes an empty salesman text.
        const QString salesman = Scalar(QStringLiteral("select fwy from ftb where fjh= :fjh"),
            {{QStringLiteral("fjh"),
                m_roomEdit->text()}}).toString();
        BatchCashierDialog dialog(this);
        dialog.setRoom(m_roomEdit->text(), roomLabel(), salesman);
        RunModal(&dialog);
        // Lines and total are read again whatever way the dialog was closed, because its result is
        // not looked at.
        reopenLines(-1);
        refreshTotal();
    });
}

void ConsumptionDialog::reprintVoucher()
{
    Act([this] {
        if (!PrintSelectedLinesVoucher(m_roomEdit->text()))
            throw FrontdeskRefusal(kNothingToPrint);
    });
}

void ConsumptionDialog::printKitchenTicket()
{
    Act([this] {
        if (!PrintRoomKitchenTicket(m_roomEdit->text()))
            throw FrontdeskRefusal(kNothingToPrint);
        // Reads the lines again after printing; when nothing was printed, the throw above skips
        // this.
        reopenLines(-1);
    });
}

void ConsumptionDialog::printLineKitchenTicket()
{
    Act([this] {
        const qint64 iid = currentLine();
        // An iid of 0 stands for no line, and the command ends without a message.
        if (!iid)
            return;
        if (!PrintLineKitchenTicket(iid))
            throw FrontdeskRefusal(kNothingToPrint);
        reopenLines(-1);
    });
}

void ConsumptionDialog::allowKitchenReprint()
{
    Act([this] {
        if (!AskYesNo(QStringLiteral("您确定要设置为重新打印到厨部吗？")))
            return;
        // Takes the room, not the current line, so the selection in the grid plays no part.
        ResetKitchenMarks(m_roomEdit->text());
        reopenLines(-1);
    });
}

void ConsumptionDialog::changeQuantity()
{
    Act([this] {
        RequireNotPrepared(m_roomEdit->text());
        const int row = currentLineRow();
        if (row < 0)
            return;
        // Taken before the dialog opens, so the change goes to this line even if the selection
        // differs later.
        const qint64 iid = m_lines->iidAt(row);
        QuantityEditDialog dialog(this);
        dialog.setup(m_lines->field(row, QStringLiteral("xmmcbz")).toString(),
            FormatNumber(m_lines->field(row, QStringLiteral("sl")).toDouble()));
        if (RunModal(&dialog) == QDialog::Accepted) {
            const QString text = dialog.newValue().trimmed();
            double quantity = 0;
            // The order of the tests matters. quantity starts at 0, so testing for zero before the
            // parse would report "abc" as zero, and the empty text is tested first to get its own
            // message.
            if (text.isEmpty())
                InfoBox(QStringLiteral("数量不能为空！"));
            else if (!ParseNumber(text, &quantity))
                InfoBox(QStringLiteral("现数量格式不对，应为数字！"));
            else if (!InQuantityRange(quantity))
                InfoBox(QuantityRangeText(QStringLiteral("现数量")));
            else if (quantity == 0)
                InfoBox(QStringLiteral("数量不能为零!"));
            else
                ChangeLineQuantity(iid, quantity);
        }
        // Runs after a cancel or a refused value as well. The line remembered in CurIid is
        // preferred for the selection; the edited one is used when CurIid is not positive.
        reopenLines(CurIid > 0 ? CurIid : iid);
        refreshTotal();
    });
}

void ConsumptionDialog::changePrice()
{
    Act([this] {
        // Unlike a change of quantity, this needs the admin login, and it is tested before the
        // room or the line.
        if (!IsAdminLogin())
            throw FrontdeskRefusal(QStringLiteral("您不是admin操作员不能使用本功能！"));
        RequireNotPrepared(m_roomEdit->text());
        const int row = currentLineRow();
        if (row < 0)
            return;
        const qint64 iid = m_lines->iidAt(row);
        PriceEditDialog dialog(this);
        dialog.setup(m_lines->field(row, QStringLiteral("xmmcbz")).toString(),
            Money::fromVariant(m_lines->field(row, QStringLiteral("yfhdj"))).toShortText());
        if (RunModal(&dialog) == QDialog::Accepted) {
            const QString text = dialog.newValue().trimmed();
            // The result is optional. It is dereferenced only in the branches after the test for a
            // failed parse, so those must keep their place.
            const auto price = Money::parse(text);
            if (text.isEmpty())
                InfoBox(QStringLiteral("单价不能为空！"));
            else if (!price)
                InfoBox(QStringLiteral("现单价格式不对，应为数字！"));
            else if (!InAmountRange(*price))
                InfoBox(AmountRangeText(QStringLiteral("现单价")));
            else if (price->isZero())
                InfoBox(QStringLiteral("单价不能为零!"));
            else
                ChangeLinePrice(iid, *price);
        }
        reopenLines(CurIid > 0 ? CurIid : iid);
        refreshTotal();
    });
}

// Reads the mark of the current row and writes the opposite through the model. It serves both a
// click in column 0 and the space key.
void ConsumptionDialog::togglePrintMark()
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
    // An empty quantity becomes 1 on entry, with the cursor behind it and nothing selected. The
    // event is not consumed, so the edit still handles its focus.
    if (event->type() == QEvent::FocusIn && watched == m_quantityEdit && m_quantityEdit->text().isEmpty()) {
        m_quantityEdit->setText(QStringLiteral("1"));
        m_quantityEdit->end(false);
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Up and Down in either edit move the pick list, so an item can be chosen without the
        // mouse. Returning true keeps the key from the edit.
        if ((watched == m_searchEdit || watched == m_quantityEdit)
            && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            movePick(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        if (watched == m_pickGrid && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (m_pick->rowCount() > 0)
                m_hiddenAddButton->click();
            // Enter is consumed even when the list is empty, so it does not travel on to the
            // dialog.
            return true;
        }
        // Consumed after the toggle, because the view could otherwise toggle a checkable cell a
        // second time.
        if (watched == m_linesGrid && key->key() == Qt::Key_Space && m_linesGrid->currentIndex().column() == 0) {
            togglePrintMark();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ConsumptionDialog::contextMenuEvent(QContextMenuEvent* event)
{
    // The entries act on the current line of the grid, not on the position of the pointer. popup
    // returns at once, and the chosen action runs later through its signal.
    m_popupMenu->popup(event->globalPos());
}
