// The booking window "餐台预定", the booking query "预定查询" and its print form "餐台预定报表".
#include "frontdesk/booking_screens.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/notifier.h"
#include "core/settings.h"
#include "frontdesk/bookings.h"
#include "platform/report/report.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/help_guide.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Both windows delete themselves on closing, and a QPointer turns null at that moment, so a
// non-null pointer means the window still exists.
QPointer<RoomBookingWindow> roomBookingWindow;
QPointer<BookingQueryWindow> bookingQueryWindow;

namespace {

// The order is put into the statement as text because a column name cannot be bound as a
// parameter; the callers pass the fixed names iid and fjh.
void FillRoomNames(QComboBox* list, const QString& order)
{
    list->clear();
    Query q(QStringLiteral("select fjmc from ftb order by ") + order);
    q.exec();
    while (q.next())
        list->addItem(q.str(QStringLiteral("fjmc")));
    // Adding the first entry to an empty list selects it. Resetting to -1 makes the user pick a
    // room, and book() can tell that none was picked.
    list->setCurrentIndex(-1);
}

} // namespace

// ---------------------------------------------------------------- booking window

RoomBookingWindow::RoomBookingWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormftyd"));
    setWindowTitle(QStringLiteral("餐台预定"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_roomList = new QComboBox(this);
    m_roomList->setObjectName(QStringLiteral("cb1"));
    m_roomList->setMinimumWidth(200);
    m_guestsEdit = MakeEdit(this, "Edit1");
    m_dateField = MakeDateField(this, "Edit2", "BitBtn1");
    m_timeEdit = MakeEdit(this, "esj");
    // The mask fixes the colon and admits digits around it, but does not limit their range: 99:99
    // can be typed and goes to BookRoom as it stands.
    m_timeEdit->setInputMask(QStringLiteral("90:00;_"));
    m_timeEdit->setMaximumWidth(70);
    m_periodList = new QComboBox(this);
    m_periodList->setObjectName(QStringLiteral("cb2"));
    m_periodList->addItems({QStringLiteral("下午"), QStringLiteral("晚上")});
    m_contactEdit = MakeEdit(this, "Edit3");
    m_remarkEdit = MakeEdit(this, "Edit4");
    QPushButton* bookButton = MakeButton(this, "spSkinButton5", QStringLiteral("预定"));
    QPushButton* backButton = MakeButton(this, "spSkinButton1", QStringLiteral("返回"));
    QPushButton* helpButton = MakeButton(this, "spSkinButton2", QStringLiteral("帮助&H"));

    auto* form = new QGridLayout();
    int row = 0;
    // Each call fills the next grid row, since row is captured by reference. The optional widget
    // goes into a third column, which puts the time box beside the date.
    auto add = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        form->addWidget(MakeLabel(this, caption), row, 0);
        form->addWidget(w, row, 1);
        if (extra)
            form->addWidget(extra, row, 2);
        ++row;
    };
    add(QStringLiteral("预定包厢号"), m_roomList);
    add(QStringLiteral("人数"), m_guestsEdit);
    add(QStringLiteral("登记时间"), m_dateField, m_timeEdit);
    add(QStringLiteral("预定名称"), m_periodList);
    add(QStringLiteral("联系方式"), m_contactEdit);
    add(QStringLiteral("备注"), m_remarkEdit);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(bookButton);
    buttons->addWidget(backButton);
    buttons->addWidget(helpButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    v->addStretch();

    connect(bookButton, &QPushButton::clicked, this, [this] { Guarded([this] { book(); }); });
    connect(backButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    connect(helpButton, &QPushButton::clicked, this, [] { OpenHelpGuide(help_topic::kBookings); });
    // setFocus has two overloads, so qOverload<> has to name the one without arguments.
    connect(m_dateField, &DateField::datePicked, m_timeEdit, qOverload<>(&QWidget::setFocus));

    move(ChildFormLeft, ChildFormTop);
    // Date and time start at the present moment. book() does not reset them, so they are set here
    // once per window.
    m_timeEdit->setText(Clock::now().time().toString(QStringLiteral("HH:mm")));
    FillRoomNames(m_roomList, QStringLiteral("iid"));
    m_periodList->setCurrentIndex(-1);
    m_dateField->setDate(Clock::today());
    m_roomList->setFocus();
}

// Brings up the window that is already open or creates one. The frame is adjusted only for a new
// window, so one in use keeps its frame as it is.
RoomBookingWindow* OpenRoomBookingWindow()
{
    // Must be read before OpenTaskWindow, which is handed the pointer; afterwards it would no
    // longer show whether the window is new.
    const bool fresh = !roomBookingWindow;
    RoomBookingWindow* w = OpenTaskWindow(roomBookingWindow, false);
    // The cast gives null when the parent is not an MDI frame, and the adjustment below is then
    // skipped.
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (fresh && frame) {
        // These flags name the title bar buttons one by one and leave out maximise, which suits
        // the fixed size. Changing window flags hides a widget, hence the show() at the end.
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        frame->setFixedSize(frame->sizeHint());
        frame->show();
    }
    return w;
}

// Closing the window leads here because it deletes itself on close. The signal goes out whether or
// not anything was booked, unlike in the query window.
RoomBookingWindow::~RoomBookingWindow()
{
    // A booking of the current period marks its room at the board's next refresh.
    Q_EMIT notifier().roomStatesChanged();
}

// Gathers the boxes as plain text and leaves all judging to BookRoom. Its outcome carries the
// message for success and refusal alike and, for a refusal, the name of the box to return to.
void RoomBookingWindow::book()
{
    BookingInput in;
    // With nothing selected an empty text is passed on, for the room here and for the period
    // below.
    in.roomText = m_roomList->currentIndex() < 0 ? QString() : m_roomList->currentText();
    in.guests = m_guestsEdit->text();
    in.date = m_dateField->text();
    in.time = m_timeEdit->text();
    in.period = m_periodList->currentIndex() < 0 ? QString() : m_periodList->currentText();
    in.contact = m_contactEdit->text();
    in.remark = m_remarkEdit->text();
    const BookingOutcome o = BookRoom(in);
    InfoBox(o.message);
    if (!o.ok) {
        // o.focus is compared with the object names given in the constructor, such as cb1 or
        // Edit1, so renaming a widget there breaks the jump. A name that matches no widget leaves
        // the focus alone.
        QWidget* w = findChild<QWidget*>(o.focus);
        // The date field shares its name with its box: the typing goes into the box.
        if (auto* field = qobject_cast<DateField*>(w))
            w = field->edit();
        if (w)
            w->setFocus();
        return;
    }
    // Only reached after a successful booking. Date and time stay, so several rooms can be booked
    // for the same time in a row.
    m_roomList->setCurrentIndex(-1);
    m_periodList->setCurrentIndex(-1);
    m_guestsEdit->clear();
    m_contactEdit->clear();
    m_remarkEdit->clear();
    m_roomList->setFocus();
}

// ---------------------------------------------------------------- query window

BookingQueryWindow::BookingQueryWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormftydcx"));
    setWindowTitle(QStringLiteral("预定查询"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_fromDate = MakeDateField(this, "Edit1", "BitBtn1");
    m_toDate = MakeDateField(this, "Edit2", "BitBtn2");
    m_roomBox = new QComboBox(this);
    m_roomBox->setObjectName(QStringLiteral("cb1"));
    // Being editable, the box takes a typed name as well as a listed one; runQuery compares it
    // with the whole stored name, so part of a name finds nothing.
    m_roomBox->setEditable(true);
    m_roomBox->setMinimumWidth(200);
    QPushButton* queryButton = MakeButton(this, "spSkinButton2", QStringLiteral("查询"));
    QPushButton* cancelButton = MakeButton(this, "spSkinButton3", QStringLiteral("取消预定"));
    QPushButton* printButton = MakeButton(this, "spSkinButton1", QStringLiteral("打印预览"));
    QPushButton* backButton = MakeButton(this, "spSkinButton4", QStringLiteral("返回"));
    auto* top = new QHBoxLayout();
    top->addWidget(MakeLabel(this, QStringLiteral("日期从")));
    top->addWidget(m_fromDate);
    top->addWidget(MakeLabel(this, QStringLiteral("到")));
    top->addWidget(m_toDate);
    top->addWidget(MakeLabel(this, QStringLiteral("包厢名称")));
    top->addWidget(m_roomBox);
    for (QPushButton* b : {queryButton, cancelButton, printButton, backButton})
        top->addWidget(b);
    top->addStretch();
    m_model = new DisplayModel(this);
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", m_model);
    m_grid->setToolTip(QStringLiteral("双击可以取消预定"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(m_grid, 1);
    v->addWidget(MakeLabel(this, QStringLiteral("双击可以取消预定")));

    connect(queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { Guarded([this] { cancelBooking(); }); });
    // The clicked index is dropped: cancelBooking works on the grid's current row, which the
    // double click has just set.
    connect(m_grid, &QTableView::doubleClicked, this, [this] { Guarded([this] { cancelBooking(); }); });
    connect(printButton, &QPushButton::clicked, this, [this] { Guarded([this] { preview(); }); });
    connect(backButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    connect(m_fromDate, &DateField::datePicked, m_toDate->edit(), qOverload<>(&QWidget::setFocus));

    move(ChildFormLeft, ChildFormTop);
    m_fromDate->setDate(Clock::today());
    m_toDate->setDate(Clock::today());
    FillRoomNames(m_roomBox, QStringLiteral("fjh"));
    // An empty room box means no room filter, so the first query covers all rooms for today.
    m_roomBox->setEditText(QString());
}

// The signal is sent once at closing, however many bookings were cancelled, and not at all when
// none was.
BookingQueryWindow::~BookingQueryWindow()
{
    if (m_changedRooms)
        Q_EMIT notifier().roomStatesChanged();
}

// Returns true only when rows are on display. It shows its own messages, so its callers can ignore
// the result.
bool BookingQueryWindow::runQuery()
{
    if (m_fromDate->text().trimmed().isEmpty() || m_toDate->text().trimmed().isEmpty()) {
        InfoBox(QStringLiteral("日期不能为空！"));
        return false;
    }
    const auto from = ReadDateBox(m_fromDate->text(), QStringLiteral("日期从"));
    const auto to = ReadDateBox(m_toDate->text(), QStringLiteral("到"));
    if (!from || !to)
        return false;
    // Both ends are included, so the same date in both boxes selects that one day. The trailing
    // space matters, because more text is appended to the statement.
    QString sql = QStringLiteral("select iid,fjh,fjmc,ydsj,cs,dh,bz,czy from ftydb where drq>= :from and drq<= :to ");
    QVariantMap params {{QStringLiteral("from"), dates::toDb(*from)}, {QStringLiteral("to"), dates::toDb(*to)}};
    const QString room = m_roomBox->currentText();
    // The condition and its parameter are added together, so the statement never has a placeholder
    // without a value.
    if (!room.isEmpty()) {
        sql += QStringLiteral(" and fjmc= :fjmc ");
        params.insert(QStringLiteral("fjmc"), room);
    }
    m_model->setStatement(sql + QStringLiteral("  order by  fjh,ydsj"), params, {QStringLiteral("fjh"), QStringLiteral("ydsj"), QStringLiteral("iid")});
    // Matched by position with the select list. Its first column, iid, is hidden below but must
    // stay, because cancelBooking identifies the booking by it.
    m_model->setHeaders(
        {QStringLiteral("iid"), QStringLiteral("房间号"), QStringLiteral("房间名称"), QStringLiteral("预定时间"),
            QStringLiteral("名称"), QStringLiteral("联系方式"), QStringLiteral("备注"), QStringLiteral("操作员")});
    m_grid->setColumnHidden(0, true);
    m_grid->resizeColumnsToContents();
    // The message also comes up after cancelling the last booking in the range, since
    // cancelBooking queries again.
    if (m_model->rowCount() == 0) {
        m_model->clear();
        InfoBox(QStringLiteral("没有查询您需要的数据！"));
        return false;
    }
    // Selecting the first row shows which booking the cancel button would act on.
    m_grid->selectRow(0);
    return true;
}

void BookingQueryWindow::query()
{
    runQuery();
}

// Room and sitting only serve the question to the user; the booking itself is found by its iid, so
// two bookings of one room cannot be confused.
void BookingQueryWindow::cancelBooking()
{
    if (m_model->rowCount() == 0 || m_model->columnCount() == 0)
        return;
    // Without a current row the first one is taken, and the question names it before anything
    // happens.
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    const QString roomNo = m_model->rawValue(row, QStringLiteral("fjh")).toString();
    const QString sitting = m_model->rawValue(row, QStringLiteral("cs")).toString();
    if (!AskYesNo(QStringLiteral("您确定要取消餐台号为：") + roomNo + QStringLiteral("餐次为：") + sitting
            + QStringLiteral(" 的房间预定吗？")))
        return;
    const QString failure = CancelBooking(m_model->rawValue(row, QStringLiteral("iid")).toLongLong());
    if (!failure.isEmpty()) {
        InfoBox(failure);
        return;
    }
    // Set only after a successful cancellation; the destructor reads it. The new query uses the
    // boxes as they are now, which may differ from those of the list just shown.
    m_changedRooms = true;
    runQuery();
}

// Prints the rows of the last query as held in the grid's model, so dates changed since then have
// no effect until the query is run again.
void BookingQueryWindow::preview()
{
    if (m_model->rowCount() == 0 || m_model->columnCount() == 0)
        return;
    BandedReport& r = bookingReport();
    ReportRows rows;
    for (int i = 0; i < m_model->rowCount(); ++i) {
        QVariantMap row;
        // These names are the keys under which the detail band of bookingReport looks up its
        // fields, so the two lists must change together.
        for (const char* c : {"fjh", "fjmc", "ydsj", "cs", "dh", "bz", "czy"})
            row.insert(QString::fromLatin1(c), m_model->rawValue(i, QString::fromLatin1(c)));
        rows << row;
    }
    r.setRows(rows);
    r.preview(this);
}

// The report is built at the first call and the same object is returned from then on, so its
// layout is set up once. Its rows are left from the last preview until setRows replaces them.
BandedReport& bookingReport()
{
    static BandedReport* report = [] {
        auto* r = new BandedReport(QStringLiteral("餐台预定报表"));
        ReportBand& h = r->pageHeader();
        h.label(QStringLiteral("餐台预定报表"), 70, 0, 50).size(14).bold().center();
        h.line(0, 9, 190);
        // Each number is the left edge of a column and must equal that of its field in the detail
        // band. The fields end just before the next column: the room name starts at 22, is 32 wide
        // and ends at 54, and the next begins at 55. The last one ends at 172 + 18 = 190, the
        // length of the lines.
        const QList<QPair<QString, double>> columns = {{QStringLiteral("房间编号"), 0},
            {QStringLiteral("房间名称"), 22}, {QStringLiteral("预定时间"), 55}, {QStringLiteral("餐次"), 92},
            {QStringLiteral("联系方式"), 108}, {QStringLiteral("备注"), 140}, {QStringLiteral("操作员"), 172}};
        for (const auto& [caption, x] : columns)
            h.label(caption, x, 10);
        h.line(0, 15, 190);
        ReportBand& d = r->detail();
        d.field(QStringLiteral("fjh"), 0, 0, 21);
        d.field(QStringLiteral("fjmc"), 22, 0, 32);
        d.field(QStringLiteral("ydsj"), 55, 0, 36);
        d.field(QStringLiteral("cs"), 92, 0, 15);
        d.field(QStringLiteral("dh"), 108, 0, 31);
        d.field(QStringLiteral("bz"), 140, 0, 31);
        d.field(QStringLiteral("czy"), 172, 0, 18);
        d.line(0, 5, 190);
        r->summary().label(QStringLiteral("当前页数："), 150, 2);
        r->summary().pageNumber(170, 2, 15);
        return r;
    }();
    return *report;
}
