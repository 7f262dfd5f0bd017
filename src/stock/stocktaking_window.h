// "库存盘点": the stocktaking sheet; "盘点查询": the finished stocktakes with their print form.
#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include "core/data_module.h"

class BandedReport;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

// The sheet's rows; only the count column "盘点实际数量" can be edited, and a count is stored at once.
class StocktakingSheetModel : public DisplayModel {
    Q_OBJECT
public:
    static constexpr int kCountColumn = 5;
    using DisplayModel::DisplayModel;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void reload();

private:
    QHash<int, double> m_counts; // counts stored since the sheet was read
};

class StocktakingWindow : public QWidget {
    Q_OBJECT
public:
    explicit StocktakingWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void takeSnapshot();
    void finish();
    // Enter in the count column: the count is stored and the next row's count is edited.
    void nextCount();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_categoryBox;
    QPushButton* m_queryButton; // 查询
    QPushButton* m_finishButton; // 盘点完成
    QPushButton* m_closeButton;
    QTableView* m_grid;
    StocktakingSheetModel* m_sheet;
    bool m_sheetOpen = false;
};

class StocktakingQueryWindow : public QWidget {
    Q_OBJECT
public:
    explicit StocktakingQueryWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void query();
    void print();
    void exportArchive();

private:
    QComboBox* m_categoryBox;
    QLineEdit* m_codeEdit;
    QPushButton* m_queryButton;
    QPushButton* m_printButton;
    QPushButton* m_exportButton;
    QPushButton* m_closeButton;
    QTableView* m_grid;
    DisplayModel* m_model;
};

// "产品盘点报表" over the rows the stocktaking query shows.
BandedReport& StocktakingReport();

extern QPointer<StocktakingWindow> stocktakingWindow;
extern QPointer<StocktakingQueryWindow> stocktakingQueryWindow;
