// "每笔结帐明细查询": settled bills of a range of checkout dates, and the viewer of one bill's lines.
#pragma once

#include <QDialog>
#include <QPointer>

#include "reports/report_window.h"

class DisplayModel;
class QComboBox;

// "消费明细查询": the lines of one settled bill, shown modally (also by the member consumption query).
class BillLinesViewer : public QDialog {
public:
    BillLinesViewer(QWidget* owner, DisplayModel* lines);
    void preview();
    static std::unique_ptr<BandedReport> printForm(const ReportRows& rows);

private:
    DisplayModel* m_lines;
};

// Fills the lines of a bill and shows them; "没有找到您需要的数据！" when the bill has none.
void ShowBillLines(QWidget* owner, const QString& billNo);

class BillQueryWindow : public ReportWindow {
public:
    explicit BillQueryWindow(QWidget* parent = nullptr);
    void query();
    void showLines();
    void preview();
    void exportGrid();
    static std::unique_ptr<BandedReport> printForm(const ReportRows& rows);

private:
    DateField* m_from;
    DateField* m_to;
    QComboBox* m_cashier;
    DisplayModel* m_model;
    QTableView* m_grid;
};

extern QPointer<BillQueryWindow> billQueryWindow;
extern QPointer<BillLinesViewer> billLinesViewer;
