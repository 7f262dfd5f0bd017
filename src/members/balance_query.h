// "余额查询" and "生日查询": member lists by balance and by birthday, both starting points for SMS.
#pragma once

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class BandedReport;
class DateField;
class DisplayModel;
class MemberSmsSender;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class SmsFailurePanel;
class TotalsBar;

// TFormyecxbb "余额查询报表".
std::unique_ptr<BandedReport> BalanceQueryReport();

// TFormyecx.
class BalanceQueryWindow : public QWidget {
    Q_OBJECT
public:
    explicit BalanceQueryWindow(QWidget* parent = nullptr);
    ~BalanceQueryWindow() override;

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
    QPushButton* m_closeButton; // 返回
    QPushButton* m_smsOneButton; // BitBtn3 单个发短信
    QPushButton* m_smsManyButton; // BitBtn10 批量发短信
    QTableView* m_grid;
    TotalsBar* m_totals; // 充值合计, 余额合计
    SmsFailurePanel* m_failures; // Panel3
    QLabel* m_progress; // lts
    DisplayModel* model() const { return m_model; }

public Q_SLOTS:
    void query();
    void print();
    void sendToOne();
    void sendToMany();

private:
    DisplayModel* m_model;
    std::unique_ptr<MemberSmsSender> m_sms;
    QString m_sql;
    QVariantMap m_params;
};

// TFormsrcx.
class BirthdayQueryWindow : public QWidget {
    Q_OBJECT
public:
    explicit BirthdayQueryWindow(QWidget* parent = nullptr);
    ~BirthdayQueryWindow() override;

    DateField* m_fromField; // Edit1 日期从 (MM-DD)
    DateField* m_toField; // Edit2 到
    QPushButton* m_queryButton; // 查询
    QPushButton* m_exportButton; // 数据导出
    QPushButton* m_closeButton; // 返回
    QPushButton* m_smsOneButton; // BitBtn6 单个发短信
    QPushButton* m_smsManyButton; // BitBtn10 批量发短信
    QTableView* m_grid;
    TotalsBar* m_totals; // 总人数
    SmsFailurePanel* m_failures; // Panel3
    QLabel* m_progress; // lts
    DisplayModel* model() const { return m_model; }

public Q_SLOTS:
    void query();
    void exportMembers();
    void sendToOne();
    void sendToMany();

private:
    DisplayModel* m_model;
    std::unique_ptr<MemberSmsSender> m_sms;
    bool m_queried = false;
};

extern QPointer<BalanceQueryWindow> balanceQueryWindow;
extern QPointer<BirthdayQueryWindow> birthdayQueryWindow;
