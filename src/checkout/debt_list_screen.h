// The debt list "欠款补交": unpaid debt bills, their receipt, and the debt settlement of the chosen one.
#pragma once

#include <QPointer>
#include <QWidget>

class DisplayModel;
class QComboBox;
class QTableView;

class DebtListWindow : public QWidget {
    Q_OBJECT
public:
    explicit DebtListWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void billChosen(); // ComboBox1Change
    void pay(); // "补款"
    void preview(); // "预览"

private:
    DisplayModel* m_model;
    QComboBox* m_billList; // ComboBox1 "欠款流水号"
    QTableView* m_grid; // DBGrid1 (qqkbj)
    void fillBills();
};

extern QPointer<DebtListWindow> debtListWindow;
