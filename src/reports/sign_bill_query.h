// "签单挂帐查询": bills standing on company accounts, or the lines of sign and debt bills paid later.
#pragma once

#include <QPointer>

#include "reports/report_window.h"

class DisplayModel;
class QComboBox;
class QRadioButton;

class SignBillQueryWindow : public ReportWindow {
public:
    explicit SignBillQueryWindow(QWidget* parent = nullptr);
    void query();
    void exportGrid();
    void showChoice();

private:
    DateField* m_from;
    DateField* m_to;
    QComboBox* m_company;
    QRadioButton* m_receivables;
    DisplayModel* m_standing;
    DisplayModel* m_repaid;
    QTableView* m_standingGrid;
    QTableView* m_repaidGrid;
};

extern QPointer<SignBillQueryWindow> signBillQueryWindow;
