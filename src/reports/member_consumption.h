// "会员消费查询": member-card consumption vouchers of a range of dates, with the lines of each voucher's bill.
#pragma once

#include <QPointer>

#include "reports/report_window.h"

class DisplayModel;
class QLineEdit;

class MemberConsumptionWindow : public ReportWindow {
public:
    explicit MemberConsumptionWindow(QWidget* parent = nullptr);
    void query();
    void showLines();
    void preview();
    static std::unique_ptr<BandedReport> printForm(const ReportRows& rows);

private:
    DateField* m_from;
    DateField* m_to;
    QLineEdit* m_card;
    DisplayModel* m_model;
    QTableView* m_grid;
};

extern QPointer<MemberConsumptionWindow> memberConsumptionWindow;
