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
#include "core/timed_fee.h"
#include "frontdesk/consumption_entry.h"
#include "frontdesk/consumption_lines.h"
#include "frontdesk/opening_dialog.h"
#include "frontdesk/room_ops.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/sliding_notice.h"
#include "platform/widgets/thumbnail_view.h"

QPointer<RoomBoardWindow> Formftgl;
int SelectedRoomIndex = -1;

namespace {

QToolButton* Tool(const QString& caption, const char* name)
{
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(72);
    return b;
}

QPushButton* Button(const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

RoomBoardWindow::RoomBoardWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormftgl"));
    setWindowTitle(QStringLiteral("开台管理"));
    setAttribute(Qt::WA_DeleteOnClose);

    ToolButton1 = Tool(QStringLiteral("开台"), "ToolButton1");
    ToolButton2 = Tool(QStringLiteral("消费录入"), "ToolButton2");
    spSkinButton2 = Button(QStringLiteral("开台取消"), "spSkinButton2");
    ToolButton5 = Tool(QStringLiteral("刷新包厢"), "ToolButton5");
    cb1 = new QComboBox;
    cb1->setObjectName(QStringLiteral("cb1"));
    spSkinButton1 = Button(QStringLiteral("分类查询"), "spSkinButton1");
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaximumWidth(120);
    spSkinButton3 = Button(QStringLiteral("查询包厢"), "spSkinButton3");
    ToolButton9 = Tool(QStringLiteral("返回"), "ToolButton9");
    BitBtn1 = Button(QStringLiteral("刷新"), "BitBtn1");
    BitBtn2 = Button(QStringLiteral("查询"), "BitBtn2");
    BitBtn1->setParent(this);
    BitBtn2->setParent(this);
    BitBtn1->hide();
    BitBtn2->hide();
    tiles = new ThumbnailView;
    tiles->setObjectName(QStringLiteral("tiles"));
    tiles->setToolTip(QStringLiteral("双击可以录入餐台消费明细"));

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{ToolButton1, ToolButton2, spSkinButton2, ToolButton5})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(cb1);
    bar->addWidget(spSkinButton1);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("输入包厢号")));
    bar->addWidget(Edit2);
    bar->addWidget(spSkinButton3);
    bar->addStretch(1);
    bar->addWidget(ToolButton9);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    lay->addWidget(tiles, 1);

    auto guarded = [this](void (RoomBoardWindow::*slot)()) { return [this, slot] { Guarded([this, slot] { (this->*slot)(); }); }; };
    connect(BitBtn1, &QPushButton::clicked, this, guarded(&RoomBoardWindow::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, guarded(&RoomBoardWindow::BitBtn2Click));
    connect(ToolButton1, &QToolButton::clicked, this, guarded(&RoomBoardWindow::ToolButton1Click));
    connect(ToolButton2, &QToolButton::clicked, this, guarded(&RoomBoardWindow::ToolButton2Click));
    connect(spSkinButton2, &QPushButton::clicked, this, guarded(&RoomBoardWindow::spSkinButton2Click));
    connect(ToolButton5, &QToolButton::clicked, BitBtn1, &QPushButton::click);
    connect(spSkinButton1, &QPushButton::clicked, this, guarded(&RoomBoardWindow::spSkinButton1Click));
    connect(spSkinButton3, &QPushButton::clicked, BitBtn2, &QPushButton::click);
    connect(Edit2, &QLineEdit::returnPressed, this, [this] {
        if (!Edit2->text().isEmpty())
            BitBtn2->click();
    });
    connect(ToolButton9, &QToolButton::clicked, this, &RoomBoardWindow::closeBoard);
    connect(tiles, &ThumbnailView::tileSelected, this, [this](int i) { Guarded([this, i] { RoomSelected(i); }); });
    connect(tiles, &ThumbnailView::tileDoubleClicked, this, guarded(&RoomBoardWindow::RoomDblClick));

    SelectedRoomIndex = -1;
    cb1->addItem(QStringLiteral("所有"));
    Query q(QStringLiteral("select ftlx from ftlxb order by iid"));
    q.exec();
    while (q.next())
        cb1->addItem(q.str(QStringLiteral("ftlx")));
    cb1->setCurrentIndex(0);
    tiles->removeAllTiles();
}

RoomBoardWindow::~RoomBoardWindow()
{
    SlidingNotice::closeAll();
}

void RoomBoardWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    QTimer::singleShot(500, BitBtn1, &QPushButton::click);
}

void RoomBoardWindow::closeBoard()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void RoomBoardWindow::fillTiles(const QString& sql, const QVariantMap& params)
{
    Query q(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindVariant(it.key(), it.value());
    q.exec();
    tiles->removeAllTiles();
    tiles->suspendPainting();
    while (q.next())
        tiles->appendTile(RoomPicture(q.str(QStringLiteral("fjzt"))),
                          TileCaption(q.str(QStringLiteral("fjh")), q.str(QStringLiteral("ftlx"))));
    tiles->resumePainting();
    if (SelectedRoomIndex >= 0 && SelectedRoomIndex < tiles->tileCount())
        tiles->selectTile(SelectedRoomIndex);
}

void RoomBoardWindow::BitBtn1Click()
{
    RunBookingPass();
    if (cb1->currentIndex() <= 0)
        fillTiles(QStringLiteral("select * from ftb order by iid"), {});
    else
        fillTiles(QStringLiteral("select * from ftb where ftlx= :ftlx order by iid"), {{QStringLiteral("ftlx"), cb1->currentText()}});
}

void RoomBoardWindow::BitBtn2Click()
{
    fillTiles(QStringLiteral("select * from ftb where fjh= :fjh order by iid"), {{QStringLiteral("fjh"), Edit2->text()}});
}

void RoomBoardWindow::spSkinButton1Click()
{
    if (cb1->currentIndex() < 0)
        return;
    BitBtn1Click();
}

QString RoomBoardWindow::selectedCaption() const
{
    if (SelectedRoomIndex < 0 || SelectedRoomIndex >= tiles->tileCount())
        return {};
    return tiles->caption(SelectedRoomIndex);
}

QString RoomBoardWindow::selectedRoom() const
{
    return RoomNumberOf(selectedCaption());
}

void RoomBoardWindow::RoomSelected(int index)
{
    if (tiles->tileCount() == 0)
        return;
    SelectedRoomIndex = index;
    const QString fjh = selectedRoom();
    RoomNotice n;
    try {
        n = BuildRoomNotice(fjh);
    } catch (const TimedFeeError& e) {
        SlidingNotice::closeAll();
        ErrorBox(e.text());
        return;
    }
    SlidingNotice::closeAll();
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

bool RoomBoardWindow::confirmBookedGuest(const QString& fjh)
{
    Query q(QStringLiteral("select dh,bz from ftydb where fjh= :fjh"));
    q.bind(QStringLiteral("fjh"), fjh);
    QString dh, bz;
    if (q.exec().first()) {
        dh = q.str(QStringLiteral("dh"));
        bz = q.str(QStringLiteral("bz"));
    }
    return AskYesNo(QStringLiteral("此餐台被预订了，请您确定是否是预订的客人来开台,预定客人信息电话：") + dh + QStringLiteral("  ") + bz);
}

bool RoomBoardWindow::openingDialog(const QString& fjh, bool withDeposit)
{
    OpeningDialog dialog(this);
    dialog.Edit3->setText(selectedCaption());
    if (withDeposit) {
        const Money deposit = Money::fromVariant(Scalar(QStringLiteral("select yjje from ftb where fjh= :fjh"), {{QStringLiteral("fjh"), fjh}}));
        dialog.Edit7->setText(deposit.toShortText());
    }
    dialog.prepare();
    RunModal(&dialog);
    return dialog.opened();
}

void RoomBoardWindow::consumptionEntry(const QString& fjh)
{
    ConsumptionDialog screen(this);
    screen.Edit3->setText(fjh);
    screen.GroupBox2->setTitle(selectedCaption() + QStringLiteral("->消费清单"));
    screen.lhj->setText(RoomTotal(fjh).toShortText());
    screen.prepare();
    RunModal(&screen);
}

void RoomBoardWindow::RoomDblClick()
{
    const QString fjh = selectedRoom();
    if (tiles->tileCount() == 0 || SelectedRoomIndex < 0 || fjh.isEmpty())
        return;
    SlidingNotice::closeAll();
    const QString state = RoomState(fjh);
    if (state == kStateFree) {
        openingDialog(fjh, true);
        BitBtn1Click();
    } else if (state == kStateBooked) {
        if (!confirmBookedGuest(fjh))
            return;
        // Bookings go only when the booked guests really took the room.
        if (openingDialog(fjh, true))
            DeleteTodaysBookings(fjh);
        BitBtn1Click();
    } else {
        consumptionEntry(fjh);
    }
}

void RoomBoardWindow::ToolButton1Click()
{
    if (SelectedRoomIndex == -1) {
        InfoBox(QStringLiteral("请您先选择一个包厢！"));
        return;
    }
    const QString fjh = selectedRoom();
    if (fjh.isEmpty())
        return;
    SlidingNotice::closeAll();
    const QString state = RoomState(fjh);
    if (state == kStateFree) {
        openingDialog(fjh, true);
    } else if (state == kStateBooked) {
        if (confirmBookedGuest(fjh) && openingDialog(fjh, false))
            DeleteTodaysBookings(fjh);
    } else {
        InfoBox(QStringLiteral("此包厢已占用！"));
    }
    BitBtn1Click();
}

void RoomBoardWindow::ToolButton2Click()
{
    if (SelectedRoomIndex < 0)
        return;
    const QString fjh = selectedRoom();
    if (fjh.isEmpty())
        return;
    SlidingNotice::closeAll();
    if (RoomState(fjh) != kStateOccupied) {
        InfoBox(QStringLiteral("请先开台！"));
        return;
    }
    consumptionEntry(fjh);
}

void RoomBoardWindow::spSkinButton2Click()
{
    if (SelectedRoomIndex == -1) {
        InfoBox(QStringLiteral("请您先选择一个台号！"));
        return;
    }
    const QString fjh = selectedRoom();
    if (fjh.isEmpty())
        return;
    if (!IsAdminLogin()) {
        InfoBox(QStringLiteral("您不是admin操作员不能使用本功能！"));
        return;
    }
    if (IsPreparedForCheckout(fjh)) {
        InfoBox(QStringLiteral("此台号准备结帐了不能取消！"));
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要取消台号为：") + selectedCaption() + QStringLiteral("的开台吗")))
        return;
    try {
        CancelOpening(fjh);
    } catch (const FrontdeskRefusal& e) {
        InfoBox(e.text());
        return;
    }
    BitBtn1Click();
}
