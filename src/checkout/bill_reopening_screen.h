// The reopening window "已结帐单置未结帐" and its bill picker "查询结帐单信息".
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

class DateField;
class DisplayModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class BillReopeningWindow : public QWidget {
    Q_OBJECT
public:
    explicit BillReopeningWindow(QWidget* parent = nullptr);
    ~BillReopeningWindow() override;

public Q_SLOTS:
    void query(); // "查询"
    void reopen(); // "置未结帐状态"
    void pickBill(); // ">>>"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    DisplayModel* m_model;
    QLineEdit* m_billEdit; // Edit1
    QPushButton* m_pickButton; // BitBtn3 ">>>"
    QLabel* m_roomLabel; // lcth
    QLabel* m_amountLabel; // lhj
    QLineEdit* m_methodEdit; // Edit4
    QLineEdit* m_discountEdit; // Edit5
    QLabel* m_cardCaption; // "会员卡号" / "单位编号"
    QLineEdit* m_cardEdit; // Edit6
    QLineEdit* m_voucherEdit; // Edit7
    QLineEdit* m_invoiceEdit; // Edit9
    QLabel* m_balanceCaption; // "会员余额"
    QLineEdit* m_balanceEdit; // Edit10
    QTableView* m_grid; // DBGrid1
    void clearResults();
    void showLines(const QString& billNumber);
    QString m_shownBill;
};

extern QPointer<BillReopeningWindow> billReopeningWindow;

class SettledBillPicker : public QDialog {
    Q_OBJECT
public:
    explicit SettledBillPicker(QWidget* parent = nullptr);
    // The bill number chosen with "确定", empty when none.
    QString chosenBill() const { return m_chosen; }

public Q_SLOTS:
    void query(); // "查询"
    void choose(); // "确定", double click, Enter

private:
    DisplayModel* m_model;
    DateField* m_fromDate; // Edit1
    DateField* m_toDate; // Edit2
    QTableView* m_grid; // DBGrid1
    QString m_chosen;
};
