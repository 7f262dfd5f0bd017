// The opening dialog and the open-room edit.
#include "frontdesk/opening_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/routines.h"
#include "frontdesk/deposit_receipt.h"
#include "frontdesk/room_ops.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

namespace {

// Hands the widget back with its own type, so it can be created, named and stored in one
// expression.
template <typename T> T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// An edit no longer than its column, when it has one.
QLineEdit* ColumnEdit(QWidget* parent, const char* name, const QString& table = {}, const QString& column = {})
{
    QLineEdit* e = MakeEdit(parent, name);
    if (!table.isEmpty()) {
        const int size = dataModule().ColumnSize(table, column);
        // Without a usable size the edit keeps Qt's default limit, as a maximum length of 0 would
        // let nothing be typed.
        if (size > 0)
            e->setMaxLength(size);
    }
    return e;
}

} // namespace

// Builds the form and its connections only. The bill number, the staff list and the start time
// depend on the moment of opening, so prepare fills them on the first show. Widgets are created
// without a parent and pass to the dialog when its layout takes them in.
OpeningDialog::OpeningDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormktgl"));
    setWindowTitle(QStringLiteral("开台管理"));
    m_roomCaptionEdit = ColumnEdit(nullptr, "Edit3");
    m_roomCaptionEdit->setReadOnly(true);
    m_ticketEdit = ColumnEdit(nullptr, "Edit1", QStringLiteral("ftb"), QStringLiteral("sgdh"));
    m_salesmanCombo = Named(new QComboBox, "ComboBox1");
    m_salesmanCombo->setEditable(true);
    m_guestsEdit = ColumnEdit(nullptr, "Edit4");
    NumericKeyFilter::install(m_guestsEdit);
    m_billNumberEdit = ColumnEdit(nullptr, "Edit2");
    m_billNumberEdit->setReadOnly(true);
    m_dateEdit = Named(new QDateEdit, "dtrq");
    m_dateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dateEdit->setCalendarPopup(true);
    m_timeEdit = Named(new QTimeEdit, "dtsj");
    m_timeEdit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_depositEdit = ColumnEdit(nullptr, "Edit7");
    NumericKeyFilter::install(m_depositEdit);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("包厢名称"), m_roomCaptionEdit);
    form->addRow(QStringLiteral("手工单号"), m_ticketEdit);
    form->addRow(QStringLiteral("业务员"), m_salesmanCombo);
    auto* guests = new QHBoxLayout;
    guests->addWidget(m_guestsEdit);
    guests->addWidget(new QLabel(QStringLiteral("（可以不填）")));
    form->addRow(QStringLiteral("消费人数"), guests);
    form->addRow(QStringLiteral("结帐单号"), m_billNumberEdit);
    form->addRow(QStringLiteral("开台日期"), m_dateEdit);
    form->addRow(QStringLiteral("开台时间"), m_timeEdit);
    form->addRow(QStringLiteral("押金或预收包厢费"), m_depositEdit);

    m_openButton = MakeButton(nullptr, "spSkinButton5", QStringLiteral("开台 (F7)"));
    m_backButton = MakeButton(nullptr, "spSkinButton1", QStringLiteral("返回 (F5)"));
    m_printReceiptButton = MakeButton(nullptr, "spSkinButton2", QStringLiteral("打印押金收据"));
    // With auto-default off, Enter in a field only moves the focus, by way of the connections
    // further down.
    for (QPushButton* b : {m_openButton, m_backButton, m_printReceiptButton})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_openButton);
    buttons->addWidget(m_printReceiptButton);
    buttons->addWidget(m_backButton);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);

    // openRoom handles FrontdeskRefusal itself; any other exception, such as one from the
    // database, travels on to Guarded.
    connect(m_openButton, &QPushButton::clicked, this, [this] { Guarded([this] { openRoom(); }); });
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_printReceiptButton, &QPushButton::clicked, this, [this] { Guarded([this] { previewReceipt(); }); });
    // The keys click the buttons and do not call the slots directly, so a disabled button disables
    // its key as well.
    connect(new QShortcut(QKeySequence(Qt::Key_F7), this), &QShortcut::activated, m_openButton, &QPushButton::click);
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, m_backButton, &QPushButton::click);
    // Enter leads from the ticket to the salesman, on to the guests and then to the open button,
    // which gets the focus but is not pressed, so a room is not opened by one Enter too many.
    connect(m_ticketEdit, &QLineEdit::returnPressed, m_salesmanCombo, [this] { m_salesmanCombo->setFocus(); });
    connect(m_salesmanCombo->lineEdit(), &QLineEdit::returnPressed, m_guestsEdit, [this] { m_guestsEdit->setFocus(); });
    connect(m_guestsEdit, &QLineEdit::returnPressed, m_openButton, [this] { m_openButton->setFocus(); });
}

// Filling waits for the first show, so the bill number and the clock are read as late as possible.
void OpeningDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    prepare();
}

// May run before the first show, because prepare leaves the caption and the deposit alone. Without
// a deposit the box keeps what it holds.
void OpeningDialog::setup(const QString& roomCaption, std::optional<Money> deposit)
{
    m_roomCaptionEdit->setText(roomCaption);
    if (deposit)
        m_depositEdit->setText(deposit->toShortText());
}

QString OpeningDialog::roomCaption() const
{
    return m_roomCaptionEdit->text();
}

// Joins the two boxes into one local time. It follows what the operator picked, not the clock.
QDateTime OpeningDialog::start() const
{
    return QDateTime(m_dateEdit->date(), m_timeEdit->time());
}

QString OpeningDialog::deposit() const
{
    return m_depositEdit->text();
}

// Runs once for each dialog object. Show events come again when a hidden window reappears, and a
// second run would wipe the typed fields and ask for another bill number.
void OpeningDialog::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    m_billNumberEdit->setText(NextBillSerial());
    m_salesmanCombo->clear();
    m_salesmanCombo->addItems(StaffNames());
    // Filling the combo makes the first name current; this clears it, so that no salesman is
    // recorded unless one is chosen or typed.
    m_salesmanCombo->setCurrentIndex(-1);
    m_salesmanCombo->setEditText(QString());
    m_ticketEdit->clear();
    m_guestsEdit->clear();
    // One reading serves both boxes. Two readings around midnight could join the old date with the
    // new time, almost a day off.
    const QDateTime now = Clock::now();
    m_dateEdit->setDate(now.date());
    m_timeEdit->setTime(now.time());
    m_ticketEdit->setFocus();
}

// Collects the boxes as typed and leaves the checking to OpenRoom. The room number is worked out
// from the caption, so the caption given to setup must be one that RoomNumberOf can read. After a
// refusal the dialog stays open and the input is kept.
void OpeningDialog::openRoom()
{
    OpeningInput in;
    in.room = RoomNumberOf(m_roomCaptionEdit->text());
    in.guests = m_guestsEdit->text();
    in.ticket = m_ticketEdit->text();
    in.salesman = m_salesmanCombo->currentText();
    in.deposit = m_depositEdit->text();
    in.billNumber = m_billNumberEdit->text();
    try {
        const OpeningResult r = OpenRoom(in);
        // The number shown until now was only a proposal from prepare; the one OpenRoom returns is
        // the one the opening has.
        m_billNumberEdit->setText(r.billNumber);
    } catch (const FrontdeskRefusal& e) {
        InfoBox(e.text());
        return;
    }
    // From here on the room is open, whatever becomes of the receipt. The flag is therefore set
    // before the question, and the printing has a Guarded of its own so that trouble with the
    // printer is handled apart from the opening.
    m_opened = true;
    if (AskYesNo(QStringLiteral("您确定是否需要打印！")))
        Guarded([this] { PrintDepositReceipt(DepositReceiptFrom(this), false); });
    accept();
}

// Stores nothing and needs no opened room, since the receipt is built from the boxes as they
// stand.
void OpeningDialog::previewReceipt()
{
    PrintDepositReceipt(DepositReceiptFrom(this), true);
}

// Edits the details of a room that is already open. The bill number and the room name are shown
// read-only, and the values come from loadRoom, which has to run before save.
OpenRoomEditDialog::OpenRoomEditDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormktxg"));
    setWindowTitle(QStringLiteral("信息修改"));
    m_ticketEdit = ColumnEdit(nullptr, "Edit1", QStringLiteral("ftb"), QStringLiteral("sgdh"));
    m_billNumberEdit = ColumnEdit(nullptr, "Edit2");
    m_billNumberEdit->setReadOnly(true);
    m_roomNameEdit = ColumnEdit(nullptr, "Edit3");
    m_roomNameEdit->setReadOnly(true);
    m_guestsEdit = ColumnEdit(nullptr, "Edit4");
    NumericKeyFilter::install(m_guestsEdit);
    m_salesmanCombo = Named(new QComboBox, "ComboBox1");
    m_salesmanCombo->setEditable(true);
    m_depositEdit = ColumnEdit(nullptr, "Edit7");
    NumericKeyFilter::install(m_depositEdit);
    m_roomEdit = ColumnEdit(nullptr, "Edit5");
    m_minutesEdit = ColumnEdit(nullptr, "Edit6");
    m_dateEdit = Named(new QDateEdit, "dtrq");
    m_timeEdit = Named(new QTimeEdit, "dtsj");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("手工单号"), m_ticketEdit);
    form->addRow(QStringLiteral("自动流水号"), m_billNumberEdit);
    form->addRow(QStringLiteral("餐名称"), m_roomNameEdit);
    form->addRow(QStringLiteral("消费人数"), m_guestsEdit);
    form->addRow(QStringLiteral("服务员"), m_salesmanCombo);
    form->addRow(QStringLiteral("押金或预收包厢费"), m_depositEdit);
    m_okButton = MakeButton(nullptr, "BitBtn1", QStringLiteral("确定"));
    m_backButton = MakeButton(nullptr, "BitBtn2", QStringLiteral("返回"));
    for (QPushButton* b : {m_okButton, m_backButton})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_backButton);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    // These four are in no layout, so nothing else gives them a parent. Setting it here lets the
    // dialog delete them, and hiding them keeps them from showing in its corner. m_roomEdit
    // carries the room number from loadRoom to save.
    for (QWidget* hidden : std::initializer_list<QWidget*> {m_roomEdit, m_minutesEdit, m_dateEdit, m_timeEdit}) {
        hidden->setParent(this);
        hidden->hide();
    }
    connect(m_okButton, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the boxes from the room's row in ftb. Without such a row it returns before touching
// anything, so the boxes keep their earlier contents.
void OpenRoomEditDialog::loadRoom(const QString& room)
{
    Query q(QStringLiteral("select * from ftb where fjh= :fjh"));
    q.bind(QStringLiteral("fjh"), room);
    if (!q.exec().first())
        return;
    m_salesmanCombo->clear();
    m_salesmanCombo->addItems(StaffNames());
    m_ticketEdit->setText(q.str(QStringLiteral("sgdh")));
    m_billNumberEdit->setText(q.str(QStringLiteral("zdlsh")));
    m_roomNameEdit->setText(q.str(QStringLiteral("fjmc")));
    m_guestsEdit->setText(q.str(QStringLiteral("xhrs")));
    // Comes after the list is filled, because filling makes the first name current. As free text
    // it also shows a stored name that is no longer in the staff list.
    m_salesmanCombo->setEditText(q.str(QStringLiteral("fwy")));
    m_depositEdit->setText(q.money(QStringLiteral("yjjez")).toShortText());
    m_roomEdit->setText(room);
    m_minutesEdit->setText(q.str(QStringLiteral("sc")));
    m_dateEdit->setDate(q.date(QStringLiteral("rq")));
    m_timeEdit->setTime(q.dateTime(QStringLiteral("djsj")).time());
    // Each box as wide as its text, so that a long bill number shows from its first letter.
    for (QLineEdit* e : {m_ticketEdit, m_billNumberEdit, m_roomNameEdit, m_guestsEdit, m_depositEdit}) {
        const QFontMetrics fm = e->fontMetrics();
        // A line edit's size hint has room for about 17 letters x plus its frame and margins, so
        // taking the letters off leaves the frame. With a hint of 142 and an x of 7 the frame is
        // 142 - 119 = 23, and a text 200 wide gets a minimum of 200 + 23 + 2 = 225.
        const int frame = e->sizeHint().width() - fm.horizontalAdvance(QLatin1Char('x')) * 17;
        // The larger value wins, so loading a shorter text later does not narrow the box again.
        e->setMinimumWidth(std::max(e->minimumWidth(), fm.horizontalAdvance(e->text()) + frame + 2));
        // setText leaves the cursor at the end, which would scroll a text longer than its box to
        // its last letters.
        e->setCursorPosition(0);
    }
}

// The room is identified by the hidden number from loadRoom, not by the name shown. UpdateOpenRoom
// judges the texts as typed; when it refuses, the dialog stays open with them, and accept is
// reached only after the update has gone through.
void OpenRoomEditDialog::save()
{
    OpenRoomChange c;
    c.room = m_roomEdit->text();
    c.guests = m_guestsEdit->text();
    c.ticket = m_ticketEdit->text();
    c.salesman = m_salesmanCombo->currentText();
    c.deposit = m_depositEdit->text();
    try {
        UpdateOpenRoom(c);
    } catch (const FrontdeskRefusal& e) {
        InfoBox(e.text());
        return;
    }
    accept();
}
