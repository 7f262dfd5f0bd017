// The points exchange screen: look a card up, then exchange some of its points.
#include "members/points_exchange.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/routines.h"
#include "members/card_help.h"
#include "members/card_query_support.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/help_guide.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

#include <cmath>

// Exchanges part of a card's points in two steps: a lookup fills the member fields and m_card,
// then an exchange works on that stored card and not on the text of the card field. The window
// holds the checks of the typed input and the messages, while LookUpExchangeCard and
// ExchangePoints do the database work. m_card and the four read-only fields are emptied together,
// so an exchange needs a successful lookup before it.
QPointer<PointsExchangeWindow> pointsExchangeWindow;

PointsExchangeWindow::PointsExchangeWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormjfdh"));
    setWindowTitle(QStringLiteral("积分兑换"));
    auto* outer = new QHBoxLayout(this);
    auto* body = new QWidget(this);
    body->setMaximumWidth(720);
    // The body is at most 720 wide and sits at the top; the stretch after it takes the remaining
    // width, so the form stays at the left of a wide window.
    outer->addWidget(body, 0, Qt::AlignTop);
    outer->addStretch(1);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    auto* criteria = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* c = new QGridLayout(criteria);
    m_cardEdit = MakeEdit(criteria, "Edit1");
    m_passwordEdit = MakeEdit(criteria, "Edit2");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_lookupButton = MakeButton(criteria, "lookupButton", QStringLiteral("查询"));
    c->addWidget(MakeLabel(criteria, QStringLiteral("会员卡号")), 0, 0);
    c->addWidget(m_cardEdit, 0, 1);
    c->addWidget(MakeLabel(criteria, QStringLiteral("会员密码")), 0, 2);
    c->addWidget(m_passwordEdit, 0, 3);
    c->addWidget(m_lookupButton, 0, 4);
    c->addWidget(MakeLabel(criteria, QStringLiteral("提示：如果会员没有密码则为空！")), 1, 0, 1, 5);
    v->addWidget(criteria);

    auto* member = new QGroupBox(QStringLiteral("会员信息"), this);
    auto* m = new QGridLayout(member);
    m_nameEdit = MakeEdit(member, "Edit3", true);
    m_phoneEdit = MakeEdit(member, "Edit4", true);
    m_addressEdit = MakeEdit(member, "Edit5", true);
    m_pointsEdit = MakeEdit(member, "Edit6", true);
    m->addWidget(MakeLabel(member, QStringLiteral("会员名称")), 0, 0);
    m->addWidget(m_nameEdit, 0, 1);
    m->addWidget(MakeLabel(member, QStringLiteral("联系电话")), 0, 2);
    m->addWidget(m_phoneEdit, 0, 3);
    m->addWidget(MakeLabel(member, QStringLiteral("联系地址")), 1, 0);
    m->addWidget(m_addressEdit, 1, 1, 1, 3);
    m->addWidget(MakeLabel(member, QStringLiteral("可兑换积分")), 2, 0);
    m->addWidget(m_pointsEdit, 2, 1);
    v->addWidget(member);

    auto* e = new QGridLayout();
    m_exchangeEdit = MakeEdit(this, "Edit7");
    // exchange() still parses and checks the text itself and does not rely on this filter.
    NumericKeyFilter::install(m_exchangeEdit);
    m_remarkEdit = MakeEdit(this, "Edit8");
    // The limit is read from the size of column sm in jfdhmxb, so it follows the table when the
    // column is resized.
    m_remarkEdit->setMaxLength(dataModule().ColumnSize(QStringLiteral("jfdhmxb"), QStringLiteral("sm")));
    e->addWidget(MakeLabel(this, QStringLiteral("准备兑换积分")), 0, 0);
    e->addWidget(m_exchangeEdit, 0, 1);
    e->addWidget(MakeLabel(this, QStringLiteral("备注")), 1, 0);
    e->addWidget(m_remarkEdit, 1, 1);
    v->addLayout(e);
    auto* b = new QHBoxLayout();
    m_exchangeButton = MakeButton(this, "exchangeButton", QStringLiteral("兑换"));
    m_closeButton = MakeButton(this, "closeButton", QStringLiteral("返回"));
    m_helpButton = MakeButton(this, "helpButton", QStringLiteral("帮助&H"));
    b->addStretch(1);
    b->addWidget(m_exchangeButton);
    b->addWidget(m_closeButton);
    b->addWidget(m_helpButton);
    v->addLayout(b);
    // Enter in the password leads to "查询"; Enter on a focused button presses it.
    for (QPushButton* button : {m_lookupButton, m_exchangeButton, m_closeButton, m_helpButton})
        button->setAutoDefault(true);

    // Enter walks through the fields. In the password it only moves the focus to the lookup
    // button, and a second Enter presses it; in the remark it clicks the exchange button at once,
    // with the yes/no question still to come before anything changes.
    connect(m_cardEdit, &QLineEdit::returnPressed, m_passwordEdit, qOverload<>(&QWidget::setFocus));
    connect(m_passwordEdit, &QLineEdit::returnPressed, m_lookupButton, qOverload<>(&QWidget::setFocus));
    connect(m_exchangeEdit, &QLineEdit::returnPressed, m_remarkEdit, qOverload<>(&QWidget::setFocus));
    connect(m_remarkEdit, &QLineEdit::returnPressed, m_exchangeButton, &QPushButton::click);
    // A changed card number no longer names the card that was looked up.
    connect(m_cardEdit, &QLineEdit::textEdited, this, [this] { clearMember(); });
    connect(m_lookupButton, &QPushButton::clicked, this, [this] { Guarded([this] { lookUp(); }); });
    connect(m_exchangeButton, &QPushButton::clicked, this, [this] { Guarded([this] { exchange(); }); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    connect(m_helpButton, &QPushButton::clicked, this, [] { OpenHelpGuide(card_help::kPointsExchange); });
    m_cardEdit->setFocus();
}

// Forgets the looked-up card together with what is shown of it. The card number, the password and
// the points to exchange stay as typed.
void PointsExchangeWindow::clearMember()
{
    m_card.reset();
    for (QLineEdit* e : {m_nameEdit, m_phoneEdit, m_addressEdit, m_pointsEdit})
        e->clear();
}

void PointsExchangeWindow::lookUp()
{
    // Emptied before the search, so a refusal leaves no earlier member on the screen for
    // exchange() to act on.
    clearMember();
    QString message;
    bool passwordMissing = false;
    m_card = LookUpExchangeCard(m_cardEdit->text(), m_passwordEdit->text(), &message, &passwordMissing);
    if (!m_card) {
        InfoBox(message);
        if (passwordMissing)
            m_passwordEdit->setFocus();
        return;
    }
    m_nameEdit->setText(m_card->name);
    m_phoneEdit->setText(m_card->phone);
    m_addressEdit->setText(m_card->address);
    m_pointsEdit->setText(FormatNumber(m_card->points));
    m_exchangeEdit->setFocus(); // the card is known: the points to exchange come next
}

void PointsExchangeWindow::exchange()
{
    // Without a lookup the exchange normally stops here, because clearMember() empties this field
    // along with m_card.
    if (m_pointsEdit->text().isEmpty()) {
        InfoBox(QStringLiteral("可兑换积分不能为空！"));
        return;
    }
    // This compares the text written by FormatNumber. A zero written any other way would still be
    // refused further down, where a positive amount exceeds the card's zero points.
    if (m_pointsEdit->text() == QLatin1String("0")) {
        InfoBox(QStringLiteral("可兑换积分不能0！"));
        return;
    }
    // From here on m_card is known to be set, which the uses of m_card-> below depend on.
    if (m_cardEdit->text().isEmpty() || !m_card) {
        InfoBox(QStringLiteral("卡号不能为空！"));
        m_exchangeEdit->setFocus();
        return;
    }
    const QString pointsText = m_exchangeEdit->text().trimmed();
    if (pointsText.isEmpty()) {
        InfoBox(QStringLiteral("准备兑换积分不能为空！"));
        m_exchangeEdit->setFocus();
        return;
    }
    bool ok = false;
    const double points = pointsText.toDouble(&ok);
    // The isfinite test matters for a text such as "nan": it compares false with everything, so it
    // would pass the tests for negative, zero and too many points alike. Zero has a message of its
    // own below.
    if (!ok || !std::isfinite(points) || points < 0) {
        InfoBox(QStringLiteral("“准备兑换积分”必须是大于0的数字！"));
        m_exchangeEdit->setFocus();
        return;
    }
    if (points == 0) {
        InfoBox(QStringLiteral("准备兑换积分不能0！"));
        m_exchangeEdit->setFocus();
        return;
    }
    // The limit is the number kept at the lookup, not the formatted text. With 120.5 points on the
    // card, 120.5 passes and 121 is refused.
    if (points > m_card->points) {
        InfoBox(QStringLiteral("准备兑换积分大于可兑积分，不允许兑换！"));
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定准备兑换积分：") + pointsText + QStringLiteral(" 吗？")))
        return;
    // A refusal keeps the card and the typed values, so the user can try again without another
    // lookup.
    const ExchangeOutcome out = ExchangePoints(*m_card, points, m_remarkEdit->text());
    if (!out.ok) {
        InfoBox(out.message);
        return;
    }
    const QString breaks = QStringLiteral("\n\r\n\r");
    InfoBox(QStringLiteral("本次兑换积分为:") + pointsText + breaks + QStringLiteral("余积分：")
        + FormatNumber(out.pointsLeft) + breaks + QStringLiteral("    兑换成功!"));
    // Needed beside the clearing of the card field: clear() called from code does not emit
    // textEdited, so the connection that forgets the member would not run.
    clearMember();
    m_cardEdit->clear();
    m_passwordEdit->clear();
    m_exchangeEdit->clear();
    m_cardEdit->setFocus();
}
