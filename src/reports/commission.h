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

// Deletes every row an earlier rebuild stored and stores one row per settled line checked out in
// [from 00:00:00, to 23:59:59] of an item marked "是" for commission, sold by a salesperson with a
// percent (only `salesman`'s lines when given). Rows of the checkout and of the card issue stay.
// progress(done, total) is called before each line. Returns the number of rows stored. Runs in the
// caller's transaction when one is open.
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
