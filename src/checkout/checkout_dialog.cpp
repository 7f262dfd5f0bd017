// "消费结帐": payment method, rates, discount amount and change of the rooms being settled.
#include "checkout/checkout_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "checkout/checkout_rates.h"
#include "checkout/receipts.h"
#include "core/globals.h"
#include "core/routines.h"
#include "platform/widgets/prompts.h"

namespace {

const QString kLtsPrefix = QStringLiteral("打折后金额:");

QLineEdit* makeEdit(QWidget* parent, const char* name, bool readOnly = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Empty text counts as 0; nullopt when the text is no amount.
std::optional<Money> amountOf(const QLineEdit* e)
{
    const QString t = e->text().trimmed();
    if (t.isEmpty())
        return Money();
    return Money::parse(t);
}

QString notAnAmount(const QString& field)
{
    return QStringLiteral("“%1”输入的不是有效的金额！").arg(field);
}

} // namespace

// ---- password prompt ----

DiscountPasswordDialog::DiscountPasswordDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForminputbox"));
    setWindowTitle(QStringLiteral("请输入密码"));
    Label1 = makeLabel(this, QStringLiteral("请输入密码"), "Label1");
    Edit1 = makeEdit(this, "Edit1");
    Edit1->setEchoMode(QLineEdit::Password);
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("返回"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(Edit1);
    auto* row = new QHBoxLayout;
    row->addWidget(BitBtn1);
    row->addWidget(BitBtn2);
    lay->addLayout(row);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { BitBtn1->setFocus(); });
    connect(BitBtn1, &QPushButton::clicked, this, &DiscountPasswordDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &DiscountPasswordDialog::BitBtn2Click);
}

void DiscountPasswordDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void DiscountPasswordDialog::FormShow()
{
    InputBoxText.clear();
    Edit1->clear();
    Edit1->setFocus();
}

void DiscountPasswordDialog::BitBtn1Click()
{
    if (Edit1->text().isEmpty()) {
        InfoBox(QStringLiteral("密码不能为空！"));
        Edit1->setFocus();
        return;
    }
    InputBoxText = Edit1->text();
    accept();
}

void DiscountPasswordDialog::BitBtn2Click()
{
    InputBoxText.clear();
    reject();
}

// ---- checkout dialog ----

CheckoutDialog::CheckoutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormqrjz"));
    setWindowTitle(QStringLiteral("消费结帐"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(CheckoutMethodCaptions());

    Edit4 = makeEdit(this, "Edit4");
    Edit4->hide();
    Edit6 = makeEdit(this, "Edit6");
    Edit6->hide();

    basic = new QWidget(this);
    basic->setObjectName(QStringLiteral("basic"));
    Label5 = makeLabel(basic, QStringLiteral("金额合计"), "Label5");
    Edit5 = makeEdit(basic, "Edit5", true);
    Label6 = makeLabel(basic, QStringLiteral("优惠金额"), "Label6");
    Edit7 = makeEdit(basic, "Edit7");
    Label1 = makeLabel(basic, QStringLiteral("收到"), "Label1");
    Edit1 = makeEdit(basic, "Edit1");
    Label2 = makeLabel(basic, QStringLiteral("应找"), "Label2");
    Edit2 = makeEdit(basic, "Edit2", true);
    auto* bl = new QGridLayout(basic);
    bl->addWidget(Label5, 0, 0);
    bl->addWidget(Edit5, 0, 1);
    bl->addWidget(Label6, 1, 0);
    bl->addWidget(Edit7, 1, 1);
    bl->addWidget(Label1, 2, 0);
    bl->addWidget(Edit1, 2, 1);
    bl->addWidget(Label2, 3, 0);
    bl->addWidget(Edit2, 3, 1);

    pqd = new QWidget(this);
    pqd->setObjectName(QStringLiteral("pqd"));
    ComboBox2 = new QComboBox(pqd);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    Edit13 = makeEdit(pqd, "Edit13", true);
    auto* pl = new QGridLayout(pqd);
    pl->addWidget(makeLabel(pqd, QStringLiteral("签单单位")), 0, 0);
    pl->addWidget(ComboBox2, 0, 1);
    pl->addWidget(makeLabel(pqd, QStringLiteral("折扣后总金额")), 1, 0);
    pl->addWidget(Edit13, 1, 1);

    fy = new QWidget(this);
    fy->setObjectName(QStringLiteral("fy"));
    Edit8 = makeEdit(fy, "Edit8");
    Edit9 = makeEdit(fy, "Edit9");
    Edit9->setEchoMode(QLineEdit::Password);
    Edit10 = makeEdit(fy, "Edit10", true);
    Label11 = makeLabel(fy, QStringLiteral("收到"), "Label11");
    Edit11 = makeEdit(fy, "Edit11");
    Edit12 = makeEdit(fy, "Edit12", true);
    Label14 = makeLabel(fy, QStringLiteral("应找"), "Label14");
    edit14 = makeEdit(fy, "edit14", true);
    auto* fl = new QGridLayout(fy);
    fl->addWidget(makeLabel(fy, QStringLiteral("会员卡号")), 0, 0);
    fl->addWidget(Edit8, 0, 1);
    fl->addWidget(makeLabel(fy, QStringLiteral("会员密码")), 1, 0);
    fl->addWidget(Edit9, 1, 1);
    fl->addWidget(Edit10, 2, 1);
    fl->addWidget(Label11, 3, 0);
    fl->addWidget(Edit11, 3, 1);
    fl->addWidget(makeLabel(fy, QStringLiteral("折扣后总金额")), 4, 0);
    fl->addWidget(Edit12, 4, 1);
    fl->addWidget(Label14, 5, 0);
    fl->addWidget(edit14, 5, 1);

    Edit16 = makeEdit(this, "Edit16");
    cb1 = new QCheckBox(QStringLiteral("客户要发票开"), this);
    cb1->setObjectName(QStringLiteral("cb1"));
    Edit3 = makeEdit(this, "Edit3");
    Label4 = makeLabel(this, QStringLiteral("元"), "Label4");
    cb2 = new QCheckBox(QStringLiteral("手动折扣"), this);
    cb2->setObjectName(QStringLiteral("cb2"));
    Edit15 = makeEdit(this, "Edit15");
    Edit15->setText(QStringLiteral("0"));
    Label13 = makeLabel(this, QStringLiteral("(折扣如7.5等，10为不打折)"), "Label13");
    LTS = makeLabel(this, QString(), "LTS");
    spSkinButton5 = new QPushButton(QStringLiteral("确定"), this);
    spSkinButton5->setObjectName(QStringLiteral("spSkinButton5"));
    spSkinButton5->setAutoDefault(false);
    spSkinButton1 = new QPushButton(QStringLiteral("返回"), this);
    spSkinButton1->setObjectName(QStringLiteral("spSkinButton1"));
    spSkinButton1->setAutoDefault(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    Timer1->setSingleShot(true);

    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(makeLabel(this, QStringLiteral("结帐方式")));
    top->addWidget(ComboBox1, 1);
    lay->addLayout(top);
    // The panels lie over the area of the total, discount and change.
    auto* area = new QGridLayout;
    area->addWidget(basic, 0, 0);
    area->addWidget(pqd, 0, 0);
    area->addWidget(fy, 0, 0);
    lay->addLayout(area);
    auto* dep = new QHBoxLayout;
    dep->addWidget(makeLabel(this, QStringLiteral("已收押金")));
    dep->addWidget(Edit16, 1);
    lay->addLayout(dep);
    auto* inv = new QHBoxLayout;
    inv->addWidget(cb1);
    inv->addWidget(Edit3);
    inv->addWidget(Label4);
    lay->addLayout(inv);
    auto* man = new QHBoxLayout;
    man->addWidget(cb2);
    man->addWidget(Edit15);
    man->addWidget(Label13);
    lay->addLayout(man);
    lay->addWidget(LTS);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(spSkinButton5);
    buttons->addWidget(spSkinButton1);
    lay->addLayout(buttons);
    setFixedSize(420, 420);

    Edit3->hide();
    Label4->hide();
    Edit15->hide();
    Label13->hide();
    pqd->hide();
    fy->hide();

    Edit1->installEventFilter(this);
    Edit7->installEventFilter(this);
    Edit8->installEventFilter(this);
    Edit15->installEventFilter(this);

    connect(Timer1, &QTimer::timeout, this, &CheckoutDialog::Timer1Timer);
    connect(ComboBox1, &QComboBox::activated, this, &CheckoutDialog::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &CheckoutDialog::ComboBox2Change);
    connect(Edit1, &QLineEdit::textChanged, this, &CheckoutDialog::Edit1Change);
    connect(Edit11, &QLineEdit::textChanged, this, &CheckoutDialog::Edit11Change);
    connect(Edit15, &QLineEdit::textChanged, this, &CheckoutDialog::Edit15Change);
    connect(Edit8, &QLineEdit::returnPressed, this, [this] {
        if (!Edit8->text().isEmpty())
            Edit9->setFocus();
    });
    connect(cb1, &QCheckBox::clicked, this, &CheckoutDialog::cb1Click);
    connect(cb2, &QCheckBox::clicked, this, &CheckoutDialog::cb2Click);
    connect(spSkinButton5, &QPushButton::clicked, this, &CheckoutDialog::spSkinButton5Click);
    connect(spSkinButton1, &QPushButton::clicked, this, &CheckoutDialog::spSkinButton1Click);
}

bool CheckoutDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == Edit1)
            Guarded([this] { Edit1Exit(); });
        else if (watched == Edit7)
            Guarded([this] { Edit7Exit(); });
        else if (watched == Edit8)
            Guarded([this] { Edit8Exit(); });
    } else if (watched == Edit15 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString t = k->text();
        const bool pass = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Escape || t.isEmpty()
                          || (t.size() == 1 && (t[0] == QLatin1Char('.') || t[0].isDigit()));
        if (!pass) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CheckoutDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void CheckoutDialog::FormShow()
{
    Edit7->setText(QStringLiteral("0"));
    Edit7->show();
    Label6->show();
    Timer1->start();
}

void CheckoutDialog::Timer1Timer()
{
    Timer1->stop();
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setCurrentIndex(0);
    ComboBox1Change();
    if (!Edit16->text().isEmpty())
        Edit1->setText(Edit16->text());
}

void CheckoutDialog::showMethodFields(int m)
{
    const bool card = m == MethodStoredCard || m == MethodPlainCard;
    const bool sign = m == MethodSignBill;
    basic->setVisible(!card && !sign);
    pqd->setVisible(sign);
    fy->setVisible(card);
    Label5->setVisible(!card && !sign);
    Label6->setText(m == MethodCashVoucher ? QStringLiteral("其中赠卷金额") : QStringLiteral("优惠金额"));
    const bool change = m == MethodCash || m == MethodWechat || m == MethodAlipay || m == MethodCashVoucher;
    Label1->setVisible(change);
    Edit1->setVisible(change);
    Label2->setVisible(change);
    Edit2->setVisible(change);
    Label11->setText(m == MethodStoredCard ? QStringLiteral("余额") : QStringLiteral("收到"));
    Edit11->setReadOnly(m == MethodStoredCard);
    Label14->setVisible(m == MethodPlainCard);
    edit14->setVisible(m == MethodPlainCard);
}

void CheckoutDialog::ComboBox1Change()
{
    const int m = method();
    if (m < 0)
        return;
    // A rate previewed for the former method must not stay on the lines.
    ResetWorkLineRates();
    m_cardApplied = false;
    if (cb2->isChecked()) {
        cb2->setChecked(false);
        LTS->clear();
        Edit15->hide();
        Label13->hide();
    }
    Edit7->setText(QStringLiteral("0"));
    if (m == MethodStoredCard || m == MethodPlainCard)
        edit14->setText(QStringLiteral("0"));
    showMethodFields(m);
    if (m == MethodSignBill) {
        ComboBox2->clear();
        for (const SignBillCompany& c : SignBillCompanies())
            ComboBox2->addItem(c.dwbh + QLatin1Char(' ') + c.dwmc, c.dwbh);
        ComboBox2->setCurrentIndex(-1);
        Edit13->clear();
    }
    if ((m == MethodStoredCard || m == MethodPlainCard) && !Edit8->text().isEmpty())
        Edit8Exit();  // the card kept in the panel gets its rate again
    else
        Edit12->clear();
}

Money CheckoutDialog::manualTotal() const
{
    QString t = LTS->text();
    if (t.isEmpty())
        t = QStringLiteral("000000000000");
    const QString rest = t.startsWith(kLtsPrefix) ? t.mid(kLtsPrefix.size()).trimmed() : t.trimmed();
    return Money::parse(rest).value_or(Money());
}

void CheckoutDialog::Edit1Change()
{
    if (Edit1->text().isEmpty()) {
        Edit2->clear();
        return;
    }
    if (Edit7->text().isEmpty())
        Edit7->setText(QStringLiteral("0"));
    if (Edit5->text().isEmpty())
        Edit5->setText(QStringLiteral("0"));
    const auto got = amountOf(Edit1);
    const auto total = amountOf(Edit5);
    const auto discount = amountOf(Edit7);
    if (!got || !total || !discount) {
        Edit2->clear();  // reported when the field is left
        return;
    }
    Money due = *total;
    if (cb2->isChecked() && !Edit15->text().isEmpty())
        due = manualTotal();
    Edit2->setText((*got - due + *discount).format(2));
}

void CheckoutDialog::Edit1Exit()
{
    if (Edit7->text().isEmpty())
        Edit7->setText(QStringLiteral("0"));
    if (Edit5->text().isEmpty())
        Edit5->setText(QStringLiteral("0"));
    if (!Edit1->text().isEmpty() && !amountOf(Edit1))
        InfoBox(notAnAmount(QStringLiteral("收到")));
}

void CheckoutDialog::Edit7Exit()
{
    if (!amountOf(Edit7))
        InfoBox(notAnAmount(Label6->text()));
}

void CheckoutDialog::cb1Click()
{
    Edit3->setVisible(cb1->isChecked());
    Label4->setVisible(cb1->isChecked());
}

void CheckoutDialog::cb2Click()
{
    if (!cb2->isChecked()) {
        LTS->clear();
        Edit15->hide();
        Label13->hide();
        ResetWorkLineRates();
        return;
    }
    InputBoxText.clear();
    {
        DiscountPasswordDialog box(this);
        RunModal(&box);
    }
    const QString typed = InputBoxText;
    InputBoxText.clear();  // the password does not linger in memory
    if (typed.isEmpty()) {
        cb2->setChecked(false);
        return;
    }
    if (!CheckManualDiscountPassword(typed)) {
        InfoBox(QStringLiteral("密码不对！"));
        cb2->setChecked(false);
        return;
    }
    Edit15->show();
    Label13->show();
    if (!MethodAllowsManualRate(method())) {
        InfoBox(QStringLiteral("此种结算方式不支持手动折扣"));
        cb2->setChecked(false);
        Edit15->hide();
        Label13->hide();
        return;
    }
    if (Edit15->text() == QStringLiteral("10"))
        Edit15Change();
    else
        Edit15->setText(QStringLiteral("10"));
}

void CheckoutDialog::Edit15Change()
{
    if (!cb2->isChecked())
        return;
    ResetWorkLineRates();
    const QString t = Edit15->text().trimmed();
    double rate = 0;
    if (t.isEmpty() || t == QStringLiteral("0") || !ParseNumber(t, &rate) || rate == 0) {
        LTS->clear();
        return;
    }
    if (!IsValidRate(rate)) {
        LTS->clear();
        InfoBox(InvalidRateText());
        return;
    }
    LTS->setText(QStringLiteral("0"));
    ApplyRateToWorkLines(rate, RateScope::ManualRate);
    LTS->setText(kLtsPrefix + WorkLinesDiscountedTotal().format(2));
}

void CheckoutDialog::Edit8Exit()
{
    const int m = method();
    if (m != MethodStoredCard && m != MethodPlainCard)
        return;
    const QString typed = Edit8->text();
    if (typed.isEmpty())
        return;
    ResetWorkLineRates();
    m_cardApplied = false;
    Edit12->clear();
    MemberCard card;
    if (!FindMemberCard(typed, &card)) {
        InfoBox(QStringLiteral("不存在此会员卡号！"));
        Edit8->clear();
        return;
    }
    Edit10->setText(card.khmc);
    Edit8->setText(card.khkh);
    Edit11->setText(card.ye.format(2));
    CardTypeText = card.klx;
    CardDiscountText = card.typeFound ? FormatNumber(card.zk) : QString();
    if (m == MethodStoredCard && card.kbz != QStringLiteral("是")) {
        InfoBox(QStringLiteral("此卡不是储值卡！"));
        return;
    }
    if (m == MethodPlainCard && card.kbz != QStringLiteral("否")) {
        InfoBox(QStringLiteral("此卡不是非储值卡！"));
        return;
    }
    if (!card.typeFound) {
        CardNeedsPassword = QStringLiteral("是");  // never let an unknown type pass without its password
        InfoBox(QStringLiteral("卡类型不存在！"));
        return;
    }
    CardNeedsPassword = card.needsPassword ? QStringLiteral("是") : QStringLiteral("否");
    if (!IsValidRate(card.zk)) {
        InfoBox(InvalidRateText());
        return;
    }
    ApplyRateToWorkLines(card.zk, RateScope::AllLines);
    Edit12->setText(WorkLinesDiscountedTotal().format(2));
    m_cardApplied = true;
    Edit11Change();
}

void CheckoutDialog::Edit11Change()
{
    if (method() != MethodPlainCard || Edit11->text().isEmpty() || Edit12->text().isEmpty())
        return;
    const auto got = amountOf(Edit11);
    const auto due = amountOf(Edit12);
    if (got && due)
        edit14->setText((*got - *due).format(2));
}

void CheckoutDialog::ComboBox2Change()
{
    ResetWorkLineRates();
    SignBillCompany company;
    if (ComboBox2->currentIndex() < 0
        || !FindSignBillCompany(ComboBox2->currentData().toString(), &company)) {
        InfoBox(QStringLiteral("请先选择签单单位"));
        Edit13->clear();
        return;
    }
    if (!IsValidRate(company.zkd)) {
        InfoBox(InvalidRateText());
        Edit13->clear();
        return;
    }
    ApplyRateToWorkLines(company.zkd, RateScope::AllLines);
    Edit13->setText(WorkLinesDiscountedTotal().format(2));
}

bool CheckoutDialog::gatherInput(CheckoutInput* in, QString* problem)
{
    problem->clear();
    const int m = method();
    *in = CheckoutInput{};
    in->method = m;
    if (m < 0)
        return true;  // the commit refuses it with its own text
    in->methodText = ComboBox1->currentText();
    struct Field {
        QLineEdit* edit;
        QString caption;
        Money* out;
    };
    Money total;
    const QList<Field> fields{
        {Edit5, QStringLiteral("金额合计"), &total},
        {Edit7, Label6->text(), &in->discount},
        {Edit16, QStringLiteral("已收押金"), &in->deposit},
        {Edit1, QStringLiteral("收到"), &in->received},
    };
    for (const Field& f : fields) {
        const auto a = amountOf(f.edit);
        if (!a) {
            *problem = notAnAmount(f.caption);
            return false;
        }
        *f.out = *a;
    }
    in->hasReceived = !Edit1->text().trimmed().isEmpty();
    in->invoice = cb1->isChecked();
    if (in->invoice) {
        const auto a = amountOf(Edit3);
        if (!a) {
            *problem = notAnAmount(QStringLiteral("发票金额"));
            return false;
        }
        in->invoiceAmount = *a;
    }

    Money due = total;
    in->manualDiscount = cb2->isChecked();
    if (in->manualDiscount) {
        double rate = 0;
        if (!ParseNumber(Edit15->text().trimmed(), &rate) || !IsValidRate(rate)) {
            *problem = InvalidRateText();
            return false;
        }
        in->manualRate = rate;
        due = manualTotal();
    }
    if (m == MethodSignBill) {
        SignBillCompany company;
        if (ComboBox2->currentIndex() < 0 || !FindSignBillCompany(ComboBox2->currentData().toString(), &company)) {
            *problem = QStringLiteral("请先选择签单单位");
            return false;
        }
        if (!IsValidRate(company.zkd)) {
            *problem = InvalidRateText();
            return false;
        }
        in->companyText = ComboBox2->currentText();
    }
    if (m == MethodStoredCard || m == MethodPlainCard) {
        if (!m_cardApplied && !Edit8->text().isEmpty())
            Edit8Exit();  // shows why the card cannot pay
        if (!m_cardApplied) {
            if (Edit8->text().isEmpty())
                *problem = QStringLiteral("请输入会员卡号！");
            return false;
        }
        in->cardNo = Edit8->text();
        in->cardPassword = Edit9->text();
        in->holderName = Edit10->text();
    }
    if (MethodHasDiscountAmount(m)) {
        *problem = DiscountAmountProblem(in->discount, due, CurLoginCode);
        if (!problem->isEmpty())
            return false;
    } else if (m == MethodCashVoucher && (in->discount < Money() || in->discount > due)) {
        *problem = QStringLiteral("赠卷金额必须在0和应收金额之间！");
        return false;
    }
    in->roomNo = Edit6->text();
    in->roomName = Edit4->text();
    return true;
}

void CheckoutDialog::spSkinButton5Click()
{
    CheckoutInput input;
    QString problem;
    if (!gatherInput(&input, &problem)) {
        if (!problem.isEmpty())
            InfoBox(problem);
        return;
    }
    if (!settle(input))
        return;
    m_settled = true;
    Timer1->stop();
    accept();
}

bool CheckoutDialog::settle(const CheckoutInput& input)
{
    const CheckoutResult r = CommitCheckout(input);
    if (!r.ok) {
        if (r.uncheckManual) {
            cb2->setChecked(false);
            LTS->clear();
            Edit15->hide();
            Label13->hide();
        }
        if (!r.message.isEmpty())
            InfoBox(r.message);
        if (!r.focusField.isEmpty())
            if (auto* w = findChild<QWidget*>(r.focusField))
                w->setFocus();
        return false;
    }
    if (r.bill.hasReceived)
        Edit2->setText(r.change.format(2));
    const QString printError = PrintCheckoutReceipt(r.bill);
    Edit7->setText(QStringLiteral("0"));
    if (method() == MethodPlainCard)
        edit14->clear();
    if (!printError.isEmpty())
        WarningBox(printError);
    return true;
}

void CheckoutDialog::spSkinButton1Click()
{
    reject();
}

void CheckoutDialog::reject()
{
    Timer1->stop();
    if (!m_settled)
        ResetWorkLineRates();
    QDialog::reject();
}

void CheckoutDialog::closeEvent(QCloseEvent* e)
{
    Timer1->stop();
    QDialog::closeEvent(e);
}

void CheckoutDialog::keyPressEvent(QKeyEvent* e)
{
    // It closes only through "返回" or a settled "确定".
    if (e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}
