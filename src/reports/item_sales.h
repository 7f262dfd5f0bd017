// "收费项目销售分析" (items ranked by quantity or sales) and "明细汇总查询" (quantity and amount per room and item).
#pragma once

#include <QDate>
#include <QPointer>

#include "reports/report_window.h"

class DisplayModel;
class QComboBox;
class QLineEdit;
class QRadioButton;

// Refills `sffxlsb` with one row per item of the settled lines of the range (optionally of one
// main category and one subcategory); the earlier rows stay when no line matches. Returns the
// number of items. Runs in the caller's transaction when one is open.
int RebuildItemSales(const QDate& from, const QDate& to, const QString& category, const QString& subcategory);

class ItemSalesWindow : public ReportWindow {
public:
    explicit ItemSalesWindow(QWidget* parent = nullptr);
    void query();
    void preview();
    static std::unique_ptr<BandedReport> printForm(const ReportRows& rows);

private:
    DateField* m_from;
    DateField* m_to;
    QComboBox* m_category;
    QComboBox* m_subcategory;
    QRadioButton* m_byQuantity;
    DisplayModel* m_model;
    QTableView* m_grid;
};

class RoomItemSummaryWindow : public ReportWindow {
public:
    explicit RoomItemSummaryWindow(QWidget* parent = nullptr);
    void query();
    void exportGrid();

private:
    QLineEdit* m_room;
    QLineEdit* m_item;
    DateField* m_from;
    DateField* m_to;
    DisplayModel* m_model;
    QTableView* m_grid;
};

extern QPointer<ItemSalesWindow> itemSalesWindow;
extern QPointer<RoomItemSummaryWindow> roomItemSummaryWindow;
