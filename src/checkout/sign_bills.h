// The sign-bill list "签单补交" and its settlement dialog.
#pragma once

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "checkout/later_payment_dialog.h"

class QComboBox;
class QTableView;
class QTimer;
class DisplayModel;

// Task window: a company's open sign bills.
class SignBillsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SignBillsWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void prepareOnShow();
    void companyChosen();
    void pay();
    void back();

private:
    QComboBox* m_companyCombo = nullptr; // "挂帐单位"
    QTableView* m_billsGrid = nullptr;
    void fillCompanies();
    void closeList();
    DisplayModel* m_model = nullptr;
};

extern QPointer<SignBillsWindow> signBillsWindow;

// Modal dialog: pays one sign bill with another method.
class SignBillPaymentDialog : public LaterPaymentDialog {
    Q_OBJECT
public:
    // companyNo: the number of the company whose bill is paid.
    explicit SignBillPaymentDialog(const QString& companyNo, QWidget* parent = nullptr);
    QString companyNo() const { return m_companyNo; }

public Q_SLOTS:
    void prepareOnShow() override;
    void chooseFirstMethod();
    void methodChosen() override;

protected:
    LaterPaymentOutcome pay() override;

private:
    QString m_companyNo;
    QTimer* m_startTimer; // chooses the first method once the dialog is up
};

// The sign-bill companies as "number name" items, none chosen.
void FillCompanyList(QComboBox* list);
