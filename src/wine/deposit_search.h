// "酒取出管理" and "酒水存取明细记录查询": deposits found by customer, card, date and state; the
// take-out window also changes a deposit's state and deletes deposits.
#pragma once

#include <QPointer>
#include <QWidget>

class DateField;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class WineRowsModel;

class DepositSearchWindow : public QWidget {
    Q_OBJECT
public Q_SLOTS:
    void search();
    void pickCustomer();
    void exportList();
    void back();

protected:
    QLineEdit* m_customerEdit; // 客户姓名或电话
    QPushButton* m_customerButton; // >>> beside it
    QLineEdit* m_cardEdit; // 卡号/编号
    DateField* m_fromField; // 存入日期从
    DateField* m_toField; // 到
    QComboBox* m_stateBox; // 酒取出状态
    QPushButton* m_findButton; // 查询
    QPushButton* m_searchButton; // the hidden search that 查询 presses
    QPushButton* m_exportButton; // 导出Excel
    QPushButton* m_backButton; // 返回
    QTableView* m_grid;
    WineRowsModel* m_deposits;
    // daysBack: the first date shown; takeOut: the newest deposit is selected after a search.
    DepositSearchWindow(const char* objectName, const QString& caption, int daysBack, const QString& state,
        bool takeOut, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QHBoxLayout* m_buttonRow;

private:
    bool m_prepared = false;
    int m_daysBack;
    QString m_initialState;
    bool m_newestLast;
};

class TakeOutWindow : public DepositSearchWindow {
    Q_OBJECT
public:
    explicit TakeOutWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void takeOut();
    void deleteDeposit();

private:
    QPushButton* m_takeOutButton; // 取出
    QPushButton* m_deleteButton; // 删除
};

class DepositHistoryWindow : public DepositSearchWindow {
    Q_OBJECT
public:
    explicit DepositHistoryWindow(QWidget* parent = nullptr);
};

extern QPointer<TakeOutWindow> takeOutWindow;
extern QPointer<DepositHistoryWindow> depositHistoryWindow;
