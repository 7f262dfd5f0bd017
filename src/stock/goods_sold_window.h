// "商品消费出库查询": the goods that checkout took out of stock, line by line and per item.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

// Declares a window with two parallel sets of controls, one for the line-by-line query and one for
// the per-item query, each with its own date range, name box, buttons, grid, model and totals bar,
// so the two can hold different conditions and results side by side.
class DateField;
class DisplayModel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TotalsBar;

class GoodsSoldWindow : public QWidget {
    Q_OBJECT
public:
    explicit GoodsSoldWindow(QWidget* parent = nullptr);
    ~GoodsSoldWindow() override;

    // 明细查询
    // 汇总查询

public Q_SLOTS:
    void queryDetail();
    void querySummary();

private:
    QTabWidget* m_pages;
    DateField* m_detailFrom;
    DateField* m_detailTo;
    QLineEdit* m_detailName;
    QPushButton* m_detailQueryButton;
    QPushButton* m_detailExportButton;
    QPushButton* m_detailCloseButton;
    QTableView* m_detailGrid;
    DisplayModel* m_detail;
    TotalsBar* m_detailTotals;
    DateField* m_summaryFrom;
    DateField* m_summaryTo;
    QLineEdit* m_summaryName;
    QPushButton* m_summaryQueryButton;
    QPushButton* m_summaryExportButton;
    QPushButton* m_summaryCloseButton;
    QTableView* m_summaryGrid;
    DisplayModel* m_summary;
    TotalsBar* m_summaryTotals;
};

// A QPointer becomes null when its window is destroyed, which tells callers that this window is
// gone.
extern QPointer<GoodsSoldWindow> goodsSoldWindow;
