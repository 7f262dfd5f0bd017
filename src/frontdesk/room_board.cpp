// The room board, the front desk's home screen.
#include "frontdesk/room_board.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db.h"
#include "core/globals.h"
#include "core/notifier.h"
#include "core/timed_fee.h"
#include "frontdesk/consumption_entry.h"
#include "frontdesk/consumption_lines.h"
#include "frontdesk/opening_dialog.h"
#include "frontdesk/room_ops.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/sliding_notice.h"
#include "platform/widgets/thumbnail_view.h"

// Shows the rooms of ftb as tiles and runs opening, consumption entry and cancelling on the
// selected one. fillTiles() turns each row into a picture and a caption, and the actions later
// take the room number back out of the selected caption. The selection lives outside the window in
// SelectedRoomIndex, as a position among the tiles shown. Most button clicks arrive through a
// Guarded() wrapper, and opening or cancelling a room ends by reading the tiles again.
QPointer<RoomBoardWindow> roomBoardWindow;
// Goes stale when the list shrinks: with index 3 chosen among all rooms, a filter that leaves two
// tiles makes selectedCaption() return an empty string until another tile is picked.
int SelectedRoomIndex = -1;

namespace {

// The button starts without a parent; the window becomes its owner once the toolbar layout is
// installed.
QToolButton* Tool(const QString& caption, const char* name)
{
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(72);
    return b;
}

} // namespace

RoomBoardWindow::RoomBoardWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormftgl"));
    setWindowTitle(QStringLiteral("开台管理"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_openButton = Tool(QStringLiteral("开台"), "ToolButton1");
    m_consumptionButton = Tool(QStringLiteral("消费录入"), "ToolButton2");
    m_cancelOpeningButton = MakeButton(nullptr, "spSkinButton2", QStringLiteral("开台取消"));
    m_refreshRoomsButton = Tool(QStringLiteral("刷新包厢"), "ToolButton5");
    m_roomTypeCombo = new QComboBox;
    m_roomTypeCombo->setObjectName(QStringLiteral("cb1"));
    m_byTypeButton = MakeButton(nullptr, "spSkinButton1", QStringLiteral("分类查询"));
    m_roomNumberEdit = MakeEdit(nullptr, "Edit2");
    m_roomNumberEdit->setMaximumWidth(120);
    m_findRoomButton = MakeButton(nullptr, "spSkinButton3", QStringLiteral("查询包厢"));
    m_backButton = Tool(QStringLiteral("返回"), "ToolButton9");
    // These two sit in no layout, so they need the window as parent here. They stay hidden and
    // serve as common click targets for the visible buttons, the Enter key and the first-show
    // timer.
    m_refreshButton = MakeButton(this, "BitBtn1", QStringLiteral("刷新"));
    m_findButton = MakeButton(this, "BitBtn2", QStringLiteral("查询"));
    m_refreshButton->hide();
    m_findButton->hide();
    for (QPushButton* b : {m_cancelOpeningButton, m_byTypeButton, m_findRoomButton, m_refreshButton, m_findButton})
        b->setAutoDefault(false);
    m_tiles = new ThumbnailView;
    m_tiles->setObjectName(QStringLiteral("tiles"));
    m_tiles->setToolTip(QStringLiteral("双击可以录入餐台消费明细"));

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_openButton, m_consumptionButton, m_cancelOpeningButton, m_refreshRoomsButton})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(m_roomTypeCombo);
    bar->addWidget(m_byTypeButton);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("输入包厢号")));
    bar->addWidget(m_roomNumberEdit);
    bar->addWidget(m_findRoomButton);
    bar->addStretch(1);
    bar->addWidget(m_backButton);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    lay->addWidget(m_tiles, 1);

    // Wraps a slot without arguments into a handler that runs it inside Guarded(). roomSelected()
    // needs the tile index, so it is wrapped separately below.
    auto guarded = [this](void (RoomBoardWindow::*slot)()) {
        return [this, slot] { Guarded([this, slot] { (this->*slot)(); }); };
    };
    connect(m_refreshButton, &QPushButton::clicked, this, guarded(&RoomBoardWindow::refresh));
    // Other screens that open, settle or change rooms say so; the board shows the new states.
    connect(&notifier(), &Notifier::roomStatesChanged, this, guarded(&RoomBoardWindow::refresh));
    connect(m_findButton, &QPushButton::clicked, this, guarded(&RoomBoardWindow::findRoom));
    connect(m_openButton, &QToolButton::clicked, this, guarded(&RoomBoardWindow::openRoom));
    connect(m_consumptionButton, &QToolButton::clicked, this, guarded(&RoomBoardWindow::enterConsumption));
    connect(m_cancelOpeningButton, &QPushButton::clicked, this, guarded(&RoomBoardWindow::cancelOpening));
    // click() has no effect on a disabled button, so disabling the hidden one would also stop this
    // button and the first filling of the board.
    connect(m_refreshRoomsButton, &QToolButton::clicked, m_refreshButton, &QPushButton::click);
    connect(m_byTypeButton, &QPushButton::clicked, this, guarded(&RoomBoardWindow::filterByType));
    connect(m_findRoomButton, &QPushButton::clicked, m_findButton, &QPushButton::click);
    // Enter in an empty box does nothing, whereas the search button runs the query even with an
    // empty number.
    connect(m_roomNumberEdit, &QLineEdit::returnPressed, this, [this] {
        if (!m_roomNumberEdit->text().isEmpty())
            m_findButton->click();
    });
    connect(m_backButton, &QToolButton::clicked, this, &RoomBoardWindow::closeBoard);
    connect(m_tiles, &ThumbnailView::tileSelected, this, [this](int i) { Guarded([this, i] { roomSelected(i); }); });
    connect(m_tiles, &ThumbnailView::tileDoubleClicked, this, guarded(&RoomBoardWindow::roomDoubleClicked));

    // The index is global and would otherwise carry over from a board shown earlier.
    SelectedRoomIndex = -1;
    // Must be added before the types from ftlxb: refresh() recognises "no filter" by position 0,
    // not by this text.
    m_roomTypeCombo->addItem(QStringLiteral("所有"));
    Query q(QStringLiteral("select ftlx from ftlxb order by iid"));
    q.exec();
    while (q.next())
        m_roomTypeCombo->addItem(q.str(QStringLiteral("ftlx")));
    m_roomTypeCombo->setCurrentIndex(0);
    m_tiles->removeAllTiles();
}

RoomBoardWindow::~RoomBoardWindow()
{
    SlidingNotice::closeAll();
}

void RoomBoardWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the window is hidden and shown; only the first one may start
    // the initial load.
    if (m_shown)
        return;
    m_shown = true;
    // The button is the timer's context object, so closing the board within the 500 ms drops the
    // pending click.
    QTimer::singleShot(500, m_refreshButton, &QPushButton::click);
}

void RoomBoardWindow::closeBoard()
{
    // Inside an MDI area the parent is the frame, and closing the frame closes the board with it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// Runs a query that must deliver fjh, fjzt and ftlx; the keys of params are the bind names without
// the colon. Row order becomes tile order, which is what SelectedRoomIndex counts in.
void RoomBoardWindow::fillTiles(const QString& sql, const QVariantMap& params)
{
    Query q(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindVariant(it.key(), it.value());
    q.exec();
    QList<ThumbnailView::Tile> tiles;
    while (q.next())
        tiles.append({RoomPicture(q.str(QStringLiteral("fjzt"))),
            TileCaption(q.str(QStringLiteral("fjh")), q.str(QStringLiteral("ftlx")))});
    m_tiles->showTiles(tiles);
    // Restores the selection by position, not by room: index 2 marks the third tile, whichever
    // room is there now. An index beyond the end is kept but selects nothing.
    if (SelectedRoomIndex >= 0 && SelectedRoomIndex < m_tiles->tileCount())
        m_tiles->selectTile(SelectedRoomIndex);
}

void RoomBoardWindow::refresh()
{
    // Comes before the query so that whatever it changes in the room states is already in the
    // tiles read below.
    RunBookingPass();
    // Covers both entry 0, all rooms, and -1, no entry chosen.
    if (m_roomTypeCombo->currentIndex() <= 0)
        fillTiles(QStringLiteral("select fjh,fjzt,ftlx from ftb order by iid"), {});
    else
        fillTiles(QStringLiteral("select fjh,fjzt,ftlx from ftb where ftlx= :ftlx order by iid"),
            {{QStringLiteral("ftlx"), m_roomTypeCombo->currentText()}});
}

void RoomBoardWindow::findRoom()
{
    // Compares the whole number and ignores the chosen type. The result lasts until the next
    // refresh(), which shows the list by type again.
    fillTiles(QStringLiteral("select fjh,fjzt,ftlx from ftb where fjh= :fjh order by iid"),
        {{QStringLiteral("fjh"), m_roomNumberEdit->text()}});
}

void RoomBoardWindow::filterByType()
{
    // refresh() would take -1 as "all rooms", so a combo without a choice is stopped here.
    if (m_roomTypeCombo->currentIndex() < 0)
        return;
    refresh();
}

QString RoomBoardWindow::selectedCaption() const
{
    if (SelectedRoomIndex < 0 || SelectedRoomIndex >= m_tiles->tileCount())
        return {};
    return m_tiles->caption(SelectedRoomIndex);
}

QString RoomBoardWindow::selectedRoom() const
{
    // The tile stores no separate number, so a change to the format made by TileCaption() needs
    // the matching change in RoomNumberOf().
    return RoomNumberOf(selectedCaption());
}

void RoomBoardWindow::roomSelected(int index)
{
    if (m_tiles->tileCount() == 0)
        return;
    // Has to be set before selectedRoom(), which reads it.
    SelectedRoomIndex = index;
    const QString room = selectedRoom();
    RoomNotice n;
    // The notice is built while the old one still shows. If the fee cannot be worked out, the old
    // one is closed as well, so that no other room's notice stays beside the error.
    try {
        n = BuildRoomNotice(room);
    } catch (const TimedFeeError& e) {
        SlidingNotice::closeAll();
        ErrorBox(e.text());
        return;
    }
    SlidingNotice::closeAll();
    // An empty title means there is nothing to show for this room.
    if (n.title.isEmpty())
        return;
    auto* notice = new SlidingNotice(this);
    notice->setTitle(n.title);
    notice->setText(n.text);
    notice->setAlignment(Qt::AlignLeft);
    notice->setNoticeSize(n.height, n.width);
    notice->setDisplaySeconds(n.seconds);
    notice->showNotice();
}

bool RoomBoardWindow::confirmBookedGuest(const QString& room)
{
    // Without a booking row the question is still asked, with phone and note left empty.
    Query q(QStringLiteral("select dh,bz from ftydb where fjh= :fjh"));
    q.bind(QStringLiteral("fjh"), room);
    QString phone, note;
    if (q.exec().first()) {
        phone = q.str(QStringLiteral("dh"));
        note = q.str(QStringLiteral("bz"));
    }
    return AskYesNo(QStringLiteral("此餐台被预订了，请您确定是否是预订的客人来开台,预定客人信息电话：") + phone
        + QStringLiteral("  ") + note);
}

bool RoomBoardWindow::runOpeningDialog(const QString& room, bool withDeposit)
{
    OpeningDialog dialog(this);
    // Stays empty without withDeposit, which is different from a deposit of zero.
    std::optional<Money> deposit;
    if (withDeposit)
        deposit = Money::fromVariant(
            Scalar(QStringLiteral("select yjje from ftb where fjh= :fjh"), {{QStringLiteral("fjh"), room}}));
    dialog.setup(selectedCaption(), deposit);
    dialog.prepare();
    RunModal(&dialog);
    // The answer comes from the dialog's own flag, not from how the modal window was closed.
    return dialog.opened();
}

void RoomBoardWindow::showConsumption(const QString& room)
{
    // The board is not refilled afterwards; a changed room state reaches it through
    // Notifier::roomStatesChanged.
    ConsumptionDialog screen(this);
    screen.setup(room, selectedCaption(), RoomTotal(room));
    screen.prepare();
    RunModal(&screen);
}

void RoomBoardWindow::roomDoubleClicked()
{
    const QString room = selectedRoom();
    if (m_tiles->tileCount() == 0 || SelectedRoomIndex < 0 || room.isEmpty())
        return;
    SlidingNotice::closeAll();
    // Asks for the state anew, since the picture on the tile is only as recent as the last refill.
    // Free and booked rooms lead to the opening dialog, any other state to consumption entry.
    const QString state = StateOfRoom(room);
    if (state == RoomStateWord(RoomState::Free)) {
        runOpeningDialog(room, true);
        refresh();
    } else if (state == RoomStateWord(RoomState::Booked)) {
        if (!confirmBookedGuest(room))
            return;
        // Bookings go only when the booked guests really took the room.
        if (runOpeningDialog(room, true))
            DeleteTodaysBookings(room);
        refresh();
    } else {
        showConsumption(room);
    }
}

void RoomBoardWindow::openRoom()
{
    // Only -1 brings the message; an index that matches no shown tile gives an empty room and ends
    // silently below.
    if (SelectedRoomIndex == -1) {
        InfoBox(QStringLiteral("请您先选择一个包厢！"));
        return;
    }
    const QString room = selectedRoom();
    if (room.isEmpty())
        return;
    SlidingNotice::closeAll();
    const QString state = StateOfRoom(room);
    if (state == RoomStateWord(RoomState::Free)) {
        runOpeningDialog(room, true);
    } else if (state == RoomStateWord(RoomState::Booked)) {
        // The order of the && matters: after a No, or a dialog closed without opening, the
        // bookings stay. Unlike a double click, this path passes no deposit for a booked room.
        if (confirmBookedGuest(room) && runOpeningDialog(room, false))
            DeleteTodaysBookings(room);
    } else {
        InfoBox(QStringLiteral("此包厢已占用！"));
    }
    // Also runs after a refusal, so a tile that still looked free is brought up to date.
    refresh();
}

void RoomBoardWindow::enterConsumption()
{
    if (SelectedRoomIndex < 0)
        return;
    const QString room = selectedRoom();
    if (room.isEmpty())
        return;
    SlidingNotice::closeAll();
    // Stricter than a double click, which enters consumption for every state other than free and
    // booked.
    if (StateOfRoom(room) != RoomStateWord(RoomState::Occupied)) {
        InfoBox(QStringLiteral("请先开台！"));
        return;
    }
    showConsumption(room);
}

// The checks run from selection through admin login to checkout state, and the user is asked only
// when all have passed.
void RoomBoardWindow::cancelOpening()
{
    if (SelectedRoomIndex == -1) {
        InfoBox(QStringLiteral("请您先选择一个台号！"));
        return;
    }
    const QString room = selectedRoom();
    if (room.isEmpty())
        return;
    if (!IsAdminLogin()) {
        InfoBox(QStringLiteral("您不是admin操作员不能使用本功能！"));
        return;
    }
    if (IsPreparedForCheckout(room)) {
        InfoBox(QStringLiteral("此台号准备结帐了不能取消！"));
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要取消台号为：") + selectedCaption() + QStringLiteral("的开台吗")))
        return;
    // CancelOpening() can still refuse after the Yes; its reason is shown and the tiles are left
    // as they are.
    try {
        CancelOpening(room);
    } catch (const FrontdeskRefusal& e) {
        InfoBox(e.text());
        return;
    }
    refresh();
}
