// "办理新卡": issuing cards, the single-card query, saving changes and reprinting the card voucher.
#include "members/card_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "core/staff_names.h"
#include "members/card_help.h"
#include "members/card_records.h"
#include "members/card_vouchers.h"
#include "members/card_widgets.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/help_guide.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/password_dialogs.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Runs the window in which cards are issued, looked up and changed and their vouchers reprinted.
// issueCard and saveCard take the fields once through form(), have them checked, ask for a
// password where the plan needs one, and hand the same form to IssueCard or SaveCard, whose own
// result decides what is reported and printed. Because the form is taken before the dialogs open,
// check and write see the same values. m_storedKind, changed through setKind, says whether the
// money fields are shown and where Enter leads from the phone field.
QPointer<CardWindow> cardWindow;

CardWindow::CardWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormblxk"));
    setWindowTitle(QStringLiteral("办理新卡"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_typeBox = new QComboBox(this);
    m_typeBox->setObjectName(QStringLiteral("ComboBox1"));
    m_cardNoEdit = MakeEdit(this, "Edit1");
    m_cardNoEdit->setMaxLength(kCardNumberLength);
    m_holderEdit = MakeEdit(this, "Edit2");
    m_phoneEdit = MakeEdit(this, "Edit5");
    m_cashEdit = MakeEdit(this, "Edit7");
    m_spendableEdit = MakeEdit(this, "Edit8");
    m_dateEdit = MakeEdit(this, "Edit6");
    m_staffBox = new QComboBox(this);
    m_staffBox->setObjectName(QStringLiteral("edit12"));
    m_staffBox->setEditable(true);
    m_commissionEdit = MakeEdit(this, "Edit13");
    m_birthdayEdit = MakeEdit(this, "Edit10");
    m_remarkEdit = MakeEdit(this, "Edit11");
    for (QLineEdit* e : {m_cashEdit, m_spendableEdit, m_commissionEdit})
        NumericKeyFilter::install(e);
    // A field is limited to its column's size only when ColumnSize gives a positive one; otherwise
    // the edit keeps its own limit.
    for (auto [edit, column] : {std::pair {m_holderEdit, "khmc"}, {m_phoneEdit, "tell"}, {m_remarkEdit, "bzsm"}})
        if (int size = dataModule().ColumnSize(QStringLiteral("fkb"), QString::fromLatin1(column)); size > 0)
            edit->setMaxLength(size);
    m_printCheck = new QCheckBox(QStringLiteral("办卡同时打印凭证"), this);
    m_printCheck->setObjectName(QStringLiteral("CheckBox1"));
    m_issueButton = MakeButton(this, "spSkinButton5", QStringLiteral("发新卡"));
    m_queryButton = MakeButton(this, "spSkinButton1", QStringLiteral("单个会员查询"));
    m_saveButton = MakeButton(this, "spSkinButton2", QStringLiteral("修改保存"));
    m_closeButton = MakeButton(this, "spSkinButton3", QStringLiteral("返回"));
    m_helpButton = MakeButton(this, "BitBtn9", QStringLiteral("帮助&H"));
    m_reprintAction = AddReprintAction(this);

    auto* g = new QGridLayout;
    int row = 0;
    // Puts caption and field on one grid row and moves to the next. The label pointer, when given,
    // keeps the caption so that setKind can hide it with its field.
    auto put = [&](const QString& caption, QWidget* w, QLabel** label = nullptr) {
        QLabel* l = MakeLabel(this, caption);
        if (label)
            *label = l;
        g->addWidget(l, row, 0);
        g->addWidget(w, row++, 1);
    };
    put(QStringLiteral("会员类型"), m_typeBox);
    put(QStringLiteral("客户卡号"), m_cardNoEdit);
    put(QStringLiteral("客户名称"), m_holderEdit);
    put(QStringLiteral("电    话"), m_phoneEdit);
    put(QStringLiteral("收    现"), m_cashEdit, &m_cashLabel);
    put(QStringLiteral("可消费金额"), m_spendableEdit, &m_spendableLabel);
    put(QStringLiteral("办卡日期"), m_dateEdit);
    put(QStringLiteral("员工姓名"), m_staffBox);
    put(QStringLiteral("员工提成所得(元)"), m_commissionEdit);
    put(QStringLiteral("生日(格式如:12-20)"), m_birthdayEdit);
    put(QStringLiteral("备注"), m_remarkEdit);
    g->addWidget(m_printCheck, row++, 1);
    LayOutCardWindow(this, g, {m_issueButton, m_queryButton, m_saveButton, m_closeButton, m_helpButton});

    // Qt sends activated for the user's choice alone, so the setCurrentIndex calls in showEvent
    // and queryCard do not run typeChosen; those methods set the kind themselves.
    connect(m_typeBox, &QComboBox::activated, this, [this] { Guarded([this] { typeChosen(); }); });
    connect(m_issueButton, &QPushButton::clicked, this, [this] { Guarded([this] { issueCard(); }); });
    connect(m_queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { queryCard(); }); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { Guarded([this] { saveCard(); }); });
    connect(m_reprintAction, &QAction::triggered, this, [this] { Guarded([this] { reprintVoucher(); }); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    connect(m_helpButton, &QPushButton::clicked, this, [] { OpenHelpGuide(card_help::kIssue); });
    connect(m_birthdayEdit, &QLineEdit::editingFinished, this, &CardWindow::checkBirthday);

    // Enter walks the fields in the order of the form.
    // A field reached by Enter has its text selected, so typing replaces it.
    auto next = [this](QLineEdit* from, QWidget* to) {
        connect(from, &QLineEdit::returnPressed, to, [to] {
            to->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(to))
                edit->selectAll();
        });
    };
    next(m_cardNoEdit, m_holderEdit);
    next(m_holderEdit, m_phoneEdit);
    // m_storedKind is read at the key press, not when connecting: without stored value the money
    // fields are hidden, and Enter goes to the birthday.
    connect(m_phoneEdit, &QLineEdit::returnPressed, this,
        [this] { (m_storedKind ? static_cast<QWidget*>(m_cashEdit) : m_birthdayEdit)->setFocus(); });
    connect(m_cashEdit, &QLineEdit::returnPressed, this, [this] {
        if (m_cashEdit->text().isEmpty())
            return;
        m_spendableEdit->setText(m_cashEdit->text());
        m_spendableEdit->setFocus();
        m_spendableEdit->selectAll(); // a different amount to spend is typed over the copy
    });
    next(m_spendableEdit, m_staffBox);
    next(m_staffBox->lineEdit(), m_commissionEdit);
    next(m_commissionEdit, m_birthdayEdit);
    next(m_birthdayEdit, m_remarkEdit);
    next(m_remarkEdit, m_issueButton);
    m_typeBox->installEventFilter(this);
}

bool CardWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_typeBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter moves on to the card number only while the list is closed; when it is open, the
        // key has to pick the entry. Qt reports the main Return and the keypad's Enter as
        // different keys.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_typeBox->view()->isVisible()) {
            m_cardNoEdit->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CardWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    move(ChildFormLeft, ChildFormTop);
    Guarded([this] {
        m_typeBox->clear();
        Query q(QStringLiteral("select * from fyklxb order by iid"));
        q.exec();
        while (q.next())
            m_typeBox->addItem(q.str(QStringLiteral("klx")));
        // Adding to an empty combo box selects its first item, so the selection is taken back and
        // the type has to be chosen by hand.
        m_typeBox->setCurrentIndex(-1);
        m_staffBox->clear();
        m_staffBox->addItems(StaffNames());
        m_staffBox->setEditText(QString());
        setKind(true);
        clearCardFields();
        m_dateEdit->setText(CardDateText(Clock::now()));
        m_commissionEdit->clear();
        m_typeBox->setFocus();
    });
}

// Copies the texts as they stand, untrimmed and unconverted; checking them is left to the
// functions that receive the form.
CardForm CardWindow::form() const
{
    CardForm f;
    f.type = m_typeBox->currentText();
    f.cardNo = m_cardNoEdit->text();
    f.holder = m_holderEdit->text();
    f.phone = m_phoneEdit->text();
    f.cash = m_cashEdit->text();
    f.spendable = m_spendableEdit->text();
    f.date = m_dateEdit->text();
    f.staffName = m_staffBox->currentText();
    f.commission = m_commissionEdit->text();
    f.birthday = m_birthdayEdit->text();
    f.remark = m_remarkEdit->text();
    return f;
}

// Hides the captions together with their fields. The contents stay, so form() still reads the
// hidden fields.
void CardWindow::setKind(bool stored)
{
    m_storedKind = stored;
    for (QWidget* w : std::initializer_list<QWidget*> {m_cashLabel, m_cashEdit, m_spendableLabel, m_spendableEdit})
        w->setVisible(stored);
}

// Leaves type, date, staff and commission alone; issueCard and saveCard clear the last two
// themselves, while type and date stay for the next card.
void CardWindow::clearCardFields()
{
    for (QLineEdit* e :
        {m_cardNoEdit, m_holderEdit, m_phoneEdit, m_cashEdit, m_spendableEdit, m_birthdayEdit, m_remarkEdit})
        e->clear();
}

// Tests the length alone: 12-20 has 5 characters and passes, 1-5 has 3 and is sent back, and an
// empty field is allowed.
void CardWindow::checkBirthday()
{
    const QString b = m_birthdayEdit->text();
    if (!b.isEmpty() && b.size() != 5) {
        InfoBox(QStringLiteral("生日输入格式不对,应输入像如下格式(12-11)长度为5位"));
        m_birthdayEdit->setFocus();
    }
}

void CardWindow::typeChosen()
{
    const bool stored = CardTypeIsStoredValue(m_typeBox->currentText());
    setKind(stored);
    // Without stored value both amounts become 0 and are locked, so the form still carries a
    // number; with it they start empty for typing.
    for (QLineEdit* e : {m_cashEdit, m_spendableEdit}) {
        e->setText(stored ? QString() : QStringLiteral("0"));
        e->setEnabled(stored);
    }
}

void CardWindow::issueCard()
{
    // Written into the field before form() reads it, so that an empty commission counts as 0.
    if (m_commissionEdit->text().isEmpty())
        m_commissionEdit->setText(QStringLiteral("0"));
    const CardForm f = form();
    const CardPlan plan = CheckCardIssue(f);
    setKind(plan.storedValue);
    if (!plan.refusal.isEmpty()) {
        InfoBox(plan.refusal);
        // Recognised by its exact text, full-width exclamation mark included, so rewording the
        // message in the check means rewording it here too.
        if (plan.refusal == QStringLiteral("卡号不能重复！")) {
            m_staffBox->setEditText(QString());
            m_commissionEdit->clear();
        }
        m_cardNoEdit->setFocus();
        return;
    }
    QString password;
    if (plan.needsPassword) {
        NewPasswordDialog d(this);
        // The dialog's result code is not used: an empty password ends the issue, with a message
        // for stored-value cards and silently for others.
        RunModal(&d);
        if (d.password().isEmpty()) {
            if (plan.storedValue)
                InfoBox(QStringLiteral("密码不能为空！"));
            return;
        }
        password = d.password();
    }
    QString voucherNo;
    // IssueCard can still refuse after the check above has passed. With silent set, the window
    // adds no message of its own.
    const CardPlan done = IssueCard(f, password, &voucherNo);
    if (!done.refusal.isEmpty()) {
        if (!done.silent)
            InfoBox(done.refusal);
        return;
    }
    // Comes after the issue and prints from its result rather than from the fields; the date is
    // today's, not the one in the form.
    if (m_printCheck->isChecked())
        MakeCardVoucher({done.cardNo, done.holder, Clock::today().toString(QStringLiteral("yy-MM-dd")), CurOperatorName,
                            done.cash, done.spendable})
            ->print();
    // An empty amount to spend stands for the cash amount: cash 100 with nothing in the other
    // field is reported as 100.
    const QString spendText = f.spendable.isEmpty() ? f.cash : f.spendable;
    InfoBox(done.storedValue ? QStringLiteral("您的卡存金额为:") + spendText + QStringLiteral("\n\r\n\r     发卡成功!")
                             : QStringLiteral("发卡成功!"));
    clearCardFields();
    m_staffBox->setEditText(QString());
    m_commissionEdit->clear();
    m_typeBox->setFocus();
}

void CardWindow::queryCard()
{
    const CardLookup l = LookUpCard(m_cardNoEdit->text());
    if (!l.refusal.isEmpty()) {
        // Matched by its beginning, so the rest of the message is free to vary.
        if (l.refusal.startsWith(QStringLiteral("没有找到您需要查询")))
            m_holderEdit->setFocus();
        InfoBox(l.refusal);
        return;
    }
    const CardForm& f = l.form;
    // findText gives -1 for a type that is not in the list, which leaves the box without a
    // selection.
    m_typeBox->setCurrentIndex(m_typeBox->findText(f.type));
    setKind(l.storedValue);
    m_cardNoEdit->setText(f.cardNo);
    m_holderEdit->setText(f.holder);
    m_phoneEdit->setText(f.phone);
    m_cashEdit->setText(f.cash);
    m_spendableEdit->setText(f.spendable);
    m_birthdayEdit->setText(f.birthday);
    m_staffBox->setEditText(f.staffName);
    m_commissionEdit->setText(f.commission);
    m_remarkEdit->setText(f.remark);
    // A card without a date keeps the one already in the field.
    if (!f.date.isEmpty())
        m_dateEdit->setText(f.date);
}

void CardWindow::saveCard()
{
    const CardForm f = form();
    const CardPlan plan = CheckCardSave(f);
    if (!plan.refusal.isEmpty()) {
        InfoBox(plan.refusal);
        return;
    }
    QString oldPassword, newPassword;
    if (plan.needsPassword) {
        ChangePasswordDialog d(this);
        RunModal(&d);
        // Both the old and the new password are required, and the dialog's result code plays no
        // part in the test.
        if (d.oldPassword().isEmpty() || d.password().isEmpty()) {
            InfoBox(QStringLiteral("密码不能为空！"));
            return;
        }
        oldPassword = d.oldPassword();
        newPassword = d.password();
    }
    const CardPlan done = SaveCard(f, oldPassword, newPassword);
    if (!done.refusal.isEmpty()) {
        InfoBox(done.refusal);
        return;
    }
    // The voucher carries the date from the form, where a new issue prints today's.
    if (m_printCheck->isChecked())
        MakeCardVoucher({done.cardNo, done.holder, f.date, CurOperatorName, done.cash, done.spendable})->print();
    InfoBox(QStringLiteral("修改成功"));
    clearCardFields();
    m_staffBox->setEditText(QString());
    m_commissionEdit->clear();
    m_cardNoEdit->setFocus();
}

void CardWindow::reprintVoucher()
{
    const QString typed = AskNumber(this, QStringLiteral("系统提示"), QStringLiteral("请输入卡号"));
    if (typed.isEmpty())
        return;
    Query q(QStringLiteral("select * from fkb where khkh=:khkh"));
    q.bind(QStringLiteral("khkh"), CardNumber(typed)).exec();
    if (!q.first())
        return;
    // Everything but the operator comes from the stored row, with cvalue as the cash and ye as the
    // balance; the operator is the current one. It opens as a preview, unlike the direct print
    // after issuing or saving.
    MakeCardVoucher(
        {q.str(QStringLiteral("khkh")), q.str(QStringLiteral("khmc")), dates::toDb(q.dateTime(QStringLiteral("bkrq"))),
            CurOperatorName, q.money(QStringLiteral("cvalue")), q.money(QStringLiteral("ye"))})
        ->preview(this);
}
