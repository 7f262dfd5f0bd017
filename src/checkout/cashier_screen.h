// "前台收银管理": the cashier screen, choosing the rooms of one bill and opening the checkout dialog.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include "core/data_module.h"

class CashierWindow : public QWidget {
    Q_OBJECT
public:
    explicit CashierWindow(QWidget* parent = nullptr);
    ~CashierWindow() override;

public Q_SLOTS:
    void prepareOnShow();
    void chooseWaitingRoom();
    void giveBackChosenRoom();
    void chooseByNumber();
    void checkout();
    void back();

protected:
    void showEvent(QShowEvent* e) override;

private:
    DisplayModel* m_waitingModel;
    DisplayModel* m_chosenModel;
    DisplayModel* m_linesModel;
    QTableView* m_waitingGrid; // 待选包厢
    QTableView* m_chosenGrid; // 准备结帐包厢
    QTableView* m_linesGrid; // 消费清单
    QLineEdit* m_roomNoEdit;
    QPushButton* m_chooseButton; // 确定
    QPushButton* m_checkoutButton; // 结帐 (F7)
    QPushButton* m_backButton; // 返回 (F5)
    QLabel* m_totalLabel;
    void chooseRoom(const QString& roomNo, const QString& roomName);
    void openWaiting(const QString& roomNo = {});
    void openChosen();
    void openLines(bool byRoom);
    void showTotal();
};

extern QPointer<CashierWindow> cashierWindow;
