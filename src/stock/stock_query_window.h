// "库存查询": the stock list with its alarm colour, print form, export, row delete, and the alarm
// level dialog "库存报警设置".
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "core/data_module.h"

class BandedReport;
class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

// The stock rows; text is red where the alarm level is above the stock.
class StockListModel : public DisplayModel {
    Q_OBJECT
public:
    using DisplayModel::DisplayModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

class AlarmLevelDialog : public QDialog {
    Q_OBJECT
public:
    // The item and its present alarm level are shown; 确定 stores the typed level.
    AlarmLevelDialog(const QString& item, const QString& level, QWidget* parent = nullptr);

public Q_SLOTS:
    void save();

private:
    QLineEdit* m_itemEdit;
    QLineEdit* m_levelEdit;
    QPushButton* m_okButton;
    QPushButton* m_backButton;
};

class StockQueryWindow : public QWidget {
    Q_OBJECT
public:
    explicit StockQueryWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void query();
    void print();
    void exportStock();
    void deleteRow();
    void setAlarmLevel();

private:
    QComboBox* m_categoryBox;
    QLineEdit* m_codeEdit;
    QPushButton* m_queryButton;
    QPushButton* m_printButton;
    QPushButton* m_exportButton;
    QPushButton* m_closeButton;
    QPushButton* m_alarmButton;
    QAction* m_deleteRowAction;
    QTableView* m_grid;
    StockListModel* m_model;
    // Runs the current criteria; false (with the message) when no category entry is chosen.
    bool runQuery();
};

// "产品库存报表" over the rows the stock query shows.
BandedReport& StockReport();

extern QPointer<StockQueryWindow> stockQueryWindow;
