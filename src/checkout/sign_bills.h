// The sign-bill list "签单补交" and its settlement dialog.
#pragma once

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "checkout/sign_bill_payment.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class DisplayModel;

// Task window: a company's open sign bills.
class SignBillsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SignBillsWindow(QWidget* parent = nullptr);
    QComboBox* ComboBox1 = nullptr;
    QTableView* grid = nullptr;
    DisplayModel* model() const { return m_model; }

public Q_SLOTS:
    void FormShow();
    void ComboBox1Change();
    void btnPayClick();
    void btnReturnClick();

private:
    void fillCompanies();
    void closeList();
    DisplayModel* m_model = nullptr;
};

extern QPointer<SignBillsWindow> Formqdbj;

// Modal dialog: pays one sign bill with another method.
class SignBillPaymentDialog : public QDialog {
    Q_OBJECT
public:
    explicit SignBillPaymentDialog(QWidget* parent = nullptr);
    // The bill being paid: the list row's bill number.
    void setBill(const QString& reallsh) { m_reallsh = reallsh; }

    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label6;
    QCheckBox* cb1;
    QPushButton* spSkinButton5;
    QPushButton* spSkinButton1;
    QTimer* Timer1;

public Q_SLOTS:
    void FormShow();
    void Timer1Timer();
    void ComboBox1Change();
    void Edit1Change();
    void cb1Click();
    void spSkinButton5Click();
    void spSkinButton1Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString m_reallsh;
};

// Shows a later payment's receipt in a modal preview.
void PreviewLaterPaymentReceipt(const LaterPaymentReceipt& receipt);

// The sign-bill companies as "number name" items, none chosen.
void FillCompanyList(QComboBox* list);

// Change due on screen: received − total + discount, when something was received.
void ShowChangeDue(QLineEdit* received, QLineEdit* total, QLineEdit* discount, QLineEdit* change);
