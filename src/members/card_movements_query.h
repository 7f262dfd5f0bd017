// The read-only lists of card history: recharges, refunds, lost cards and reissues.
#pragma once

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <memory>

#include "members/card_query_support.h"

class BandedReport;
class DateField;
class DisplayModel;
class QLineEdit;
class QPushButton;
class QTableView;
class TotalsBar;

// TFormczcxbb "充值查询报表".
std::unique_ptr<BandedReport> RechargeQueryReport();

// What every history list has: its grid, 查询, 返回 and 帮助&H.
class CardHistoryWindow : public QWidget {
    Q_OBJECT
public Q_SLOTS:
    virtual void query() = 0;

protected:
    QTableView* m_grid;
    QPushButton* m_queryButton; // 查询
    QPushButton* m_closeButton; // 返回
    QPushButton* m_helpButton; // 帮助&H
    CardHistoryWindow(const char* objectName, const QString& caption, int helpTopic, QWidget* parent);
    // Lays out the criteria panel (its fields already added to criteria()) and the buttons.
    void finishLayout(const QList<QPushButton*>& extraButtons = {});
    QWidget* criteria() const { return m_criteria; }
    void addCriterion(const QString& caption, QWidget* field);
    // Runs the grid's statement and shows these columns.
    void showResult(const QString& sql, const QVariantMap& params, const QList<GridColumn>& columns);
    // An empty result: the grid is emptied.
    void clearResult();
    DisplayModel* m_model;
    QString m_sql;
    QVariantMap m_params;

private:
    QWidget* m_criteria;
};

// TFormczcx "充值查询": recharge and issue vouchers.
class RechargeQueryWindow : public CardHistoryWindow {
    Q_OBJECT
public:
    explicit RechargeQueryWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void query() override;
    void print();

private:
    QLineEdit* m_cardEdit; // 卡号
    QLineEdit* m_nameEdit; // 客户名称
    DateField* m_fromField; // 日期从
    DateField* m_toField; // 到
    QLineEdit* m_branchEdit; // 分店
    QPushButton* m_printButton; // 查询预览
    TotalsBar* m_totals; // 发卡金额合计, 充值金额合计, 总金额合计
};

// TFormtkcx "退卡查询".
class RefundQueryWindow : public CardHistoryWindow {
    Q_OBJECT
public:
    explicit RefundQueryWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void query() override;

private:
    QLineEdit* m_cardEdit; // 卡号
    TotalsBar* m_totals; // 总记录数, 总金额
};

// TFormgscx "挂失查询": cards reported lost now.
class LossQueryWindow : public CardHistoryWindow {
    Q_OBJECT
public:
    explicit LossQueryWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void query() override;

private:
    QLineEdit* m_cardEdit; // 卡号
};

// TFormbkcx "补卡查询": cards reissued under a new number.
class ReissueQueryWindow : public CardHistoryWindow {
    Q_OBJECT
public:
    explicit ReissueQueryWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void query() override;

private:
    QLineEdit* m_oldCardEdit; // 原卡号
    QLineEdit* m_nameEdit; // 姓名
};

extern QPointer<RechargeQueryWindow> rechargeQueryWindow;
extern QPointer<RefundQueryWindow> refundQueryWindow;
extern QPointer<LossQueryWindow> lossQueryWindow;
extern QPointer<ReissueQueryWindow> reissueQueryWindow;
