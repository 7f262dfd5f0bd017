// The debt settlement dialog "欠款补交".
#pragma once

#include "checkout/later_payment_dialog.h"

class QFrame;

class DebtPaymentDialog : public LaterPaymentDialog {
    Q_OBJECT
public:
    explicit DebtPaymentDialog(QWidget* parent = nullptr);

    QComboBox* m_companyCombo;       // "签单单位"
    QLineEdit* m_companyDueEdit;     // the bill at the company's rate
    QLineEdit* m_cardNoEdit;         // "会员卡号"
    QLineEdit* m_cardPasswordEdit;   // "会员密码"
    QLineEdit* m_holderNameEdit;     // "持卡人"
    QLabel* m_cardAmountLabel;       // "余额" or "收到"
    QLineEdit* m_cardAmountEdit;     // the card's balance, or what a card without stored value received
    QLineEdit* m_cardDueEdit;        // the bill at the card's rate
    QLabel* m_cardChangeLabel;
    QLineEdit* m_cardChangeEdit;     // "应找" of a card without stored value
    QFrame* m_companyPanel;
    QFrame* m_cardPanel;

public Q_SLOTS:
    void methodChosen() override;
    void lookUpCard();
    void updateCardChange();
    void companyChosen();

protected:
    LaterPaymentOutcome pay() override;
    void clearAfterPayment() override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

// Opens the settlement of one debt bill as the debt list does: room name, room number and the
// amount due filled in, shown modally. Returns the dialog's result.
int OpenDebtSettlement(const QString& reallsh);
