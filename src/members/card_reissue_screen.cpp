// "挂失补办": a lost card reissued under a new number.
#include "members/card_reissue_screen.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/globals.h"
#include "core/settings.h"
#include "members/card_loss_layout.h"
#include "members/card_password_check.h"
#include "members/card_reissue.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/password_dialogs.h"
#include "platform/widgets/prompts.h"

// Takes the operator through replacing a lost card in two phases. lookUp, started by Enter in the
// password field or by leaving it, checks card and password and shows the holder; confirm checks
// everything again, asks for a yes and hands over to reissue, which settles the new password and
// calls ReissueCard. Both phases share m_busy, which keeps focus changes caused by the code or its
// message boxes from starting another lookup.
QPointer<CardReissueWindow> cardReissueWindow;

namespace {
const QString kNoPassword(19, QLatin1Char('7'));
} // namespace

CardReissueWindow::CardReissueWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormgsbb"));
    setWindowTitle(QStringLiteral("挂失补办"));
    // Closing deletes the window, and a QPointer to it then reads null.
    setAttribute(Qt::WA_DeleteOnClose);

    m_cardEdit = MakeCardNumberEdit(this, "Edit4");
    m_passwordEdit = MakeEdit(this, "Edit1");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setToolTip(QStringLiteral("回车后上文本框变成卡号"));
    m_holderEdit = MakeEdit(this, "Edit2");
    m_newCardEdit = MakeCardNumberEdit(this, "Edit3");
    m_confirmButton = MakeButton(this, "spSkinButton1", QStringLiteral("确定"));
    m_backButton = MakeButton(this, "spSkinButton2", QStringLiteral("返回"));
    m_helpButton = MakeButton(this, "BitBtn9", QStringLiteral("帮助&H"));

    auto* heading = MakeLabel(this, QStringLiteral("卡挂失补办"));
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 6);
    heading->setFont(f);
    auto* form = new QFormLayout;
    form->addRow(MakeLabel(this, QStringLiteral("卡号")), m_cardEdit);
    form->addRow(MakeLabel(this, QStringLiteral("密  码")), m_passwordEdit);
    form->addRow(MakeLabel(this, QStringLiteral("客户姓名")), m_holderEdit);
    form->addRow(MakeLabel(this, QStringLiteral("新卡号")), m_newCardEdit);
    LayOutCardScreen(this, form, {m_confirmButton, m_backButton, m_helpButton}, m_backButton, m_helpButton,
        card_help::kReissue, {heading});

    connect(m_cardEdit, &QLineEdit::returnPressed, this, [this] {
        if (!m_cardEdit->text().isEmpty())
            m_passwordEdit->setFocus();
    });
    connect(m_passwordEdit, &QLineEdit::returnPressed, this, &CardReissueWindow::lookUp);
    connect(m_newCardEdit, &QLineEdit::returnPressed, m_confirmButton, qOverload<>(&QWidget::setFocus));
    connect(m_confirmButton, &QPushButton::clicked, this, &CardReissueWindow::confirm);
    m_passwordEdit->installEventFilter(this);
}

void CardReissueWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_cardEdit->setFocus();
}

// Leaving the password field counts as Enter in it. The event is passed on afterwards, so the line
// edit still handles its own loss of focus.
bool CardReissueWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_passwordEdit && event->type() == QEvent::FocusOut && !m_busy) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup, such as the field's context menu, takes
        // the focus before the operator has finished, so no lookup runs.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            lookUp();
    }
    return QWidget::eventFilter(watched, event);
}

void CardReissueWindow::lookUp()
{
    if (m_busy)
        return;
    // Set before the focus is moved: setFocus below raises FocusOut on the password field, which
    // would come back here through eventFilter.
    m_busy = true;
    Guarded([this] {
        const auto card = ReadCard(CardNumber(m_cardEdit->text()));
        const bool opens = card && CardPasswordAccepted(*card, m_passwordEdit->text());
        // An unknown card and a wrong password end alike, with card number and holder emptied;
        // otherwise the typed number gives way to the stored one.
        m_cardEdit->setText(opens ? card->cardNo : QString());
        m_holderEdit->setText(opens ? card->holder : QString());
        m_newCardEdit->setFocus();
    });
    m_busy = false;
}

void CardReissueWindow::confirm()
{
    if (m_busy)
        return;
    m_busy = true;
    Guarded([this] { confirmChecked(); });
    m_busy = false;
}

// Repeats the lookup rather than relying on an earlier one, as the fields can be edited after it.
// The first failed check shows its message, moves the focus and ends the run.
void CardReissueWindow::confirmChecked()
{
    const QString oldNo = CardNumber(m_cardEdit->text());
    if (oldNo.isEmpty()) {
        InfoBox(QStringLiteral("请输入原卡号！"));
        m_cardEdit->setFocus();
        return;
    }
    if (m_passwordEdit->text() == kNoPassword) {
        InfoBox(QStringLiteral("请输入密码！"));
        m_passwordEdit->setFocus();
        return;
    }
    const auto card = ReadCard(oldNo);
    if (!card || !CardPasswordAccepted(*card, m_passwordEdit->text())) {
        InfoBox(QStringLiteral("不存在此卡号！"));
        m_passwordEdit->setFocus();
        return;
    }
    m_cardEdit->setText(card->cardNo);
    m_holderEdit->setText(card->holder);
    if (!CardIsLost(card->cardNo)) {
        InfoBox(QStringLiteral("此卡没有挂失！"));
        m_passwordEdit->setFocus();
        return;
    }
    const QString newNo = CardNumber(m_newCardEdit->text());
    // An early answer, before the question and the password dialog; ReissueCard repeats the check
    // in its transaction, as the number may have been taken meanwhile.
    if (const QString refused = CheckNewCardNumber(newNo); !refused.isEmpty()) {
        InfoBox(refused);
        m_newCardEdit->setFocus();
        return;
    }
    if (!AskYesNo(QStringLiteral("你是否真的要换卡吗?"), QStringLiteral("系统")))
        return;
    reissue(card->cardNo, newNo, card->needsPassword);
}

void CardReissueWindow::reissue(const QString& oldCardNo, const QString& newCardNo, bool needsPassword)
{
    // A card that needs no password gets the default from the settings; otherwise the dialog's
    // entry replaces it, and cancelling or an empty entry ends without a change.
    QString password = AppSettings().cardDefaultPassword;
    if (needsPassword) {
        NewPasswordDialog dialog(this);
        if (RunModal(&dialog) != QDialog::Accepted || dialog.password().isEmpty())
            return;
        password = dialog.password();
    }
    // Both results outlive the block, so that the wait box's scope has ended before a message box
    // opens.
    QString refused;
    bool failed = false;
    {
        WaitBox().setWindowTitle(QStringLiteral("正在办卡..."));
        WaitScope wait(QStringLiteral("正在办理您的卡,请稍等..."));
        try {
            refused = ReissueCard({oldCardNo, newCardNo, password});
        } catch (const std::exception&) {
            failed = true;
        }
    }
    if (failed) {
        WarningBox(QStringLiteral("补办卡失败，请核对数据，再重新操作！"));
        return;
    }
    if (!refused.isEmpty()) {
        InfoBox(refused);
        return;
    }
    InfoBox(QStringLiteral("挂失补办卡完毕!"));
    for (QLineEdit* e : {m_cardEdit, m_passwordEdit, m_holderEdit, m_newCardEdit})
        e->clear();
    m_cardEdit->setFocus();
}
