// "酒存入管理": a guest's wine taken into storage, with its voucher, its edit and the customer's list.
#include "wine/deposit_entry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "wine/deposit_voucher.h"
#include "wine/wine_dialogs.h"
#include "wine/wine_grid.h"

// Takes a wine deposit from typed text to a stored row. DepositForm holds the boxes and hands
// their text over as a DepositInput; DepositEntryWindow passes that to SaveDeposit for a new
// deposit, and DepositEditDialog passes it to UpdateDeposit for an existing one. A WineRefused
// thrown on the way goes back to the form, which links it to the box concerned. Below the form the
// window keeps one list of x_cqjb rows, which phone changes, customer picks, queries and resets
// all reopen through openList. LastDepositPhone carries the phone of the last successful save into
// the next reset.
QString LastDepositPhone;
// A QPointer turns null by itself when the window is destroyed, so test it before use.
QPointer<DepositEntryWindow> depositEntryWindow;

namespace {

// The box is editable, so text outside its list is accepted too. The typed length is capped at the
// size of the x_cqjb column; when ColumnSize gives no positive size, no cap is set.
QComboBox* makeCombo(QWidget* parent, const char* objectName, const QString& column)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setEditable(true);
    if (const int size = dataModule().ColumnSize(QStringLiteral("x_cqjb"), column); size > 0)
        box->lineEdit()->setMaxLength(size);
    return box;
}

QLineEdit* makeDepositEdit(QWidget* parent, const char* objectName, const QString& column)
{
    QLineEdit* e = MakeEdit(parent, objectName);
    if (const int size = dataModule().ColumnSize(QStringLiteral("x_cqjb"), column); size > 0)
        e->setMaxLength(size);
    return e;
}

// Replaces the items with the first column of the query's rows, in the order the SQL gives them,
// and leaves the box with nothing chosen. Whatever was typed or selected before is lost.
void refill(QComboBox* box, const QString& sql, const QVariantMap& params = {})
{
    box->clear();
    box->clearEditText();
    Query q(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindVariant(it.key(), it.value());
    q.exec();
    while (q.next())
        box->addItem(q.raw().value(0).toString());
    // Qt selects the first item added to an empty combo box, so without this step the first wine
    // or staff name would look like the user's choice.
    box->setCurrentIndex(-1);
    box->clearEditText();
}

// Drops the milliseconds, which the HH:mm:ss display would hide but the time edit would still
// hold: 21:05:07.640 becomes 21:05:07.
QTime wholeSecondsNow()
{
    const QTime t = Clock::now().time();
    return QTime(t.hour(), t.minute(), t.second());
}

} // namespace

// Pairs of column name and heading, in display order. The flag moves the take-out time qcxssj:
// with true it is the third column, right after the deposit time; with false it is the eleventh,
// between the bar staff and the remark. It also chooses the shorter or longer heading for the
// customer's name.
QList<QPair<QString, QString>> DepositListColumns(bool takeOutAfterDeposit)
{
    QList<QPair<QString, QString>> c {
        {QStringLiteral("zt"), QStringLiteral("状态")}, {QStringLiteral("crxssj"), QStringLiteral("存入时间")}};
    if (takeOutAfterDeposit)
        c.append({QStringLiteral("qcxssj"), QStringLiteral("取出时间")});
    c.append({{QStringLiteral("jkbh"), QStringLiteral("卡号/编号")},
        {QStringLiteral("khxm"), takeOutAfterDeposit ? QStringLiteral("客户姓名") : QStringLiteral("客户(存酒人)姓名")},
        {QStringLiteral("lxdh"), QStringLiteral("联系电话")}, {QStringLiteral("jlmc"), QStringLiteral("酒类名称")},
        {QStringLiteral("sl"), QStringLiteral("数量")}, {QStringLiteral("dw"), QStringLiteral("单位")},
        {QStringLiteral("jsr"), QStringLiteral("经手人")}, {QStringLiteral("jby"), QStringLiteral("酒吧员")}});
    if (!takeOutAfterDeposit)
        c.append({QStringLiteral("qcxssj"), QStringLiteral("取出时间")});
    c.append({QStringLiteral("bzsm"), QStringLiteral("备注说明")});
    return c;
}

// ---- the deposit's boxes ----

DepositForm::DepositForm(QWidget* parent) : QWidget(parent)
{
    m_cardEdit = makeDepositEdit(this, "Edit1", QStringLiteral("jkbh"));
    m_cardButton = MakeButton(this, "BitBtn1", QStringLiteral(">>>"));
    m_nameEdit = makeDepositEdit(this, "Edit2", QStringLiteral("khxm"));
    m_nameButton = MakeButton(this, "BitBtn3", QStringLiteral(">>>"));
    m_phoneEdit = makeDepositEdit(this, "Edit3", QStringLiteral("lxdh"));
    m_dateField = MakeWineDateField(this, "Edit4", "BitBtn7");
    m_timeEdit = new QTimeEdit(this);
    m_timeEdit->setObjectName(QStringLiteral("dtp1"));
    m_timeEdit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_currentTimeBox = new QCheckBox(QStringLiteral("当前时间"), this);
    m_currentTimeBox->setObjectName(QStringLiteral("cbsj"));
    // The timer is only set up here; it starts when the current-time box is ticked.
    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    m_clockTimer->setInterval(1000);
    m_wineBox = makeCombo(this, "ComboBox1", QStringLiteral("jlmc"));
    // Unlike the text boxes beside it, the quantity gets no length from a column; it travels as
    // text and is checked when the deposit is saved or updated.
    m_quantityEdit = MakeEdit(this, "Edit5");
    m_unitBox = makeCombo(this, "ComboBox3", QStringLiteral("dw"));
    m_handlerBox = makeCombo(this, "ComboBox2", QStringLiteral("jsr"));
    m_barStaffBox = makeCombo(this, "ComboBox4", QStringLiteral("jby"));
    m_remarkEdit = makeDepositEdit(this, "Edit6", QStringLiteral("bzsm"));
    m_numberEdit = MakeEdit(this, "edjh", true);
    // Hidden, yet it is where the form keeps the voucher number: input() and voucher() both read
    // it from here, so it must be filled by clearFor(), setNumber() or fillFrom() first.
    m_numberEdit->hide();
    for (QPushButton* b : {m_cardButton, m_nameButton})
        b->setFixedWidth(44);

    auto* g = new QGridLayout(this);
    auto withButton = [this](QWidget* w, QPushButton* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(w, 1);
        h->addWidget(b);
        return h;
    };
    // Rows 1 and 3 of the grid hold only the hints that belong to the box directly above, the
    // customer name and the wine; a new row of boxes must keep that pairing.
    int r = 0;
    g->addWidget(MakeLabel(this, QStringLiteral("卡号/编号")), r, 0);
    g->addLayout(withButton(m_cardEdit, m_cardButton), r, 1);
    g->addWidget(MakeLabel(this, QStringLiteral("客户姓名")), r, 2);
    g->addLayout(withButton(m_nameEdit, m_nameButton), r, 3);
    g->addWidget(MakeLabel(this, QStringLiteral("联系电话")), r, 4);
    g->addWidget(m_phoneEdit, r, 5);
    g->addWidget(MakeLabel(this, QStringLiteral("(不能为空)")), r, 6);
    ++r;
    g->addWidget(MakeLabel(this, QStringLiteral("(先选择好客户,也可直接输入)")), r, 3);
    ++r;
    g->addWidget(MakeLabel(this, QStringLiteral("存入时间")), r, 0);
    g->addWidget(m_dateField, r, 1);
    auto* time = new QHBoxLayout;
    time->addWidget(m_timeEdit);
    time->addWidget(m_currentTimeBox);
    g->addLayout(time, r, 2, 1, 2);
    g->addWidget(MakeLabel(this, QStringLiteral("酒类名称")), r, 4);
    g->addWidget(m_wineBox, r, 5);
    ++r;
    g->addWidget(MakeLabel(this, QStringLiteral("(可以直接输入)")), r, 5);
    ++r;
    g->addWidget(MakeLabel(this, QStringLiteral("数量")), r, 0);
    g->addWidget(m_quantityEdit, r, 1);
    g->addWidget(MakeLabel(this, QStringLiteral("单位")), r, 2);
    g->addWidget(m_unitBox, r, 3);
    g->addWidget(MakeLabel(this, QStringLiteral("经手人")), r, 4);
    g->addWidget(m_handlerBox, r, 5);
    ++r;
    g->addWidget(MakeLabel(this, QStringLiteral("酒吧员")), r, 0);
    g->addWidget(m_barStaffBox, r, 1);
    g->addWidget(MakeLabel(this, QStringLiteral("备注说明")), r, 2);
    g->addWidget(m_remarkEdit, r, 3, 1, 3);
    g->addWidget(m_numberEdit, r, 6);

    connect(m_cardButton, &QPushButton::clicked, this, [this] { Guarded([this] { pickCardNumber(); }); });
    connect(m_nameButton, &QPushButton::clicked, this, [this] { Guarded([this] { pickCustomer(); }); });
    connect(m_dateField, &DateField::datePicked, m_nameEdit, [this] { m_nameEdit->setFocus(); });
    connect(m_currentTimeBox, &QCheckBox::toggled, this, &DepositForm::currentTimeToggled);
    connect(m_clockTimer, &QTimer::timeout, this, &DepositForm::tick);
    // textChanged also fires when code changes the text, so fillFrom(), clearFor() and
    // pickCustomer() raise phoneChanged just as typing does, once for each actual change.
    connect(m_phoneEdit, &QLineEdit::textChanged, this, &DepositForm::phoneChanged);
}

// Copies the boxes as they stand, without trimming or parsing. Date and quantity stay text, so
// that a bad value can be refused by SaveDeposit or UpdateDeposit and shown at its box.
DepositInput DepositForm::input() const
{
    DepositInput in;
    in.voucherNo = m_numberEdit->text();
    in.cardNo = m_cardEdit->text();
    in.customerName = m_nameEdit->text();
    in.phone = m_phoneEdit->text();
    in.dateText = m_dateField->text();
    in.timeText = dates::timeText(m_timeEdit->time());
    in.wineName = m_wineBox->currentText();
    in.quantityText = m_quantityEdit->text();
    in.unit = m_unitBox->currentText();
    in.handler = m_handlerBox->currentText();
    in.barStaff = m_barStaffBox->currentText();
    in.remark = m_remarkEdit->text();
    return in;
}

// Rereads the four lists from the database and, through refill(), empties their boxes. clearFor()
// leaves these boxes alone, so a full reset needs both calls.
void DepositForm::fillLists()
{
    refill(m_wineBox, QStringLiteral("select distinct xmmc  from sfxmb  where dl= :dl order by xmmc collate gbk"),
        {{QStringLiteral("dl"), QStringLiteral("吧台")}});
    refill(m_unitBox, QStringLiteral("select dwmc from dwb order by dwmc collate gbk"));
    refill(m_handlerBox, QStringLiteral("select ygxm from fwydjb order by ygxm collate gbk"));
    refill(m_barStaffBox, QStringLiteral("select ygxm from fwydjb order by ygxm collate gbk"));
}

// Maps the field named in the refusal to its box. Only these five fields have an entry; a new
// field that can be refused needs one as well. The date field passes its inner edit.
void DepositForm::showRefusal(const WineRefused& refusal)
{
    ShowRefusal(refusal,
        {{deposit_field::card, m_cardEdit}, {deposit_field::date, m_dateField->edit()},
            {deposit_field::name, m_nameEdit}, {deposit_field::phone, m_phoneEdit},
            {deposit_field::quantity, m_quantityEdit}});
}

void DepositForm::pickCustomer()
{
    const auto customer = PickWineCustomer(this, m_nameEdit->text());
    if (!customer)
        return;
    m_nameEdit->setText(customer->customerName);
    m_phoneEdit->setText(customer->phone);
    // Setting the phone raises phoneChanged only if the text differs, so this signal makes sure
    // the list follows a pick of the same phone too. It is also the signal the edit dialog passes
    // on.
    Q_EMIT customerPicked(customer->phone);
}

void DepositForm::pickCardNumber()
{
    const auto number = PickWineCardNumber(this, m_cardEdit->text());
    if (!number)
        return;
    m_cardEdit->setText(*number);
    m_nameEdit->setFocus();
}

// The first update comes one second after ticking, when the timer first fires. While the box stays
// ticked, a time typed by hand is overwritten at the next tick.
void DepositForm::currentTimeToggled(bool on)
{
    if (on)
        m_clockTimer->start();
    else
        m_clockTimer->stop();
}

void DepositForm::tick()
{
    if (m_currentTimeBox->isChecked())
        m_timeEdit->setTime(wholeSecondsNow());
}

// ---- edit dialog ----

void DepositForm::fillFrom(const QVariantMap& row)
{
    auto s = [&row](const char* c) { return row.value(QLatin1String(c)).toString(); };
    // Must come before the stored time is filled in: a ticked box would let tick() replace the
    // deposit's own time with the present one.
    m_currentTimeBox->setChecked(false);
    m_numberEdit->setText(s("djh"));
    m_cardEdit->setText(s("jkbh"));
    const QDateTime depositedAt = dates::dateTimeFrom(row.value(QStringLiteral("crdrq")));
    // A stored value at midnight counts as a plain date and is shown without a time; with any
    // other time of day the full date and time are shown, such as 2024-05-01 18:30:00.
    m_dateField->setText(depositedAt.time() == QTime(0, 0)
            ? dates::toDb(depositedAt.date())
            : depositedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    m_timeEdit->setTime(QTime::fromString(s("crsj"), QStringLiteral("HH:mm:ss")));
    m_nameEdit->setText(s("khxm"));
    m_phoneEdit->setText(s("lxdh"));
    // In an editable combo box this sets the text even when no list item matches, so a wine, unit
    // or name that has left the lists still shows and is kept on saving.
    m_wineBox->setCurrentText(s("jlmc"));
    const QVariant quantity = row.value(QStringLiteral("sl"));
    // A null quantity leaves the box empty, so it can be told apart from a stored 0.
    m_quantityEdit->setText(quantity.isNull() ? QString() : FormatNumber(quantity.toDouble()));
    m_unitBox->setCurrentText(s("dw"));
    m_handlerBox->setCurrentText(s("jsr"));
    m_barStaffBox->setCurrentText(s("jby"));
    m_remarkEdit->setText(s("bzsm"));
}

// Prepares the boxes for a new deposit under the given number, with today's date and the present
// time. Clearing a filled phone box raises phoneChanged, so the window's list is reopened while
// this runs.
void DepositForm::clearFor(const QString& number)
{
    m_cardEdit->clear();
    m_numberEdit->setText(number);
    m_dateField->setDate(Clock::today());
    m_timeEdit->setTime(wholeSecondsNow());
    m_nameEdit->clear();
    m_phoneEdit->clear();
    m_quantityEdit->clear();
    m_remarkEdit->clear();
}

void DepositForm::setNumber(const QString& number)
{
    m_numberEdit->setText(number);
}

// Built from the boxes and not from a stored row, so a voucher can be printed before the deposit
// is saved. The venue is left for print() to add.
DepositVoucher DepositForm::voucher() const
{
    DepositVoucher v;
    v.card = m_cardEdit->text();
    v.number = m_numberEdit->text();
    v.customer = m_nameEdit->text();
    // The hour is printed without a leading zero: 09:05:00 in the time edit becomes 9:05:00 after
    // the date text.
    v.dateTime = m_dateField->text() + QLatin1Char(' ') + m_timeEdit->time().toString(QStringLiteral("H:mm:ss"));
    v.wine = m_wineBox->currentText();
    v.handler = m_handlerBox->currentText();
    v.quantity = m_quantityEdit->text();
    v.barStaff = m_barStaffBox->currentText();
    return v;
}

void DepositForm::stopClock()
{
    m_clockTimer->stop();
}

DepositEditDialog::DepositEditDialog(qint64 iid, QWidget* parent) : QDialog(parent), m_iid(iid)
{
    setObjectName(QStringLiteral("TFormxgcqxx"));
    setWindowTitle(QStringLiteral("修改存酒记录"));
    setMinimumWidth(820);
    m_form = new DepositForm(this);
    m_okButton = MakeButton(this, "BitBtn2", QStringLiteral("确定"));
    m_backButton = MakeButton(this, "BitBtn5", QStringLiteral("返回"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_backButton);
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_form);
    v->addLayout(buttons);
    connect(m_okButton, &QPushButton::clicked, this, [this] { Guarded([this] { confirm(); }); });
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_form, &DepositForm::customerPicked, this, &DepositEditDialog::customerPicked);
}

void DepositEditDialog::fillFrom(const QVariantMap& row)
{
    m_form->fillFrom(row);
}

// A refusal keeps the dialog open with the input intact. Other exceptions pass through to the
// Guarded call on the button, and accept() is reached only after the update has gone through.
void DepositEditDialog::confirm()
{
    try {
        UpdateDeposit(m_iid, m_form->input());
    } catch (const WineRefused& r) {
        m_form->showRefusal(r);
        return;
    }
    accept();
}

// QDialog sends accept(), reject() and closing the window through done(), so this one override
// stops the clock on each way out.
void DepositEditDialog::done(int r)
{
    m_form->stopClock();
    QDialog::done(r);
}

// ---- the deposit window ----

DepositEntryWindow::DepositEntryWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormjcrgl"));
    setWindowTitle(QStringLiteral("酒存入管理"));
    m_form = new DepositForm(this);
    m_resetButton = MakeButton(this, "ini", QStringLiteral("重填"));
    m_printButton = MakeButton(this, "BitBtn4", QStringLiteral("打印"));
    m_saveButton = MakeButton(this, "BitBtn2", QStringLiteral("保存"));
    m_backButton = MakeButton(this, "BitBtn5", QStringLiteral("返回"));
    m_editButton = MakeButton(this, "BitBtn6", QStringLiteral("修改"));
    m_queryButton = MakeButton(this, "BitBtn8", QStringLiteral("查询"));
    m_deleteButton = MakeButton(this, "BitBtn9", QStringLiteral("删除一行"));
    m_exportButton = MakeButton(this, "BitBtn10", QStringLiteral("导出Excel"));
    m_deposits = new WineRowsModel(DepositListColumns(false), this);
    m_grid = MakeWineGrid(this, m_deposits);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_resetButton, m_printButton, m_saveButton, m_backButton, m_editButton, m_queryButton,
             m_deleteButton, m_exportButton})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_form);
    v->addWidget(MakeLabel(this, QStringLiteral("提示：打印之后，请点保存！")));
    v->addLayout(buttons);
    v->addWidget(MakeLabel(this, QStringLiteral("客人存取酒记录明细")));
    v->addWidget(m_grid, 1);

    connect(m_resetButton, &QPushButton::clicked, this, [this] { Guarded([this] { reset(); }); });
    connect(m_printButton, &QPushButton::clicked, this, [this] { Guarded([this] { print(); }); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(m_backButton, &QPushButton::clicked, this, &DepositEntryWindow::back);
    connect(m_editButton, &QPushButton::clicked, this, [this] { Guarded([this] { edit(); }); });
    connect(m_queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { Guarded([this] { deleteDeposit(); }); });
    connect(m_exportButton, &QPushButton::clicked, this, [this] { Guarded([this] { exportList(); }); });
    connect(m_form, &DepositForm::phoneChanged, this,
        [this](const QString& phone) { Guarded([this, phone] { listPhone(phone); }); });
    connect(m_form, &DepositForm::customerPicked, this,
        [this](const QString& phone) { Guarded([this, phone] { listPhone(phone); }); });
    // Ties the grid to the voucher number djh as row key, the same column edit() searches with
    // CurRowKey.
    RememberClickedKey(m_grid, m_deposits, QStringLiteral("djh"));
}

void DepositEntryWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Prepared when first shown; a restore from minimised keeps what was typed.
    if (m_prepared)
        return;
    // Set before the reset, so a reset that fails is not run again at the next show.
    m_prepared = true;
    move(ChildFormLeft, ChildFormTop);
    // The phone is a global that can outlive a window; without this a new window would open with
    // the deposits of the customer saved last in an earlier one.
    LastDepositPhone.clear();
    Guarded([this] { reset(); });
}

void DepositEntryWindow::closeEvent(QCloseEvent* e)
{
    m_form->stopClock();
    QWidget::closeEvent(e);
}

void DepositEntryWindow::openList(const QString& sql, const QVariantMap& params)
{
    m_deposits->open(sql, params);
}

// Lists the deposits whose phone equals the text exactly, so a partly typed number matches only
// rows stored that way. It runs on each change of the phone box and selects the last row, the
// highest djh in sort order.
void DepositEntryWindow::listPhone(const QString& phone)
{
    openList(QStringLiteral("select * from x_cqjb where lxdh= :lxdh order by djh"), {{QStringLiteral("lxdh"), phone}});
    SelectLastRow(m_grid);
}

void DepositEntryWindow::reset()
{
    m_form->fillLists();
    m_form->clearFor(NextDepositNumber());
    // Has to follow clearFor(): emptying the phone box has just listed an empty phone through
    // listPhone(), and this puts back the customer of the last save.
    openList(QStringLiteral("select * from x_cqjb where lxdh= :lxdh order by djh"),
        {{QStringLiteral("lxdh"), LastDepositPhone}});
    SelectRow(m_grid, 0);
}

// Ends in one of three ways: refused, with the box shown; number already used, with nothing
// stored; or saved, with the form reset for the next deposit and the list showing this customer.
void DepositEntryWindow::save()
{
    const DepositInput in = m_form->input();
    DepositSaveResult r;
    try {
        r = SaveDeposit(in);
    } catch (const WineRefused& refusal) {
        m_form->showRefusal(refusal);
        return;
    }
    if (!r.saved) {
        // Only the number changes and the other boxes keep their input, so the user can print the
        // voucher again with the new number and then save.
        m_form->setNumber(r.nextNumber);
        InfoBox(QStringLiteral("存酒单号%1已经被使用，没有保存。新的单号是%2，请重新打印存酒凭证后再保存！")
                    .arg(in.voucherNo, r.nextNumber));
        return;
    }
    // Must be set before reset(), which clears the phone box and lists the deposits of this phone.
    LastDepositPhone = in.phone;
    reset();
    InfoBox(QStringLiteral("保存成功！"));
}

void DepositEntryWindow::print()
{
    DepositVoucher v = m_form->voucher();
    v.venue = VoucherVenue();
    PreviewDepositVoucher(v);
}

// The name is matched as a prefix, so 王 becomes 王%, while phone and card number must match exactly
// and are added only when given. The values are bound as parameters and the order clause goes on
// last, after the optional conditions.
void DepositEntryWindow::query()
{
    DepositQueryDialog conditions(this);
    if (RunModal(&conditions) != QDialog::Accepted)
        return;
    QString sql = QStringLiteral("select * from x_cqjb where  khxm like :khxm");
    QVariantMap params {{QStringLiteral("khxm"), conditions.name() + QLatin1Char('%')}};
    if (!conditions.phone().isEmpty()) {
        sql += QStringLiteral(" and lxdh= :lxdh ");
        params.insert(QStringLiteral("lxdh"), conditions.phone());
    }
    if (!conditions.cardNo().isEmpty()) {
        sql += QStringLiteral(" and jkbh= :jkbh ");
        params.insert(QStringLiteral("jkbh"), conditions.cardNo());
    }
    openList(sql + QStringLiteral(" order by  djh"), params);
    SelectRow(m_grid, 0);
    if (m_deposits->rowCount() == 0)
        InfoBox(QStringLiteral("没有查询到您需要的记录！"));
}

// Gives the selected row's index, or -1 when there is nothing to act on: silently if no list has
// been opened, with a message if a list is open but no row is selected.
int DepositEntryWindow::rowToChange() const
{
    if (!m_deposits->isOpen())
        return -1;
    const int row = SelectedRowIndex(m_grid);
    if (row < 0)
        InfoBox(QStringLiteral("请先查询出你要修改的记录！"));
    return row;
}

void DepositEntryWindow::edit()
{
    const int row = rowToChange();
    if (row < 0)
        return;
    QVariantMap values;
    const QStringList columns {QStringLiteral("iid"), QStringLiteral("djh"), QStringLiteral("jkbh"),
        QStringLiteral("crdrq"), QStringLiteral("crsj"), QStringLiteral("khxm"), QStringLiteral("lxdh"),
        QStringLiteral("jlmc"), QStringLiteral("sl"), QStringLiteral("dw"), QStringLiteral("jsr"),
        QStringLiteral("jby"), QStringLiteral("bzsm")};
    // The row is copied before the dialog runs, because picking a customer there reopens this list
    // and the row index would then point to another deposit. The dialog keeps the iid for the
    // update.
    for (const QString& c : columns)
        values.insert(c, m_deposits->value(row, c));
    DepositEditDialog dialog(values.value(QStringLiteral("iid")).toLongLong(), this);
    dialog.fillFrom(values);
    // The customer search inside the dialog lists the picked phone's deposits here.
    connect(&dialog, &DepositEditDialog::customerPicked, this, [this](const QString& phone) { listPhone(phone); });
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    m_deposits->reload();
    // The reload can move rows, so the row is searched by its voucher number instead of its old
    // index.
    SelectRow(m_grid, m_deposits->rowStartingWith(QStringLiteral("djh"), CurRowKey));
}

void DepositEntryWindow::deleteDeposit()
{
    const int row = rowToChange();
    // The test of the row comes first, so the question is asked only when there is a row to
    // delete.
    if (row < 0 || !AskYesNo(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    // The row is addressed by its iid; the reload afterwards takes it off the list, and the
    // selection goes back to the first row.
    DeleteDeposit(m_deposits->value(row, QStringLiteral("iid")).toLongLong());
    m_deposits->reload();
    SelectRow(m_grid, 0);
}

void DepositEntryWindow::exportList()
{
    ExportWineList(m_grid, m_deposits);
}

void DepositEntryWindow::back()
{
    CloseWineWindow(this);
}
