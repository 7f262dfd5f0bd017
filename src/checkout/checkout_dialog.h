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
#include "core/money.h"

// "请输入密码": the manual-discount password prompt; the typed text comes back in InputBoxText.
class DiscountPasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit DiscountPasswordDialog(QWidget* parent = nullptr);
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;  // 确定
    QPushButton* BitBtn2;  // 返回

public Q_SLOTS:
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* e) override;
};

class CheckoutDialog : public QDialog {
    Q_OBJECT
public:
    explicit CheckoutDialog(QWidget* parent = nullptr);

    QComboBox* ComboBox1;
    QLabel* Label5;  // "金额合计"
    QLabel* Label6;
    QLabel* Label1;  // "收到"
    QLabel* Label2;  // "应找"
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLabel* Label4;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QLineEdit* Edit16;
    QCheckBox* cb1;
    QCheckBox* cb2;
    QLineEdit* Edit15;
    QLabel* Label13;
    QLabel* LTS;
    QWidget* basic;  // total, discount amount, received and change
    QWidget* pqd;
    QComboBox* ComboBox2;
    QLineEdit* Edit13;
    QWidget* fy;
    QLineEdit* Edit8;
    QLineEdit* Edit9;
    QLineEdit* Edit10;
    QLabel* Label11;  // "收到" or "余额"
    QLineEdit* Edit11;
    QLineEdit* Edit12;
    QLabel* Label14;  // "应找" of the card panel
    QLineEdit* edit14;
    QPushButton* spSkinButton5;  // 确定
    QPushButton* spSkinButton1;  // 返回
    QTimer* Timer1;

    // What "确定" hands to the commit, after the dialog's own checks; false with the first problem
    // (empty when it was shown already).
    bool gatherInput(CheckoutInput* input, QString* problem);

public Q_SLOTS:
    void FormShow();
    void Timer1Timer();
    void ComboBox1Change();
    void Edit1Change();
    void Edit1Exit();
    void Edit7Exit();
    void cb1Click();
    void cb2Click();
    void Edit15Change();
    void Edit8Exit();
    void Edit11Change();
    void ComboBox2Change();
    void spSkinButton5Click();
    void spSkinButton1Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    int method() const { return ComboBox1->currentIndex(); }
    Money manualTotal() const;
    void showMethodFields(int m);
    bool settle(const CheckoutInput& input);
    bool m_cardApplied = false;  // a card's rate is on the lines
    bool m_settled = false;
};
