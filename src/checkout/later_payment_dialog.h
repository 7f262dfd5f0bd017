// What the two later-payment dialogs ("签单补交" and "欠款补交") share: the method, the amount due, the
// discount, received and change, the invoice, and "确定"/"返回".
#pragma once

#include <QDialog>

#include "checkout/sign_bill_payment.h"
#include "ledger/payment_methods.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class LaterPaymentDialog : public QDialog {
    Q_OBJECT
public:
    // The bill being paid.
    void setBill(const QString& billNumber) { m_billNumber = billNumber; }
    // The bill with what the dialog shows of it: its room and the amount due, nothing received yet.
    void showBill(const QString& billNumber, const QString& roomNo, Money due);
    QString bill() const { return m_billNumber; }
    // The method chosen in the list, MethodNone when none.
    PaymentMethod chosenMethod() const;

public Q_SLOTS:
    virtual void prepareOnShow();
    virtual void methodChosen() = 0;
    void updateChange();
    void invoiceToggled();
    void confirm();
    void back();

protected:
    QComboBox* m_methodCombo;
    QLineEdit* m_totalEdit; // "消费金额合计": the amount due
    QLabel* m_discountLabel; // "优惠金额" or "其中赠卷金额"
    QLineEdit* m_discountEdit;
    QLabel* m_receivedLabel;
    QLineEdit* m_receivedEdit; // "收到"
    QLabel* m_changeLabel;
    QLineEdit* m_changeEdit; // "应找"
    QCheckBox* m_invoiceCheck; // "客户要发票开"
    QLineEdit* m_invoiceAmountEdit;
    QLabel* m_invoiceUnitLabel; // "元"
    QLineEdit* m_roomNameEdit; // hidden: the bill's room
    QLineEdit* m_roomNoEdit;
    QPushButton* m_confirmButton; // "确定"
    QPushButton* m_backButton; // "返回"
    LaterPaymentDialog(const char* objectName, MethodList list, QWidget* parent);
    // Pays the bill with what the dialog holds.
    virtual LaterPaymentOutcome pay() = 0;
    // The dialog's own fields after a payment.
    virtual void clearAfterPayment() { }
    void showReceived(bool on);
    // The shared rows 0 to 5 of the dialog's grid; the dialog adds its own below.
    QGridLayout* m_layout;

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    MethodList m_list;
    QString m_billNumber;
};

// Change due on screen: received − total + discount, when something was received.
void ShowChangeDue(QLineEdit* received, QLineEdit* total, QLineEdit* discount, QLineEdit* change);
// Shows a later payment's receipt in a modal preview.
void PreviewLaterPaymentReceipt(const LaterPaymentReceipt& receipt);
