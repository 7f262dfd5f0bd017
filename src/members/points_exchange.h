// "积分兑换" and "积分兑换查询": points exchanged for gifts, listed, printed and reversed.
#pragma once

#include <QPointer>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "members/member_query_window.h"
#include "members/points_exchange_ops.h"

class BandedReport;
class QRadioButton;

// TFormjfdh.
class PointsExchangeWindow : public QWidget {
    Q_OBJECT
public:
    explicit PointsExchangeWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void lookUp();
    void exchange();

private:
    QLineEdit* m_cardEdit; // Edit1 会员卡号
    QLineEdit* m_passwordEdit; // Edit2 会员密码
    QPushButton* m_lookupButton; // 查询
    QLineEdit* m_nameEdit; // Edit3 会员名称
    QLineEdit* m_phoneEdit; // Edit4 联系电话
    QLineEdit* m_addressEdit; // Edit5 联系地址
    QLineEdit* m_pointsEdit; // Edit6 可兑换积分
    QLineEdit* m_exchangeEdit; // Edit7 准备兑换积分
    QLineEdit* m_remarkEdit; // Edit8 备注
    QPushButton* m_exchangeButton; // 兑换
    QPushButton* m_closeButton; // 返回
    QPushButton* m_helpButton; // 帮助&H
    void clearMember();
    std::optional<ExchangeCard> m_card; // the card of the last lookup
};

// TFormjfdhcxbb "积分兑换明细表".
std::unique_ptr<BandedReport> PointsExchangeReport();

// TFormjfdhcx.
class PointsExchangeQueryWindow : public MemberQueryWindow {
    Q_OBJECT
public:
    explicit PointsExchangeQueryWindow(QWidget* parent = nullptr);

    // m_totals 兑换积分合计

public Q_SLOTS:
    void query();
    void print();
    void reverse();

private:
    DateField* m_fromField; // Edit1 日期从
    DateField* m_toField; // Edit2 到
    QLineEdit* m_cardEdit; // Edit3 会员卡号
    QRadioButton* m_normalRadio; // 正常
    QRadioButton* m_reversedRadio; // 冲正
    QPushButton* m_queryButton; // 查询
    QPushButton* m_printButton; // 打印预览
    QPushButton* m_reverseButton; // 兑换冲正
    // The list and its total for the fields' dates, card and state; false when it is empty.
    bool runList();
    QString m_sql;
    QVariantMap m_params;
};

extern QPointer<PointsExchangeWindow> pointsExchangeWindow;
extern QPointer<PointsExchangeQueryWindow> pointsExchangeQueryWindow;
