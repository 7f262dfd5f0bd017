// "消费结帐": the checkout dialog, and the manual-discount password prompt.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "checkout/checkout_commit.h"
#include "checkout/payment_panels.h"
#include "core/money.h"

// "请输入密码": the manual-discount password prompt.
class DiscountPasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit DiscountPasswordDialog(QWidget* parent = nullptr);
    // The password confirmed with "确定"; empty before that and after "返回".
    QString password() const { return m_password; }

public Q_SLOTS:
    void prepareOnShow();
    void confirm();
    void back();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString m_password;
    QLabel* m_promptLabel;
    QLineEdit* m_passwordEdit;
    QPushButton* m_confirmButton; // 确定
    QPushButton* m_backButton; // 返回
};

// What the checkout dialog starts from: the first chosen room, the lines' total and the deposits taken.
struct CheckoutStart {
    QString roomNo;
    QString roomName;
    Money total;
    Money deposit;
};

class CheckoutDialog : public QDialog {
    Q_OBJECT
public:
    explicit CheckoutDialog(const CheckoutStart& start, QWidget* parent = nullptr);

    // What "确定" hands to the commit, after the dialog's own checks; false with the first problem
    // (empty when it was shown already).
    bool gatherInput(CheckoutInput* input, QString* problem);

public Q_SLOTS:
    void prepareOnShow();
    void chooseFirstMethod();
    void methodChosen();
    void updateChange();
    void checkReceived();
    void checkDiscount();
    void invoiceToggled();
    void manualDiscountToggled();
    void manualRateChanged();
    void lookUpCard();
    void updateCardChange();
    void companyChosen();
    void confirm();
    void back();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    QComboBox* m_methodCombo;
    QLabel* m_totalLabel; // "金额合计"
    QLabel* m_discountLabel; // "优惠金额", or "其中赠卷金额" for cash and voucher
    QLabel* m_receivedLabel; // "收到"
    QLabel* m_changeLabel; // "应找"
    QLineEdit* m_receivedEdit;
    QLineEdit* m_changeEdit;
    QLineEdit* m_invoiceAmountEdit;
    QLabel* m_invoiceUnitLabel;
    QLineEdit* m_roomNameEdit; // hidden: the first chosen room
    QLineEdit* m_totalEdit;
    QLineEdit* m_roomNoEdit;
    QLineEdit* m_discountEdit;
    QLineEdit* m_depositEdit;
    QCheckBox* m_invoiceCheck;
    QCheckBox* m_manualDiscountCheck;
    QLineEdit* m_manualRateEdit;
    QLabel* m_manualRateHintLabel;
    QLabel* m_manualTotalLabel; // "打折后金额:" and the lines at the manual rate
    QWidget* m_basicPanel; // total, discount amount, received and change
    CompanyPanel m_company; // the sign-bill company
    CardPanel m_card; // the member card
    QPushButton* m_confirmButton; // 确定
    QPushButton* m_backButton; // 返回
    QTimer* m_startTimer; // chooses the first method once the dialog is up
    // The chosen method, MethodNone while the list has no choice.
    int method() const { return MethodAt(MethodList::Checkout, m_methodCombo->currentIndex()); }
    Money manualTotal() const;
    QWidget* fieldOf(CheckoutField field) const;
    void showMethodFields(int m);
    bool settle(const CheckoutInput& input);
    bool m_cardApplied = false; // a card's rate is on the lines
    bool m_settled = false;
};
