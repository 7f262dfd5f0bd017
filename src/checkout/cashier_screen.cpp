// "前台收银管理": the waiting rooms, the rooms chosen for one bill, their lines and the checkout.
#include "checkout/cashier_screen.h"

#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "checkout/cashier.h"
#include "checkout/checkout_dialog.h"
#include "checkout/checkout_rates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/notifier.h"
#include "core/routines.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/grid_wheel.h"
#include "platform/widgets/plain_text_cells.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Drives the cashier's screen over three query-backed grids: the waiting rooms, the rooms chosen
// for one bill, and those rooms' copied lines. Choosing a room or giving one back changes the work
// tables first; the window then reruns its queries and total, so the tables hold the state, not
// the widgets. Checkout passes the leading room, the total and the deposit to a modal dialog and
// reloads the lists afterwards, whether or not the bill was settled. The pointer declared here
// turns null by itself once the window is destroyed.
QPointer<CashierWindow> cashierWindow;

namespace {

// The work lines: returns, give-aways and zero amounts in red.
class WorkLinesModel : public DisplayModel {
public:
    explicit WorkLinesModel(QObject* parent) : DisplayModel(parent)
    {
        // every cell asks for its colour: the two columns are looked up once per query
        connect(this, &QAbstractItemModel::modelReset, this, [this] {
            m_quantity = columnIndex(QStringLiteral("sl"));
            m_amount = columnIndex(QStringLiteral("xsje"));
        });
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::ForegroundRole) {
            const double quantity = rawValue(index.row(), m_quantity).toDouble();
            const Money total = Money::fromVariant(rawValue(index.row(), m_amount));
            // Both figures must be above zero for the normal colour: quantity 2 with amount 0 is
            // red, and so is quantity -1 with amount -30.
            return quantity > 0 && total > Money() ? QColor(96, 89, 74) : QColor(Qt::red);
        }
        return DisplayModel::data(index, role);
    }

private:
    // Both positions stay -1 until the first model reset has looked them up.
    int m_quantity = -1;
    int m_amount = -1;
};

QTableView* makeGrid(QWidget* parent, const char* name, QAbstractItemModel* model)
{
    QTableView* g = MakeReadOnlyGrid(parent, name, model);
    g->verticalHeader()->hide();
    // Opening the screen paints every cell in view at once: each text is laid out once.
    g->setItemDelegate(new PlainTextCells(g));
    GridWheelRows::install(g);
    return g;
}

// Reads a column of the grid's current row, falling back to row 0 when nothing is current. Callers
// check for an empty model first, since row 0 would not exist there.
QString currentValue(QTableView* grid, DisplayModel* model, const QString& column)
{
    const QModelIndex cur = grid->currentIndex();
    const int row = cur.isValid() ? cur.row() : 0;
    return model->rawValue(row, column).toString();
}

} // namespace

CashierWindow::CashierWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormsygl"));
    setWindowTitle(QStringLiteral("前台收银管理"));
    // Closing destroys the window, which runs the destructor and its signal to the room board.
    setAttribute(Qt::WA_DeleteOnClose);

    m_waitingModel = new DisplayModel(this);
    m_chosenModel = new DisplayModel(this);
    m_linesModel = new WorkLinesModel(this);
    m_waitingGrid = makeGrid(this, "DBGrid1", m_waitingModel);
    m_chosenGrid = makeGrid(this, "DBGrid2", m_chosenModel);
    m_linesGrid = makeGrid(this, "DBGrid3", m_linesModel);

    m_roomNoEdit = MakeEdit(this, "Edit1");
    m_chooseButton = MakeButton(this, "spSkinButton5", QStringLiteral("确定"));
    m_checkoutButton = MakeButton(this, "spSkinButton2", QStringLiteral("结帐 (F7)"));
    m_backButton = MakeButton(this, "spSkinButton3", QStringLiteral("返回 (F5)"));
    m_totalLabel = MakeLabel(this, QStringLiteral("合计金额："), "lhj");

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("待选包厢"), this));
    left->addWidget(new QLabel(QStringLiteral("提示：请双击列表中的记录！"), this));
    left->addWidget(m_waitingGrid, 1);
    auto* byNo = new QHBoxLayout;
    byNo->addWidget(new QLabel(QStringLiteral("包厢号"), this));
    byNo->addWidget(m_roomNoEdit, 1);
    byNo->addWidget(m_chooseButton);
    left->addLayout(byNo);
    left->addWidget(new QLabel(QStringLiteral("准备结帐包厢"), this));
    left->addWidget(new QLabel(QStringLiteral("提示：请双击列表中的记录！"), this));
    left->addWidget(m_chosenGrid, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("消费清单"), this));
    right->addWidget(m_linesGrid, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_totalLabel);
    bottom->addStretch();
    bottom->addWidget(m_checkoutButton);
    bottom->addWidget(m_backButton);
    right->addLayout(bottom);

    auto* lay = new QHBoxLayout(this);
    lay->addLayout(left, 1);
    lay->addLayout(right, 3);

    // The clicked index is not passed on: the slot reads the grid's current row instead.
    connect(m_waitingGrid, &QTableView::doubleClicked, this, [this] { Guarded([this] { chooseWaitingRoom(); }); });
    connect(m_chosenGrid, &QTableView::doubleClicked, this, [this] { Guarded([this] { giveBackChosenRoom(); }); });
    connect(m_roomNoEdit, &QLineEdit::returnPressed, this, [this] { Guarded([this] { chooseByNumber(); }); });
    connect(m_chooseButton, &QPushButton::clicked, this, [this] { Guarded([this] { chooseByNumber(); }); });
    connect(m_checkoutButton, &QPushButton::clicked, this, [this] { Guarded([this] { checkout(); }); });
    connect(m_backButton, &QPushButton::clicked, this, &CashierWindow::back);
    auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
    // The key works only while the focus is in this window or one of its children.
    f7->setContext(Qt::WidgetWithChildrenShortcut);
    // Going through the button's click means a disabled button ignores the key as well.
    connect(f7, &QShortcut::activated, m_checkoutButton, &QPushButton::click);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, m_backButton, &QPushButton::click);
}

CashierWindow::~CashierWindow()
{
    // Rooms chosen, given back or settled here change what the room board shows.
    notifier().roomStatesChanged();
}

// The reload hangs on the show event, not the constructor, so showing the window again also
// rebuilds the waiting list and reruns the queries.
void CashierWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    Guarded([this] { prepareOnShow(); });
}

void CashierWindow::prepareOnShow()
{
    move(ChildFormLeft, ChildFormTop);
    // Must run before openWaiting, which only reads the table and would otherwise show the list as
    // it was before the rebuild.
    RebuildWaitingRooms();
    openChosen();
    openLines(false);
    showTotal();
    openWaiting();
    // With this window as the timer's context, the call is dropped if the window is destroyed
    // within the 600 ms.
    QTimer::singleShot(600, this, [this] { m_roomNoEdit->setFocus(); });
}

void CashierWindow::openWaiting(const QString& roomNo)
{
    // A null number, the default argument, means the whole list. An empty but non-null string
    // would take the other branch and search for a blank room number.
    if (roomNo.isNull()) {
        m_waitingModel->setStatement(
            QStringLiteral("select fjh,fjmc,iid from dxjzfjb order by iid"), {}, {QStringLiteral("iid")});
    } else {
        m_waitingModel->setStatement(
            QStringLiteral("select fjh,fjmc,iid from dxjzfjb where fjh= :fjh "), {{QStringLiteral("fjh"), roomNo}});
    }
    m_waitingModel->setHeaders({QStringLiteral("包厢号"), QStringLiteral("包厢名称")});
    // Column 2 is iid, selected for ordering and given no header. The index follows the select
    // list, so change the two together.
    m_waitingGrid->setColumnHidden(2, true);
}

void CashierWindow::openChosen()
{
    m_chosenModel->setStatement(
        QStringLiteral("select fjh,fjmc,iid from zbjzfjb order by iid"), {}, {QStringLiteral("iid")});
    m_chosenModel->setHeaders({QStringLiteral("房间号"), QStringLiteral("房间名称")});
    m_chosenGrid->setColumnHidden(2, true);
}

// Sorts by room and then key when byRoom is set, as after choosing a room, and by key alone
// otherwise.
void CashierWindow::openLines(bool byRoom)
{
    // Ordered by the list's key alone: counting a long list then reads none of its rows (an order inside
    // the statement made the count read every line).
    m_linesModel->setStatement(QStringLiteral("select xh,fjh,xmmcbz,sl,yfhdj,xsje,djsj,bz,czy,iid from ftjzmxlsb"), {},
        byRoom ? QStringList {QStringLiteral("fjh"), QStringLiteral("iid")} : QStringList {QStringLiteral("iid")});
    // The setting changes only the quantity column's heading; the query and its figures stay the
    // same.
    const bool minutes = AppSettings().roomFeeUnit == QStringLiteral("分钟");
    m_linesModel->setHeaders({QStringLiteral("序号"), QStringLiteral("包厢号"), QStringLiteral("项目名称"),
        minutes ? QStringLiteral("数量/分钟") : QStringLiteral("数量/小时"), QStringLiteral("单价"),
        QStringLiteral("金额"), QStringLiteral("登记时间"), QStringLiteral("备注"), QStringLiteral("记帐人")});
    // Index 9 is iid, the tenth selected column; the nine headers cover those before it.
    m_linesGrid->setColumnHidden(9, true);
    // Times and remarks are wider than the default column.
    m_linesGrid->resizeColumnsToContents();
}

void CashierWindow::showTotal()
{
    m_totalLabel->setText(QStringLiteral("合计金额：") + WorkLinesTotal().toShortText());
}

// Shared by the double click and the number entry. The grids and the total are reloaded only after
// success; each failure shows a message and leaves them as they were.
void CashierWindow::chooseRoom(const QString& roomNo, const QString& roomName)
{
    bool chosen = false;
    try {
        chosen = ChooseRoomForCheckout(roomNo, roomName);
    } catch (const MoneyOverflow&) {
        InfoBox(TotalRangeText(QStringLiteral("合计金额")));
        return;
    } catch (const std::exception&) {
        // Other errors end up like a refused room and share the message below.
        chosen = false;
    }
    if (!chosen) {
        InfoBox(CashierFailureText());
        return;
    }
    openChosen();
    openLines(true);
    openWaiting();
    showTotal();
}

void CashierWindow::chooseWaitingRoom()
{
    if (m_waitingModel->rowCount() == 0)
        return;
    chooseRoom(currentValue(m_waitingGrid, m_waitingModel, QStringLiteral("fjh")),
        currentValue(m_waitingGrid, m_waitingModel, QStringLiteral("fjmc")));
}

// Uses the waiting grid itself as the lookup: its query is narrowed to the typed number, and the
// row found supplies the room's number and name.
void CashierWindow::chooseByNumber()
{
    const QString roomNo = m_roomNoEdit->text();
    if (roomNo.isEmpty()) {
        InfoBox(QStringLiteral("请输入餐台号！"));
        return;
    }
    openWaiting(roomNo);
    if (m_waitingModel->rowCount() == 0) {
        InfoBox(QStringLiteral("没有找到此餐台的消费记录！"));
        return;
    }
    // Row 0 of the narrowed result is taken directly, so an earlier selection in the grid plays no
    // part.
    chooseRoom(m_waitingModel->rawValue(0, QStringLiteral("fjh")).toString(),
        m_waitingModel->rawValue(0, QStringLiteral("fjmc")).toString());
    // Needed even though chooseRoom reloads this list on success: after a failure it returns
    // early, and the grid would still show just the one room.
    openWaiting();
}

// Mirrors chooseWaitingRoom: the current chosen room, or the first one, goes back, and then both
// room lists, the lines and the total are reloaded.
void CashierWindow::giveBackChosenRoom()
{
    if (m_chosenModel->rowCount() == 0)
        return;
    try {
        GiveRoomBack(currentValue(m_chosenGrid, m_chosenModel, QStringLiteral("fjh")),
            currentValue(m_chosenGrid, m_chosenModel, QStringLiteral("fjmc")));
    } catch (const std::exception&) {
        InfoBox(CashierFailureText());
        return;
    }
    openWaiting();
    openLines(false);
    openChosen();
    showTotal();
}

void CashierWindow::checkout()
{
    showTotal();
    // Counts the rows in the table rather than in the grid, and leaves without a message when
    // there is nothing to settle.
    if (Scalar(QStringLiteral("select count(*) from ftjzmxlsb")).toInt() == 0)
        return;
    // The staff reminder waits while the cashier settles; the INI file is not written for it.
    struct ReminderOff {
        // Remembers whether the reminder was on, so one already switched off stays off afterwards.
        // The destructor restores it on each way out of checkout, including an exception.
        bool restore = AppSettings().staffReminderOn;
        ReminderPause pause;
        ReminderOff()
        {
            if (restore)
                AppSettings().staffReminderOn = false;
        }
        ~ReminderOff()
        {
            if (restore)
                AppSettings().staffReminderOn = true;
        }
    } reminderOff;
    LeadingRoom lead;
    FirstChosenRoom(&lead);
    {
        // Total and deposit are read once, as the dialog is built. The inner block destroys the
        // dialog before the rates are reset.
        CheckoutDialog dialog({lead.roomNo, lead.roomName, WorkLinesTotal(), ChosenRoomsDeposit()}, this);
        RunModal(&dialog);
    }
    // A rate previewed and left behind by a dialog that did not settle goes back to full price.
    ResetWorkLineRates();
    m_totalLabel->setText(QStringLiteral("合计金额："));
    openChosen();
    openLines(false);
    openWaiting();
}

// Closes the hosting parent when there is one, so that no empty host window is left behind; a
// window without a parent closes itself.
void CashierWindow::back()
{
    if (parentWidget())
        parentWidget()->close();
    else
        close();
}
