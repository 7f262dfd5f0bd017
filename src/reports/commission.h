// "业务员提成查询": percentage commission of salespeople rebuilt from the settled lines, its list and summary.
#pragma once

#include <QDate>
#include <QPointer>

#include "reports/report_window.h"

#include <functional>

class DisplayModel;
class QComboBox;
class QProgressBar;
class QTabWidget;

// The source mark of the commission rows this report writes (`ygtcb.tcly`).
extern const QString kRebuiltCommissionSource;

// The commission rows of the report rebuilt for the range in one transaction (RebuildReportCommission);
// progress(done, total) is called at most ten times a second. Returns the number of rows stored.
int RebuildCommission(
    const QDate& from, const QDate& to, const QString& salesman, const std::function<void(int, int)>& progress = {});

class CommissionWindow : public ReportWindow {
public:
    explicit CommissionWindow(QWidget* parent = nullptr);
    void rebuild();
    void summarise();

private:
    QTabWidget* m_pages;
    DateField* m_from;
    DateField* m_to;
    DateField* m_summaryFrom;
    DateField* m_summaryTo;
    QComboBox* m_salesman;
    QComboBox* m_summarySalesman;
    QProgressBar* m_progress;
    DisplayModel* m_lines;
    DisplayModel* m_summary;
    QTableView* m_linesGrid;
    QTableView* m_summaryGrid;
    QStatusBar* m_linesBar;
    QStatusBar* m_summaryBar;
};

extern QPointer<CommissionWindow> commissionWindow;
