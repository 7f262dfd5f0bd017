// "办理卡新查询": the issued member cards that match the filters, their count, print, export and SMS.
#pragma once

#include <QDate>
#include <QPointer>
#include <QVariantMap>

#include <memory>

#include "members/member_query_window.h"

class BandedReport;

// The filter fields of the card query; an empty field adds no condition.
struct CardQueryFilter {
    QString cardPrefix; // always applied: khkh like text + "%"
    QDate from, to; // dbkrq bounds, invalid when empty
    QString issuedBy; // jsr
    QString birthday; // csrq "MM-DD"
    QString branch; // fd
};
// "select <columns> from fkb where khkh like :khkh …" with the filled filters' conditions.
QString CardQuerySql(const QString& columns, const CardQueryFilter& filter, QVariantMap* params);

// TFormfkbb "发卡报表" over the given rows.
std::unique_ptr<BandedReport> CardIssueReport();

class CardQueryWindow : public MemberSmsQueryWindow {
    Q_OBJECT
public:
    explicit CardQueryWindow(QWidget* parent = nullptr);

    // m_smsOneButton BitBtn9; m_totals 总发卡数

public Q_SLOTS:
    void query();
    void print();
    void exportMembers();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_cardEdit; // Edit1 卡号
    DateField* m_fromField; // Edit2 办卡日期>=
    DateField* m_toField; // Edit3 <=
    QLineEdit* m_operatorEdit; // Edit4 操作员
    QLineEdit* m_birthdayEdit; // Edit5 生日
    QLineEdit* m_branchEdit; // Edit6 分店
    QPushButton* m_queryButton; // 查询
    QPushButton* m_printButton; // 打印
    QPushButton* m_exportButton; // 导出会员
    bool readFilter(CardQueryFilter* filter);
    bool birthdayLengthOk();
    QString m_sql;
    QVariantMap m_params;
};

extern QPointer<CardQueryWindow> cardQueryWindow;
