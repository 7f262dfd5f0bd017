// "临时服务员工资管理": shift entry and the wage query, with "工资修改", "修改状态" and the clearing.
#include "staff/waiter_pay_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/grid_export.h"
#include "staff/date_range_dialog.h"
#include "staff/screen_parts.h"
#include "staff/temp_waiter_window.h"

#include <functional>

// Records the shifts of temporary waiters in x_fwygzb and lets wages be searched, marked as paid,
// corrected and cleared. ShiftFields is the set of entry widgets shared by the window's entry page
// and ShiftEditDialog: build() must come first, then fillRooms(), reset() and fillFrom() load the
// widgets and gather() hands them on as a WaiterShift. Both pages list through showShifts().
// Adding, updating and flagging a shift return a refusal text, which is shown when not empty.
// After a change of flag or an edit, selectCurIid() looks for the shift remembered in the global
// CurIid.
QPointer<WaiterPayWindow> waiterPayWindow;

namespace {

// Stored as this text in sff and sfxb and found again with findText(), so a changed word would no
// longer match the rows already saved.
const QStringList kYesNo {QStringLiteral("是"), QStringLiteral("否")};

// The columns of both lists; the query list has 备注说明 and 是否下班 the other way round.
void showShifts(DisplayModel* model, QTableView* grid, const QString& where, const QVariantMap& params, bool queryOrder)
{
    // The flag picks the last two columns here and their headers below; both must swap together or
    // the headings stand over the wrong values. where brings its own order by.
    const QString tail = queryOrder ? QStringLiteral("sfxb,bzsm") : QStringLiteral("bzsm,sfxb");
    model->setStatement(QStringLiteral("select sff,fjbh,fwyxm,sfzh,lxdh,gzje,xs,fwzt,drq,sj,") + tail
            + QStringLiteral(",iid from x_fwygzb ") + where,
        params, {QStringLiteral("fwyxm"), QStringLiteral("iid")}); // every caller orders by fwyxm,iid
    QStringList headers {QStringLiteral("是否已发工资"), QStringLiteral("房间号"), QStringLiteral("姓名"),
        QStringLiteral("身份证号"), QStringLiteral("联系电话"), QStringLiteral("工资"), QStringLiteral("工作小时数"),
        QStringLiteral("服务态度"), QStringLiteral("上班日期"), QStringLiteral("上班时间")};
    headers << (queryOrder ? QStringList {QStringLiteral("是否下班"), QStringLiteral("备注说明")}
                           : QStringList {QStringLiteral("备注说明"), QStringLiteral("是否下班")})
            << QStringLiteral("iid");
    model->setHeaders(headers);
    // Ten fixed columns and the two of tail come before it, so iid has index 12 in either order.
    // currentIid() still reads it from the model.
    grid->setColumnHidden(12, true);
}

qint64 currentIid(QTableView* grid, DisplayModel* model)
{
    const QModelIndex cur = grid->currentIndex();
    return cur.isValid() ? model->rawValue(cur.row(), QStringLiteral("iid")).toLongLong() : 0;
}

// Deletes the shift of the current row once ask() says Yes; false when nothing went.
bool deleteCurrentShift(QTableView* grid, DisplayModel* model, const std::function<bool()>& ask)
{
    // Taken before the question, so the shift deleted is the one that was current when the button
    // was pressed. With no current row the question is not asked at all.
    const qint64 iid = currentIid(grid, model);
    if (model->rowCount() == 0 || iid == 0)
        return false;
    if (!ask())
        return false;
    DeleteWaiterShift(iid);
    return true;
}

void exportList(QTableView* grid, DisplayModel* model)
{
    if (model->rowCount() > 0)
        ExportDBGridToXls(grid);
}

} // namespace

// The widgets are created under parent, and this struct holds plain pointers to them for the other
// methods.
void ShiftFields::build(QWidget* parent, QGridLayout* g)
{
    // Room and rating accept free text besides their lists, while paid and offDuty are limited to
    // kYesNo.
    room = MakeComboBox(parent, "fjbh", true);
    name = MakeEdit(parent, "fwyxm");
    pickButton = new QToolButton(parent);
    pickButton->setObjectName(QStringLiteral("pickWaiterButton"));
    pickButton->setText(QStringLiteral(">>>"));
    idNumber = MakeEdit(parent, "sfzh");
    phone = MakeEdit(parent, "lxdh");
    date = MakeDateField(parent, "drq", "dateButton");
    hours = MakeEdit(parent, "xs");
    rating = MakeComboBox(parent, "fwzt", true);
    rating->addItems({QStringLiteral("非常满意"), QStringLiteral("满意"), QStringLiteral("一般"),
        QStringLiteral("不满意"), QStringLiteral("非常不满意")});
    wage = MakeEdit(parent, "gzje");
    paid = MakeComboBox(parent, "sff", false);
    paid->addItems(kYesNo);
    start = new QTimeEdit(parent);
    start->setObjectName(QStringLiteral("sj"));
    start->setDisplayFormat(QStringLiteral("H:mm:ss"));
    offDuty = MakeComboBox(parent, "sfxb", false);
    offDuty->addItems(kYesNo);
    remark = MakeEdit(parent, "bzsm");
    NumericKeyFilter::install(hours);
    NumericKeyFilter::install(wage);
    LimitToColumns(
        QStringLiteral("x_fwygzb"), {{name, "fwyxm"}, {idNumber, "sfzh"}, {phone, "lxdh"}, {remark, "bzsm"}});
    const FieldGrid fields {parent, g};
    auto* nameRow = new QWidget(parent);
    auto* nh = new QHBoxLayout(nameRow);
    nh->setContentsMargins(0, 0, 0, 0);
    nh->addWidget(name, 1);
    nh->addWidget(pickButton);
    fields.put(0, 0, QStringLiteral("房间编号"), room);
    fields.put(0, 1, QStringLiteral("服务员姓名"), nameRow);
    fields.put(0, 2, QStringLiteral("身份证号"), idNumber);
    fields.put(0, 3, QStringLiteral("联系电话"), phone);
    fields.put(0, 4, QStringLiteral("日期"), date);
    fields.put(1, 0, QStringLiteral("工作小时"), hours);
    fields.put(1, 1, QStringLiteral("服务态度"), rating);
    fields.put(1, 2, QStringLiteral("服务工资"), wage);
    fields.put(1, 3, QStringLiteral("是否已发工资"), paid);
    fields.put(2, 0, QStringLiteral("上班时间"), start);
    fields.put(2, 1, QStringLiteral("是否下班"), offDuty);
    fields.put(2, 2, QStringLiteral("备注说明"), remark);
    // The lambda keeps the address of this ShiftFields, so the object must not move or go away
    // while parent can still send clicks; both owners hold it as a member. parent is also the
    // context object, so the connection ends with it.
    QObject::connect(
        pickButton, &QToolButton::clicked, parent, [this, parent] { Guarded([this, parent] { pickWaiter(parent); }); });
}

void ShiftFields::fillRooms()
{
    // clear() wipes the typed text, and the first addItem() would select a room nobody chose;
    // putting the kept text back covers both. With nothing typed the box ends up empty.
    const QString kept = room->currentText();
    room->clear();
    Query q(QStringLiteral("select distinct fjh from ftb order by fjh "));
    q.exec();
    while (q.next())
        room->addItem(q.str(QStringLiteral("fjh")));
    room->setEditText(kept);
}

// The room is left alone, so several shifts for one room can be entered one after another. Date
// and start time come from Clock at this moment, and both flags begin as 否.
void ShiftFields::reset()
{
    for (QLineEdit* e : {name, idNumber, phone, hours, wage, remark})
        e->clear();
    rating->setEditText(QString());
    date->setDate(Clock::today());
    paid->setCurrentText(QStringLiteral("否"));
    offDuty->setCurrentText(QStringLiteral("否"));
    start->setTime(Clock::now().time());
}

void ShiftFields::fillFrom(qint64 iid)
{
    Query q(QStringLiteral("select * from x_fwygzb where iid= :iid"));
    q.bind(QStringLiteral("iid"), iid);
    // A shift that no longer exists leaves the fields as they were, in the edit dialog at the
    // values of reset().
    if (!q.exec().first())
        return;
    // Read before the first field is set, so an unreadable time throws with the form still
    // untouched. In the edit dialog the exception leaves the constructor, and the dialog does not
    // appear.
    const QTime time = ShiftTimeFrom(q.str(QStringLiteral("sj")));
    if (!time.isValid())
        throw std::runtime_error(
            QStringLiteral("上班时间不是有效的时间：%1").arg(q.str(QStringLiteral("sj"))).toStdString());
    room->setEditText(q.str(QStringLiteral("fjbh")));
    name->setText(q.str(QStringLiteral("fwyxm")));
    idNumber->setText(q.str(QStringLiteral("sfzh")));
    phone->setText(q.str(QStringLiteral("lxdh")));
    date->setDate(q.date(QStringLiteral("drq")));
    hours->setText(FormatNumber(q.dbl(QStringLiteral("xs"))));
    wage->setText(FormatNumber(q.dbl(QStringLiteral("gzje"))));
    rating->setEditText(q.str(QStringLiteral("fwzt")));
    // A stored text other than 是 or 否 makes findText() return -1, and the box is shown empty
    // instead of with an answer the row does not hold.
    paid->setCurrentIndex(paid->findText(q.str(QStringLiteral("sff"))));
    offDuty->setCurrentIndex(offDuty->findText(q.str(QStringLiteral("sfxb"))));
    remark->setText(q.str(QStringLiteral("bzsm")));
    start->setTime(time);
}

// Passes the texts on as typed and checks nothing; AddWaiterShift() and UpdateWaiterShift() answer
// with a refusal when they do not accept them.
WaiterShift ShiftFields::gather() const
{
    WaiterShift s;
    s.room = room->currentText();
    s.name = name->text();
    s.idNumber = idNumber->text();
    s.phone = phone->text();
    s.date = date->text();
    s.hours = hours->text();
    s.wage = wage->text();
    s.rating = rating->currentText();
    s.paid = paid->currentText();
    s.offDuty = offDuty->currentText();
    s.remark = remark->text();
    s.start = start->time();
    return s;
}

// The typed name is the prefix for the picker's search and may be empty. On a cancel or no match
// the fields stay; a choice replaces name, ID number and phone together, so the three belong to
// one person.
void ShiftFields::pickWaiter(QWidget* parent)
{
    if (const std::optional<PickedWaiter> w = PickTempWaiter(parent, name->text())) {
        name->setText(w->name);
        idNumber->setText(w->idNumber);
        phone->setText(w->phone);
    }
}

ShiftEditDialog::ShiftEditDialog(qint64 iid, QWidget* parent) : QDialog(parent), m_iid(iid)
{
    setObjectName(QStringLiteral("TFormxglsgz"));
    setWindowTitle(QStringLiteral("工资修改"));
    auto* g = new QGridLayout;
    m_fields.build(this, g);
    m_saveButton = MakeButton(this, "saveButton", QStringLiteral("保存"));
    m_closeButton = MakeButton(this, "closeButton", QStringLiteral("返回"));
    LayOutDialog(this, g, {m_saveButton, m_closeButton});
    connect(m_saveButton, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    m_fields.fillRooms();
    m_fields.reset();
    // Has to come after reset(), whose defaults would otherwise overwrite the stored values.
    m_fields.fillFrom(iid);
}

void ShiftEditDialog::save()
{
    const QString refusal = UpdateWaiterShift(m_iid, m_fields.gather());
    if (!refusal.isEmpty()) {
        InfoBox(refusal);
        return;
    }
    // editShift() reads this through saved() to decide whether the list needs a new search; it is
    // set once UpdateWaiterShift() has accepted the values.
    m_saved = true;
    InfoBox(QStringLiteral("修改成功！"));
    accept();
}

// Asks for the flag and stores nothing; changePaidFlag() reads paidFlag() after 确定 and does the
// update.
PaidFlagDialog::PaidFlagDialog(const QString& name, const QString& paid, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormxgzt"));
    setWindowTitle(QStringLiteral("修改状态"));
    m_nameEdit = MakeEdit(this, "Edit1", true);
    m_nameEdit->setText(name);
    m_paidBox = MakeComboBox(this, "ComboBox1", false);
    m_paidBox->addItems(kYesNo);
    m_paidBox->setCurrentIndex(m_paidBox->findText(paid));
    m_okButton = MakeButton(this, "okButton", QStringLiteral("确定"));
    m_closeButton = MakeButton(this, "closeButton", QStringLiteral("返回"));
    auto* g = new QGridLayout(this);
    g->addWidget(MakeLabel(this, QStringLiteral("姓名")), 0, 0);
    g->addWidget(m_nameEdit, 0, 1);
    g->addWidget(MakeLabel(this, QStringLiteral("工资是否已发")), 1, 0);
    g->addWidget(m_paidBox, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_closeButton);
    g->addLayout(buttons, 2, 0, 1, 2);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

WaiterPayWindow::WaiterPayWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormlsfwgz"));
    setWindowTitle(QStringLiteral("临时服务员工资管理"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    // Entry page
    auto* entry = new QWidget(m_pages);
    auto* group = new QGroupBox(QStringLiteral("输入临时服务员"), entry);
    auto* g = new QGridLayout;
    m_fields.build(group, g);
    m_saveButton = MakeButton(group, "saveButton", QStringLiteral("保存"));
    m_deleteButton = MakeButton(group, "deleteButton", QStringLiteral("删除"));
    m_exportButton = MakeButton(group, "exportButton", QStringLiteral("导出"));
    m_closeButton = MakeButton(group, "closeButton", QStringLiteral("返回"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_saveButton, m_deleteButton, m_exportButton, m_closeButton})
        buttons->addWidget(b);
    buttons->addWidget(MakeLabel(group, QStringLiteral("间隔2分钟循环提醒")));
    buttons->addStretch();
    auto* gv = new QVBoxLayout(group);
    gv->addLayout(g);
    gv->addLayout(buttons);
    auto* hint = MakeLabel(group,
        QStringLiteral("提示：输入好临时服务员工资相关信息后，点保存按钮，要查询工资信息点工资查询栏("
                       "美女提醒功能是根据录入的上班日期和上班时间和工作小时数提前10分钟来提醒的)！"));
    hint->setWordWrap(true);
    gv->addWidget(hint);
    m_entryModel = new DisplayModel(this);
    m_entryModel->setObjectName(QStringLiteral("qlsgz"));
    m_entryGrid = MakeListGrid(entry, "DBGrid1", m_entryModel);
    auto* ev = new QVBoxLayout(entry);
    ev->addWidget(group);
    ev->addWidget(m_entryGrid, 1);
    m_pages->addTab(entry, QStringLiteral("临时服务员工资录入"));

    // Query page
    auto* query = new QWidget(m_pages);
    auto* criteria = new QGroupBox(QStringLiteral("查询条件"), query);
    m_queryNameEdit = MakeEdit(criteria, "Edit11");
    m_fromDate = MakeDateField(criteria, "Edit12", "BitBtn11");
    m_toDate = MakeDateField(criteria, "Edit13", "BitBtn12");
    m_paidFilter = MakeComboBox(criteria, "ComboBox11", false);
    // 所有 is a marker that runQuery() tests for, not a value to compare with sff; the other two go
    // into the search as they stand.
    m_paidFilter->addItems({QStringLiteral("所有"), QStringLiteral("是"), QStringLiteral("否")});
    m_queryButton = MakeButton(criteria, "queryButton", QStringLiteral("查询"));
    m_queryDeleteButton = MakeButton(criteria, "queryDeleteButton", QStringLiteral("删除"));
    m_queryExportButton = MakeButton(criteria, "queryExportButton", QStringLiteral("导出Excel"));
    m_queryCloseButton = MakeButton(criteria, "queryCloseButton", QStringLiteral("返回"));
    m_paidButton = MakeButton(criteria, "paidButton", QStringLiteral("修改工资状态"));
    m_editButton = MakeButton(criteria, "editButton", QStringLiteral("修改记录"));
    m_clearButton = MakeButton(criteria, "clearButton", QStringLiteral("清除工资"));
    auto* cg = new QGridLayout(criteria);
    cg->addWidget(MakeLabel(criteria, QStringLiteral("姓名")), 0, 0);
    cg->addWidget(m_queryNameEdit, 0, 1);
    cg->addWidget(MakeLabel(criteria, QStringLiteral("日期从")), 0, 2);
    cg->addWidget(m_fromDate, 0, 3);
    cg->addWidget(MakeLabel(criteria, QStringLiteral("到")), 0, 4);
    cg->addWidget(m_toDate, 0, 5);
    cg->addWidget(MakeLabel(criteria, QStringLiteral("工资是否已发")), 0, 6);
    cg->addWidget(m_paidFilter, 0, 7);
    cg->addWidget(MakeLabel(criteria, QStringLiteral("提示：请先点“查询”按钮！")), 0, 8);
    auto* qb = new QHBoxLayout;
    for (QPushButton* b : {m_queryButton, m_queryDeleteButton, m_queryExportButton, m_queryCloseButton, m_paidButton,
             m_editButton, m_clearButton})
        qb->addWidget(b);
    qb->addStretch();
    cg->addLayout(qb, 1, 0, 1, 9);
    m_queryModel = new DisplayModel(this);
    m_queryModel->setObjectName(QStringLiteral("qgzcx"));
    m_queryGrid = MakeListGrid(query, "DBGrid2", m_queryModel);
    // MakeStatusPanels() takes the address of m_totalLabel; runQuery() writes the sum to that
    // label.
    LayOutQueryPage(query, criteria, m_queryGrid,
        MakeStatusPanels(query, {{QStringLiteral("总金额："), "totalPanel", &m_totalLabel}}));
    m_pages->addTab(query, QStringLiteral("工资查询"));

    auto* v = new QVBoxLayout(this);
    v->addWidget(m_pages);

    connect(m_saveButton, &QPushButton::clicked, this, GuardedSlot(this, &WaiterPayWindow::saveShift));
    connect(m_deleteButton, &QPushButton::clicked, this, GuardedSlot(this, &WaiterPayWindow::deleteEntryShift));
    connect(m_exportButton, &QPushButton::clicked, this, GuardedSlot(this, &WaiterPayWindow::exportEntryList));
    connect(m_queryButton, &QPushButton::clicked, this, GuardedSlot(this, &WaiterPayWindow::runQuery));
    connect(m_queryDeleteButton, &QPushButton::clicked, this, GuardedSlot(this, &WaiterPayWindow::deleteQueryShift));
    connect(m_queryExportButton, &QPushButton::clicked, this, GuardedSlot(this, &WaiterPayWindow::exportQueryList));
    connect(m_paidButton, &QPushButton::clicked, this, GuardedSlot(this, &WaiterPayWindow::changePaidFlag));
    connect(m_editButton, &QPushButton::clicked, this, GuardedSlot(this, &WaiterPayWindow::editShift));
    connect(m_clearButton, &QPushButton::clicked, this, GuardedSlot(this, &WaiterPayWindow::clearWages));
    for (QPushButton* b : {m_closeButton, m_queryCloseButton})
        connect(b, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    connect(m_fromDate, &DateField::datePicked, this, [this] { m_toDate->edit()->setFocus(); });
    // Remembers the clicked shift, so selectCurIid() can find it again after a new search has
    // moved the selection to the first row.
    connect(m_queryGrid, &QTableView::clicked, this,
        [this](const QModelIndex& i) { CurIid = m_queryModel->rawValue(i.row(), QStringLiteral("iid")).toLongLong(); });
    // Shifts edited or deleted on the query page would otherwise still stand in the entry list.
    // Connected after both addTab() calls, since the first of them changes the current page and
    // would start a read before the window is shown.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0)
            Guarded([this] { readEntryList(); });
    });
}

void WaiterPayWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // When PlaceOnShow() returns false, the rooms, the search criteria and the typed entries stay
    // as they were.
    if (!PlaceOnShow(this, &m_shown))
        return;
    Guarded([this] {
        m_fields.fillRooms();
        m_queryNameEdit->clear();
        m_fromDate->setDate(Clock::today());
        m_toDate->setDate(Clock::today());
        entryReset();
    });
}

// The order counts: reset() sets the date to today, and readEntryList() then reads the day in that
// field. After a shift for another day has been saved, the list therefore shows today's shifts.
void WaiterPayWindow::entryReset()
{
    m_fields.reset();
    readEntryList();
}

void WaiterPayWindow::readEntryList()
{
    // There are three outcomes: no value stops here and the list stays, a valid date lists that
    // day, and a value holding an invalid date lists the shifts of all days.
    const std::optional<QDate> day = ReadDateBox(m_fields.date->text(), QStringLiteral("日期"));
    if (!day)
        return;
    if (day->isValid())
        showShifts(m_entryModel, m_entryGrid, QStringLiteral("where drq>= :from and drq<= :to order by fwyxm,iid "),
            {{QStringLiteral("from"), *day}, {QStringLiteral("to"), *day}}, false);
    else
        showShifts(m_entryModel, m_entryGrid, QStringLiteral("  order by fwyxm,iid "), {}, false);
    if (m_entryModel->rowCount() > 0)
        m_entryGrid->selectRow(0);
}

void WaiterPayWindow::saveShift()
{
    // A refusal keeps the typed values; success clears them for the next shift, apart from the
    // room.
    const QString refusal = AddWaiterShift(m_fields.gather());
    if (!refusal.isEmpty()) {
        InfoBox(refusal);
        return;
    }
    entryReset();
}

void WaiterPayWindow::deleteEntryShift()
{
    if (deleteCurrentShift(m_entryGrid, m_entryModel,
            [] { return AskYesNo(QStringLiteral("您确定要删除，您选择的这条记录吗"), QString()); }))
        entryReset();
}

void WaiterPayWindow::exportEntryList()
{
    exportList(m_entryGrid, m_entryModel);
}

void WaiterPayWindow::runQuery()
{
    // where and params are built once and serve both the sum and the list, so the two cover the
    // same selection. The name is a prefix: 李 searches for 李%, and an empty edit searches for %.
    QString where = QStringLiteral("where fwyxm like :fwyxm ");
    QVariantMap params {{QStringLiteral("fwyxm"), m_queryNameEdit->text() + QLatin1Char('%')}};
    // On false nothing on the page has been changed yet, so the previous list and total stay.
    if (!AddDateRange(m_fromDate, m_toDate, &where, &params))
        return;
    if (m_paidFilter->currentText() != QStringLiteral("所有")) {
        where += QStringLiteral(" and sff= :sff ");
        params.insert(QStringLiteral("sff"), m_paidFilter->currentText());
    }
    const double total
        = Scalar(QStringLiteral("select sum(gzje) as expr1001 from x_fwygzb ") + where, params).toDouble();
    showShifts(m_queryModel, m_queryGrid, where + QStringLiteral(" order by fwyxm,iid"), params, true);
    m_totalLabel->setText(FormatNumber(total));
    if (m_queryModel->rowCount() > 0)
        m_queryGrid->selectRow(0);
}

qint64 WaiterPayWindow::queryIid() const
{
    return currentIid(m_queryGrid, m_queryModel);
}

void WaiterPayWindow::selectCurIid()
{
    const int row = m_queryModel->rowOf(QStringLiteral("iid"), CurIid);
    // The shift can be missing from the new result: with the filter on 否, one just set to 是 drops
    // out of the list. The first row, selected by runQuery(), then stays selected.
    if (row >= 0)
        m_queryGrid->selectRow(row);
}

void WaiterPayWindow::deleteQueryShift()
{
    if (deleteCurrentShift(
            m_queryGrid, m_queryModel, [] { return AskYesNo(QStringLiteral("您确定要删除你选择的这条记录吗？")); }))
        runQuery();
}

void WaiterPayWindow::exportQueryList()
{
    exportList(m_queryGrid, m_queryModel);
}

QString PaidFlagDialog::paidFlag() const
{
    return m_paidBox->currentText();
}

void WaiterPayWindow::changePaidFlag()
{
    // iid, name and flag are read from the row before the dialog opens. The update goes by the
    // iid, as one waiter's name can stand on several shifts.
    const qint64 iid = queryIid();
    if (m_queryModel->rowCount() == 0 || iid == 0)
        return;
    const int row = m_queryGrid->currentIndex().row();
    PaidFlagDialog d(m_queryModel->rawValue(row, QStringLiteral("fwyxm")).toString(),
        m_queryModel->rawValue(row, QStringLiteral("sff")).toString(), this);
    if (RunModal(&d) != QDialog::Accepted)
        return;
    if (const QString refusal = SetShiftPaid(iid, d.paidFlag()); !refusal.isEmpty()) {
        InfoBox(refusal);
        return;
    }
    // The search has to come first: it replaces the rows and selects the first, which would undo a
    // selection made before it.
    runQuery();
    selectCurIid();
}

void WaiterPayWindow::editShift()
{
    const qint64 iid = queryIid();
    if (m_queryModel->rowCount() == 0 || iid == 0)
        return;
    ShiftEditDialog d(iid, this);
    RunModal(&d);
    // After a cancel this dialog has changed nothing, so the search is spared.
    if (d.saved())
        runQuery();
    selectCurIid();
}

void WaiterPayWindow::clearWages()
{
    if (const std::optional<DateRange> range = AskClearingRange(this)) {
        // Counted first, so the question can name the number of rows, and a range without paid
        // shifts ends in a message instead of a question.
        const int n = CountPaidShifts(range->from, range->to);
        const QString question
            = QStringLiteral("将删除%1到%2之间已发工资的%3条记录（未发工资的记录不删除），您确定要清除吗？")
                  .arg(dates::toDb(range->from), dates::toDb(range->to))
                  .arg(n);
        if (n == 0)
            InfoBox(QStringLiteral("该日期范围内没有已发工资的记录！"));
        else if (AskYesNo(question))
            ClearPaidShifts(range->from, range->to);
    }
    // Runs in each case, also when the range dialog was cancelled, and uses the criteria of the
    // query page and not the range just cleared.
    runQuery();
}
