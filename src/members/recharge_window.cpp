// "卡充值": recharging stored-value cards, the voucher reprint and the daily report; the card picker.
#include "members/recharge_window.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "members/card_help.h"
#include "members/card_recharge.h"
#include "members/card_records.h"
#include "members/card_vouchers.h"
#include "members/card_widgets.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/help_guide.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Recharges stored-value cards and prints what belongs to that: the voucher, its reprint and the
// daily report. A lookup puts the card into m_cardNo and the read-only fields, with
// CardPickerDialog deciding when several cards match; recharge() then hands the card and the typed
// amounts to RechargeCard as text. m_cardNo, not the card field, is the card acted on, and typing
// in that field empties it. Each showing of the window and each successful recharge starts again
// from empty fields.
QPointer<RechargeWindow> rechargeWindow;

// Shows the first two columns of the caller's model and hides the others, which lookUpCard() reads
// by row number afterwards. The model must outlive the dialog, as the caller's local variable
// does.
CardPickerDialog::CardPickerDialog(DisplayModel* cards, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormczkhcx"));
    setWindowTitle(QStringLiteral("Formczkhcx"));
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", cards);
    m_grid->verticalHeader()->hide();
    for (int c = 2; c < cards->columnCount(); ++c)
        m_grid->setColumnHidden(c, true);
    // The first card is current from the start, so Enter alone takes it.
    m_grid->selectRow(0);
    m_grid->installEventFilter(this);
    m_okButton = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_grid);
    v->addWidget(m_okButton);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_grid, &QTableView::doubleClicked, this, &QDialog::accept);
}

// Falls back to row 0 when the grid has no current row; that row exists, as the dialog is opened
// only for two or more cards.
int CardPickerDialog::chosenRow() const
{
    const QModelIndex cur = m_grid->currentIndex();
    return cur.isValid() ? cur.row() : 0;
}

// Lets Enter, on the main keys or the keypad, accept the card while the grid has the focus.
// Returning true ends the event here, so the grid does not handle the key as well.
bool CardPickerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

RechargeWindow::RechargeWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormczpzb"));
    setWindowTitle(QStringLiteral("卡充值"));
    // Closing destroys the window. A QPointer to it, such as rechargeWindow, becomes null by
    // itself, so it has to be tested before use.
    setAttribute(Qt::WA_DeleteOnClose);
    m_cardNoEdit = MakeEdit(this, "Edit6");
    m_cardNoEdit->setMaxLength(kCardNumberLength);
    m_lookupButton = MakeButton(this, "BitBtn5", QStringLiteral("..."));
    // The width is measured from the text in the button's own font plus 24 for the frame, so it
    // grows with larger fonts.
    m_lookupButton->setFixedWidth(m_lookupButton->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    m_holderEdit = MakeEdit(this, "Edit1", true);
    m_phoneEdit = MakeEdit(this, "Edit2", true);
    m_totalEdit = MakeEdit(this, "Edit3", true);
    m_balanceEdit = MakeEdit(this, "Edit4", true);
    m_cashEdit = MakeEdit(this, "Edit7");
    m_creditEdit = MakeEdit(this, "Edit5");
    NumericKeyFilter::install(m_cashEdit);
    NumericKeyFilter::install(m_creditEdit);
    m_printCheck = new QCheckBox(QStringLiteral("充值同时打印凭证"), this);
    m_printCheck->setObjectName(QStringLiteral("CheckBox1"));
    m_rechargeButton = MakeButton(this, "spSkinButton3", QStringLiteral("充值"));
    m_dailyReportButton = MakeButton(this, "spSkinButton1", QStringLiteral("日报表"));
    m_closeButton = MakeButton(this, "spSkinButton2", QStringLiteral("返回"));
    m_helpButton = MakeButton(this, "BitBtn9", QStringLiteral("帮助&H"));
    m_reprintAction = AddReprintAction(this);

    auto* g = new QGridLayout;
    int row = 0;
    // Puts a caption and its widget on the next grid row and moves row on. The seven calls fill
    // rows 0 to 6, so the check box further down lands on row 7; a new field needs only another
    // call in its place.
    auto put = [&](const QString& caption, QWidget* w) {
        g->addWidget(MakeLabel(this, caption), row, 0);
        g->addWidget(w, row++, 1);
    };
    auto* cardRow = new QWidget(this);
    auto* h = new QHBoxLayout(cardRow);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(m_cardNoEdit);
    h->addWidget(m_lookupButton);
    put(QStringLiteral("客户卡号"), cardRow);
    put(QStringLiteral("客户姓名"), m_holderEdit);
    put(QStringLiteral("联系号码"), m_phoneEdit);
    put(QStringLiteral("总充值金额"), m_totalEdit);
    put(QStringLiteral("余    额"), m_balanceEdit);
    put(QStringLiteral("收    现"), m_cashEdit);
    put(QStringLiteral("可消费金额"), m_creditEdit);
    g->addWidget(m_printCheck, row++, 1);
    LayOutCardWindow(this, g, {m_rechargeButton, m_dailyReportButton, m_closeButton, m_helpButton});

    connect(m_cardNoEdit, &QLineEdit::returnPressed, this, [this] { Guarded([this] { lookUpCard(); }); });
    connect(m_lookupButton, &QPushButton::clicked, this, [this] { Guarded([this] { lookUpCard(); }); });
    // The recharge acts on the card looked up: typing another number drops what was shown.
    connect(m_cardNoEdit, &QLineEdit::textEdited, this, [this] { clearShownCard(); });
    // Enter in the cash field copies the amount as the credit, replacing what stood there. With
    // 100 in cash, Enter gives a credit of 100, and typing 120 then overwrites it. Leaving the
    // field by Tab or mouse copies nothing.
    connect(m_cashEdit, &QLineEdit::returnPressed, this, [this] {
        m_creditEdit->setText(m_cashEdit->text());
        m_creditEdit->setFocus();
        m_creditEdit->selectAll(); // a different credit is typed over the copy
    });
    connect(m_creditEdit, &QLineEdit::returnPressed, m_rechargeButton, [this] { m_rechargeButton->setFocus(); });
    connect(m_rechargeButton, &QPushButton::clicked, this, [this] { Guarded([this] { recharge(); }); });
    connect(m_dailyReportButton, &QPushButton::clicked, this, [this] { Guarded([this] { dailyReport(); }); });
    connect(m_reprintAction, &QAction::triggered, this, [this] { Guarded([this] { reprintVoucher(); }); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    connect(m_helpButton, &QPushButton::clicked, this, [] { OpenHelpGuide(card_help::kRecharge); });
}

// Runs on each showing, not just the first, so amounts and a card left from before do not come
// back.
void RechargeWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    move(ChildFormLeft, ChildFormTop);
    clearFields();
    m_cardNoEdit->setFocus();
}

// Drops the card number to act on together with what is shown of it, so the two cannot differ.
// Cash and credit stay, so a new lookup does not cost the typed amounts.
void RechargeWindow::clearShownCard()
{
    m_cardNo.clear();
    for (QLineEdit* e : {m_holderEdit, m_phoneEdit, m_totalEdit, m_balanceEdit})
        e->clear();
}

void RechargeWindow::clearFields()
{
    clearShownCard();
    for (QLineEdit* e : {m_cardNoEdit, m_cashEdit, m_creditEdit})
        e->clear();
}

// Treats the typed number as a beginning: a pattern of 88% finds 88, 8801 and 8812. The shown card
// is dropped first, so a search without a result leaves none to recharge.
void RechargeWindow::lookUpCard()
{
    clearShownCard();
    DisplayModel cards;
    // The number and name must stay the first two columns, since the headers and the picker count
    // on it; the other fields are read by name. The kbz condition leaves out cards that are not
    // stored-value cards, which is why the message below names both causes.
    cards.setStatement(
        QStringLiteral("select khkh,khmc,tell,cvalue,ye from fkb where khkh like :khkh and kbz= :kbz order by khkh"),
        {{QStringLiteral("khkh"), CardNumber(m_cardNoEdit->text()) + QLatin1Char('%')},
            {QStringLiteral("kbz"), StoredValueWord(true)}},
        {QStringLiteral("khkh"), QStringLiteral("rowid")});
    cards.setHeaders({QStringLiteral("卡号"), QStringLiteral("姓名")});
    if (cards.rowCount() == 0) {
        InfoBox(QStringLiteral("没有您需要查询的数据(或者您输入的卡号不是储值卡)！"));
        m_cardNoEdit->setFocus();
        return;
    }
    int row = 0;
    // A single match is taken without asking. A full number that also begins longer ones still
    // opens the picker, where the order by khkh puts it first.
    if (cards.rowCount() > 1) {
        CardPickerDialog picker(&cards, this);
        RunModal(&picker);
        row = picker.chosenRow();
    }
    // The number found replaces the typed beginning. setText() does not emit textEdited, so this
    // does not clear the card just stored.
    m_cardNo = cards.rawValue(row, QStringLiteral("khkh")).toString();
    m_cardNoEdit->setText(m_cardNo);
    m_phoneEdit->setText(cards.rawValue(row, QStringLiteral("tell")).toString());
    m_totalEdit->setText(Money::fromVariant(cards.rawValue(row, QStringLiteral("cvalue"))).toShortText());
    m_balanceEdit->setText(Money::fromVariant(cards.rawValue(row, QStringLiteral("ye"))).toShortText());
    m_holderEdit->setText(cards.rawValue(row, QStringLiteral("khmc")).toString());
    m_cashEdit->setFocus();
}

// The balance goes along as shown on the screen, so a refusal can say that it is out of date. The
// card number comes from m_cardNo, which is empty when no card has been looked up.
void RechargeWindow::recharge()
{
    const RechargeResult r = RechargeCard({m_cardNo, m_holderEdit->text(), m_phoneEdit->text(), m_balanceEdit->text(),
        m_cashEdit->text(), m_creditEdit->text()});
    if (!r.refusal.isEmpty()) {
        InfoBox(r.refusal);
        // With an outdated balance the shown card is dropped and has to be looked up again, while
        // the amounts stay. Other refusals leave everything in place for a correction.
        if (r.refusal == StaleBalanceText())
            clearShownCard();
        return;
    }
    // The voucher prints before the success box, but a failure is said after it: the recharge stands.
    QString printFailure;
    // The voucher takes its amounts from the result and the card and holder from the window, so it
    // must be made before clearFields(). An empty printFailure means that it printed or was not
    // asked for.
    if (m_printCheck->isChecked())
        printFailure = MakeRechargeVoucher(
            {r.voucherNo, m_cardNo, m_holderEdit->text(), Clock::today().toString(QStringLiteral("yy-MM-dd")),
                CurOperatorName, r.cash, r.before, r.after})
                           ->tryPrint();
    const QString gap = QStringLiteral("\n\r\n\r");
    InfoBox(QStringLiteral("卡原余额为:") + r.before.toShortText() + gap + QStringLiteral("本次充值:")
        + r.cash.toShortText() + gap + QStringLiteral("本次可消费金额:") + r.credit.toShortText() + gap
        + QStringLiteral("现余额:") + r.after.toShortText() + gap + QStringLiteral("     充值成功!"));
    if (!printFailure.isEmpty())
        ErrorBox(printFailure);
    // Leaves neither a card nor amounts behind, so another press of the button does not send the
    // same recharge again.
    clearFields();
    m_cardNoEdit->setFocus();
}

void RechargeWindow::reprintVoucher()
{
    const QString typed = AskNumber(this, QStringLiteral("卡系统"), QStringLiteral("请输入凭证号"));
    if (typed.isEmpty())
        return;
    QString number;
    // Only ASCII letters are raised; other characters stay as typed. This comes before the prefix
    // test, so "cz0012" and "0012" both end as "CZ0012"; the other way round, the first would
    // become "CZcz0012".
    for (QChar c : typed.trimmed())
        number += c.unicode() < 128 ? c.toUpper() : c;
    if (!number.startsWith(QStringLiteral("CZ")))
        number.prepend(QStringLiteral("CZ"));
    Query q(QStringLiteral("select * from czpzb where czpzh=:czpzh"));
    q.bind(QStringLiteral("czpzh"), number).exec();
    if (!q.first())
        return;
    // Date, operator and amounts are those stored with the recharge, not today's or the current
    // user's, and the title marks the copy as a reprint. It opens as a preview, unlike the voucher
    // printed during a recharge.
    MakeRechargeVoucher({number, q.str(QStringLiteral("khkh")), q.str(QStringLiteral("khmc")),
                            dates::toDb(q.dateTime(QStringLiteral("czrq"))), q.str(QStringLiteral("jsr")),
                            q.money(QStringLiteral("czje")), q.money(QStringLiteral("yye")),
                            q.money(QStringLiteral("xye")), ReprintedRechargeVoucherTitle()})
        ->preview(this);
}

void RechargeWindow::dailyReport()
{
    // The business date decides the day when it is set, otherwise the clock does. No preview opens
    // when no report is returned.
    if (auto report = MakeRechargeDailyReport(BusinessDate.isValid() ? BusinessDate : Clock::today()))
        report->preview(this);
}
