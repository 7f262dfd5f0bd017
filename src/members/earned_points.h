// "消费积分生成查询": the points member cards earned at checkout, by date range and card.
#pragma once

#include <QPointer>

#include "members/member_query_window.h"

// TFormjfsc.
class EarnedPointsWindow : public MemberQueryWindow {
    Q_OBJECT
public:
    explicit EarnedPointsWindow(QWidget* parent = nullptr);

    // m_totals 积分合计

public Q_SLOTS:
    void query();
    void exportRows();

private:
    DateField* m_fromField; // Edit1 日期从
    DateField* m_toField; // Edit2 到
    QLineEdit* m_cardEdit; // Edit3 会员卡号
    QPushButton* m_queryButton; // 查询
    QPushButton* m_exportButton; // 导出Excel
    // The dates of the fields; false (with a message) when either is empty or not a date.
    bool readDates(QDate* from, QDate* to);
};

extern QPointer<EarnedPointsWindow> earnedPointsWindow;
