// The debt settlement dialog "欠款补交".
#pragma once

#include "checkout/later_payment_dialog.h"
#include "checkout/payment_panels.h"

class DebtPaymentDialog : public LaterPaymentDialog {
    Q_OBJECT
public:
    explicit DebtPaymentDialog(QWidget* parent = nullptr);

public Q_SLOTS:
    void methodChosen() override;
    void lookUpCard();
    void updateCardChange();
    void companyChosen();

protected:
    LaterPaymentOutcome pay() override;
    void clearAfterPayment() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    CompanyPanel m_company; // the sign-bill company
    CardPanel m_card; // the member card
};

// Opens the settlement of one debt bill as the debt list does: room name, room number and the
// amount due filled in, shown modally over its owner. Returns the dialog's result.
int OpenDebtSettlement(const QString& billNumber, QWidget* owner = nullptr);
