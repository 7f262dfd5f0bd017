// "日营业查询" (bills settled between two points in time) and "分类收入查询" (settled lines by subcategory).
#pragma once

#include <QPointer>

#include "reports/report_window.h"

// Declares the two query windows, whose query() fills the model that preview() and exportGrid()
// then read.
class DisplayModel;
class QTimeEdit;

class DailyBusinessWindow : public ReportWindow {
public:
    explicit DailyBusinessWindow(QWidget* parent = nullptr);
    void query();
    void preview();
    void exportGrid();
    static std::unique_ptr<BandedReport> printForm(const ReportRows& rows);

private:
    DateField* m_from;
    DateField* m_to;
    QTimeEdit* m_fromTime;
    QTimeEdit* m_toTime;
    DisplayModel* m_model;
    QTableView* m_grid;
};

class CategoryIncomeWindow : public ReportWindow {
public:
    explicit CategoryIncomeWindow(QWidget* parent = nullptr);
    void query();
    void preview();
    void exportGrid();
    static std::unique_ptr<BandedReport> printForm(const ReportRows& rows, const QVariant& total);

private:
    DateField* m_from;
    DateField* m_to;
    DisplayModel* m_model;
    QTableView* m_grid;
    // Total of the last query(), kept because preview() prints it below the rows of the model.
    QVariant m_total;
};

// A QPointer turns null by itself when its window is destroyed, so test it before use.
extern QPointer<DailyBusinessWindow> dailyBusinessWindow;
extern QPointer<CategoryIncomeWindow> categoryIncomeWindow;
