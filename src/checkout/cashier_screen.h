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

    QTableView* DBGrid1;  // 待选包厢
    QTableView* DBGrid2;  // 准备结帐包厢
    QTableView* DBGrid3;  // 消费清单
    QLineEdit* Edit1;
    QPushButton* spSkinButton5;  // 确定
    QPushButton* spSkinButton2;  // 结帐 (F7)
    QPushButton* spSkinButton3;  // 返回 (F5)
    QLabel* lhj;
    DisplayModel* qdxcx;
    DisplayModel* qzb;
    DisplayModel* qqd;

public Q_SLOTS:
    void FormShow();
    void DBGrid1DblClick();
    void DBGrid2DblClick();
    void spSkinButton5Click();
    void spSkinButton2Click();
    void spSkinButton3Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void chooseRoom(const QString& fjh, const QString& fjmc);
    void openWaiting(const QString& fjh = {});
    void openChosen();
    void openLines(bool byRoom);
    void showTotal();
};

extern QPointer<CashierWindow> Formsygl;
