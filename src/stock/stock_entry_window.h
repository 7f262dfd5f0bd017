// "产品入库" and "产品出库": lines of a stock document found in the item list, collected and saved.
#pragma once

#include <QPointer>
#include <QWidget>

#include "stock/stock_documents.h"

// Declares one entry screen for both kinds of document; the kind is fixed at construction, and the
// two subclasses do no more than choose it. The slots work on two models: m_items, filled by
// queryItems, and m_lines, filled by reloadLines after lines are added, deleted or saved.
class DateField;
class DisplayModel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

class StockEntryWindow : public QWidget {
    Q_OBJECT
public:
    explicit StockEntryWindow(StockKind kind, QWidget* parent = nullptr);
    StockKind kind() const { return m_kind; }

public Q_SLOTS:
    void addLine();
    void deleteLine();
    void save();
    void queryItems();

private:
    QLineEdit* m_numberEdit; // 单据号
    QLineEdit* m_personEdit; // 入库人 / 出库人
    DateField* m_dateField; // 入库日期 / 出库日期
    QLineEdit* m_searchEdit; // 拼音检索码/名称
    QLineEdit* m_quantityEdit;
    QLineEdit* m_priceEdit;
    QComboBox* m_receiverBox = nullptr; // 领料人 (stock-out)
    QComboBox* m_categoryBox;
    QPushButton* m_addButton;
    QPushButton* m_saveButton;
    QPushButton* m_closeButton;
    QPushButton* m_deleteButton;
    QPushButton* m_helpButton = nullptr;
    QTableView* m_itemGrid;
    QTableView* m_linesGrid;
    DisplayModel* m_items;
    DisplayModel* m_lines;
    void startAfresh();
    void reloadLines();
    void refreshItems();
    StockKind m_kind;
};

// A type of its own gives the screen its own global QPointer, from which the command code deduces
// the window to open.
class StockInWindow : public StockEntryWindow {
    Q_OBJECT
public:
    explicit StockInWindow(QWidget* parent = nullptr);
};

class StockOutWindow : public StockEntryWindow {
    Q_OBJECT
public:
    explicit StockOutWindow(QWidget* parent = nullptr);
};

extern QPointer<StockInWindow> stockInWindow;
extern QPointer<StockOutWindow> stockOutWindow;
