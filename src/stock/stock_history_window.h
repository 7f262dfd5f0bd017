// "产品入库查询" and "产品出库查询": archived lines by criteria, a whole document voided or one line
// deleted with its stock given back, and the list printed by document.
#pragma once

#include <QPointer>
#include <QWidget>

#include "core/data_module.h"
#include "stock/stock_documents.h"

class BandedReport;
class DateField;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

class StockHistoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit StockHistoryWindow(StockKind kind, QWidget* parent = nullptr);

public Q_SLOTS:
    void query();
    void print();
    void voidDocument();
    void deleteLine();

private:
    QComboBox* m_categoryBox; // accepts typed text, which selects no entry
    QLineEdit* m_numberEdit;
    DateField* m_fromField;
    DateField* m_toField;
    QLineEdit* m_codeEdit;
    QRadioButton* m_normalButton;
    QRadioButton* m_voidedButton;
    QPushButton* m_queryButton;
    QPushButton* m_printButton;
    QPushButton* m_closeButton;
    QPushButton* m_voidButton;
    QPushButton* m_deleteButton;
    QPushButton* m_exportButton = nullptr; // stock-out only
    QTableView* m_grid;
    DisplayModel* m_model;
    // Runs the criteria; false when they were refused (a message was shown).
    bool runQuery();
    BandedReport& report();
    StockKind m_kind;
};

class StockInHistoryWindow : public StockHistoryWindow {
    Q_OBJECT
public:
    explicit StockInHistoryWindow(QWidget* parent = nullptr);
};

class StockOutHistoryWindow : public StockHistoryWindow {
    Q_OBJECT
public:
    explicit StockOutHistoryWindow(QWidget* parent = nullptr);
};

// "产品入库明细报表" / "产品出库明细报表": the shown lines grouped by document.
BandedReport& StockHistoryReport(StockKind kind);

extern QPointer<StockInHistoryWindow> stockInHistoryWindow;
extern QPointer<StockOutHistoryWindow> stockOutHistoryWindow;
