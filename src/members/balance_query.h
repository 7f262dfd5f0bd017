// "余额查询" and "生日查询": member lists by balance and by birthday, both starting points for SMS.
#pragma once

#include <QPointer>
#include <QVariantMap>

#include <memory>

#include "members/member_query_window.h"

class BandedReport;
class QRadioButton;

// TFormyecxbb "余额查询报表".
std::unique_ptr<BandedReport> BalanceQueryReport();

// TFormyecx.
class BalanceQueryWindow : public MemberSmsQueryWindow {
    Q_OBJECT
public:
    explicit BalanceQueryWindow(QWidget* parent = nullptr);

    // m_smsOneButton BitBtn3; m_totals 充值合计, 余额合计

public Q_SLOTS:
    void query();
    void print();

private:
    QLineEdit* m_cardEdit; // Edit1 卡号
    QLineEdit* m_nameEdit; // Edit2 客户名称
    DateField* m_fromField; // Edit3 日期从
    DateField* m_toField; // Edit4 到
    QRadioButton* m_byCard; // 排序: 卡号
    QRadioButton* m_byCash; // 总充值
    QRadioButton* m_byBalance; // 余额
    QRadioButton* m_byIssueDate; // 办卡日期
    QPushButton* m_queryButton; // 查询
    QPushButton* m_printButton; // 打印
    QString m_sql;
    QVariantMap m_params;
};

// TFormsrcx.
class BirthdayQueryWindow : public MemberSmsQueryWindow {
    Q_OBJECT
public:
    explicit BirthdayQueryWindow(QWidget* parent = nullptr);

    // m_smsOneButton BitBtn6; m_totals 总人数

public Q_SLOTS:
    void query();
    void exportMembers();

private:
    DateField* m_fromField; // Edit1 日期从 (MM-DD)
    DateField* m_toField; // Edit2 到
    QPushButton* m_queryButton; // 查询
    QPushButton* m_exportButton; // 数据导出
};

extern QPointer<BalanceQueryWindow> balanceQueryWindow;
extern QPointer<BirthdayQueryWindow> birthdayQueryWindow;
