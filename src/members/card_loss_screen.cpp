// "卡挂失" and "挂失取消": the two screens that switch a card's loss flag.
#include "members/card_loss_screen.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "members/card_loss.h"
#include "members/card_loss_layout.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Runs one screen class in two modes, reporting a card lost or cancelling the report. The card
// field accepts a card number or an ID number; a successful lookup replaces it with the card
// number and fills in the holder. Confirming checks the fields and passes the mode's texts and
// action to switchLoss. The flag m_busy is shared by confirm and passwordLeft, so that a focus
// change caused by one does not start the other.
QPointer<CardLossWindow> cardLossWindow;
// The windows delete themselves on close, and a QPointer then reads null instead of dangling.
QPointer<CardLossCancelWindow> cardLossCancelWindow;

namespace {
// What the password field holds when nothing may be typed in it.
const QString kReportNoPassword(19, QLatin1Char('7'));
// One character shorter than the report's marker, so each confirm method has to compare with its
// own.
const QString kCancelNoPassword(18, QLatin1Char('7'));
const QString kSystem = QStringLiteral("系统");
} // namespace

// The mode decides titles, object names and help topic. The names spSkinButton1 and spSkinButton2
// change places between the modes, so code that finds a button by name must know the mode.
CardLossScreen::CardLossScreen(Mode mode, QWidget* parent) : QWidget(parent), m_mode(mode)
{
    const bool report = mode == Mode::Report;
    setObjectName(report ? QStringLiteral("TFormgsk") : QStringLiteral("TFormgsqx"));
    setWindowTitle(report ? QStringLiteral("卡挂失") : QStringLiteral("挂失取消"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_cardEdit = MakeEdit(this, "Edit3");
    // Wider than a card number needs, because the field also takes an ID number.
    m_cardEdit->setMaxLength(50);
    m_passwordEdit = MakeEdit(this, "Edit1");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setToolTip(QStringLiteral("回车后上文本框变成卡号"));
    m_holderEdit = MakeEdit(this, "Edit2");
    m_confirmButton = MakeButton(this, report ? "spSkinButton2" : "spSkinButton1", QStringLiteral("确定"));
    m_backButton = MakeButton(this, report ? "spSkinButton1" : "spSkinButton2", QStringLiteral("返回"));
    m_helpButton = MakeButton(this, "BitBtn9", QStringLiteral("帮助&H"));

    auto* form = new QFormLayout;
    form->addRow(MakeLabel(this, report ? QStringLiteral("卡号") : QStringLiteral("卡  号")), m_cardEdit);
    form->addRow(MakeLabel(this, QStringLiteral("密  码")), m_passwordEdit);
    form->addRow(MakeLabel(this, QStringLiteral("客户名称")), m_holderEdit);
    LayOutCardScreen(this, form, {m_confirmButton, m_backButton, m_helpButton}, m_backButton, m_helpButton,
        report ? card_help::kLoss : card_help::kLossCancel);

    connect(m_cardEdit, &QLineEdit::returnPressed, this, &CardLossScreen::cardEntered);
    connect(m_passwordEdit, &QLineEdit::returnPressed, this, &CardLossScreen::passwordEntered);
    connect(m_confirmButton, &QPushButton::clicked, this, &CardLossScreen::confirm);
    // Only the report looks the card up when the password field loses focus; the cancel screen
    // does it on Enter.
    if (report)
        m_passwordEdit->installEventFilter(this);
}

void CardLossScreen::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_cardEdit->setFocus();
}

// Watches the password field without consuming the event, so the line edit still handles its own
// loss of focus.
bool CardLossScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_passwordEdit && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box or menu taking the focus is not the operator leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            passwordLeft();
    }
    return QWidget::eventFilter(watched, event);
}

// Putting the card number in place of a typed ID number lets later lookups match it directly. Two
// empty strings clear both fields.
void CardLossScreen::showCard(const QString& cardNo, const QString& holder)
{
    m_holderEdit->setText(holder);
    m_cardEdit->setText(cardNo);
}

// A wrong password is turned into NotFound, so the operator gets the same answer as for an unknown
// card. SeveralCards passes through before a password is tested.
LossCardLookup CardLossScreen::lookUpWithPassword() const
{
    LossCardLookup found = FindCardByNumberOrId(m_cardEdit->text());
    if (found.outcome == LossCardLookup::Found && !CardPasswordAccepted(found.card, m_passwordEdit->text()))
        found.outcome = LossCardLookup::NotFound;
    return found;
}

void CardLossScreen::cardEntered()
{
    Guarded([this] {
        const LossCardLookup found = FindCardByNumberOrId(m_cardEdit->text());
        if (found.outcome != LossCardLookup::Found) {
            InfoBox(found.outcome == LossCardLookup::SeveralCards ? SeveralCardsText()
                                                                  : QStringLiteral("不存在此卡号或密码！"));
            m_cardEdit->setFocus();
            return;
        }
        showCard(found.card.cardNo, found.card.holder);
        m_passwordEdit->setFocus();
    });
}

// In report mode Enter only moves the focus on, and the resulting FocusOut event makes
// passwordLeft do the lookup. In cancel mode the lookup happens here, and any outcome but Found
// blanks card and holder without a message.
void CardLossScreen::passwordEntered()
{
    if (m_mode == Mode::Report) {
        m_holderEdit->setFocus();
        return;
    }
    Guarded([this] {
        const LossCardLookup found = lookUpWithPassword();
        if (found.outcome == LossCardLookup::Found)
            showCard(found.card.cardNo, found.card.holder);
        else
            showCard({}, {});
        m_confirmButton->setFocus();
    });
}

// An empty password field is left without a lookup, so the operator can pass through it. The busy
// test stops a second lookup when the focus moves while this one or a confirm is still running.
void CardLossScreen::passwordLeft()
{
    if (m_busy || m_mode != Mode::Report || m_passwordEdit->text().isEmpty())
        return;
    m_busy = true;
    Guarded([this] {
        const LossCardLookup found = lookUpWithPassword();
        if (found.outcome == LossCardLookup::Found)
            showCard(found.card.cardNo, found.card.holder);
        else
            InfoBox(found.outcome == LossCardLookup::SeveralCards ? SeveralCardsText()
                                                                  : QStringLiteral("没有您需要查询的数据！"));
    });
    m_busy = false;
}

// Holding m_busy for the whole run covers the message boxes and the focus changes inside, which
// would otherwise start another confirm or a lookup.
void CardLossScreen::confirm()
{
    if (m_busy)
        return;
    m_busy = true;
    Guarded([this] { m_mode == Mode::Report ? confirmReport() : confirmCancel(); });
    m_busy = false;
}

void CardLossScreen::confirmReport()
{
    if (m_cardEdit->text().isEmpty()) {
        InfoBox(QStringLiteral("请输入卡号！"));
        m_cardEdit->setFocus();
        return;
    }
    if (m_passwordEdit->text() == kReportNoPassword) {
        InfoBox(QStringLiteral("请输入密码！"));
        m_passwordEdit->setFocus();
        return;
    }
    // The values are positional and must follow the field order of LossSwitch. The true is
    // refusedWhenLost: a card that is already lost cannot be reported again.
    switchLoss({QStringLiteral("不存在此卡号或密码！"), m_cardEdit, true, QStringLiteral("你已经挂失了此卡！"),
        QStringLiteral("你是否真的要挂失此卡?"), ReportCardLost, QStringLiteral("你已成功的挂失了此卡！")});
}

void CardLossScreen::confirmCancel()
{
    if (m_passwordEdit->text() == kCancelNoPassword) {
        InfoBox(QStringLiteral("请输入密码！"));
        m_passwordEdit->setFocus();
        return;
    }
    if (m_cardEdit->text().isEmpty()) {
        InfoBox(QStringLiteral("请输入卡号！"));
        m_passwordEdit->setFocus();
        return;
    }
    // Here refusedWhenLost is false, so a card that is not lost is refused.
    switchLoss({QStringLiteral("不存在此卡号！"), m_passwordEdit, false, QStringLiteral("此卡没有挂失！"),
        QStringLiteral("你是否要取消此卡的挂失"), CancelCardLoss, QStringLiteral("你已成功的取消了此卡的挂失！")});
}

// Carries out the steps common to both modes: look up with the password, test the flag, ask,
// apply, clear. The lookup is repeated here because the fields may have been edited since an
// earlier one.
void CardLossScreen::switchLoss(const LossSwitch& step)
{
    const LossCardLookup found = lookUpWithPassword();
    if (found.outcome != LossCardLookup::Found) {
        InfoBox(found.outcome == LossCardLookup::SeveralCards ? SeveralCardsText() : step.notFound);
        step.focusWhenNotFound->setFocus();
        return;
    }
    showCard(found.card.cardNo, found.card.holder);
    // One comparison serves both modes. A report refuses when lost is true and refusedWhenLost is
    // true; a cancel refuses when both are false.
    if (CardIsLost(found.card.cardNo) == step.refusedWhenLost) {
        InfoBox(step.refusal);
        m_passwordEdit->setFocus();
        return;
    }
    if (!AskYesNo(step.question, kSystem))
        return;
    // The action tests the flag again in its own transaction, since it may have changed while the
    // question was open; its refusal is shown and the fields stay filled.
    if (const QString refused = step.apply(found.card.cardNo); !refused.isEmpty()) {
        InfoBox(refused);
        return;
    }
    InfoBox(step.done);
    // The fields are emptied only after success, leaving the screen ready for the next card.
    m_passwordEdit->clear();
    m_holderEdit->clear();
    m_cardEdit->clear();
    m_cardEdit->setFocus();
}
