// The birthday query: members whose birthday falls in a range of days of the year.
#include "members/balance_query.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "members/card_query_support.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/xls/grid_export.h"

// Finds members of `fkb` whose birthday `csrq` lies between two days of the year, lists and counts
// them, and exports them to a spreadsheet. Both ends are compared as the text in the date fields,
// with both days included. query() fills the grid, while exportMembers() runs a statement of its
// own from the fields as they are at that moment, so the two can differ once a field is edited.
QPointer<BirthdayQueryWindow> birthdayQueryWindow;

BirthdayQueryWindow::BirthdayQueryWindow(QWidget* parent)
    : MemberSmsQueryWindow("TFormsrcx", QStringLiteral("生日查询"), parent)
{
    auto* v = new QVBoxLayout(this);
    auto* criteria = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* h = new QHBoxLayout(criteria);
    m_fromField = MakeDateField(criteria, "Edit1", QStringLiteral(">>>"));
    // Both fields work without a year, in the form that query() compares with `csrq`.
    m_fromField->setMonthDayOnly(true);
    m_toField = MakeDateField(criteria, "Edit2", QStringLiteral(">>>"));
    m_toField->setMonthDayOnly(true);
    m_queryButton = MakeButton(criteria, "queryButton", QStringLiteral("查询"));
    m_exportButton = MakeButton(criteria, "exportButton", QStringLiteral("数据导出"));
    makeCloseButton(criteria);
    makeSmsControls(criteria, "BitBtn6");
    h->addWidget(MakeLabel(criteria, QStringLiteral("日期从")));
    h->addWidget(m_fromField);
    h->addWidget(MakeLabel(criteria, QStringLiteral("到")));
    h->addWidget(m_toField);
    for (QWidget* b : {m_queryButton, m_exportButton, m_smsOneButton, m_smsManyButton, m_closeButton})
        h->addWidget(b);
    h->addWidget(m_progress);
    h->addStretch(1);
    v->addWidget(criteria);
    addResult(v, {QStringLiteral("总人数")});

    // The leading zeros matter, since the comparison is by text: 9 March is "03-09", which sorts
    // before "03-10" and "11-01".
    const QString today = Clock::today().toString(QStringLiteral("MM-dd"));
    m_fromField->setText(today);
    m_toField->setText(today);
    connect(m_fromField, &DateField::datePicked, m_toField->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_fromField->edit(), &QLineEdit::returnPressed, m_toField->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_toField->edit(), &QLineEdit::returnPressed, this, [this] { Guarded([this] { query(); }); });
    onClick(m_queryButton, [this] { query(); });
    onClick(m_exportButton, [this] { exportMembers(); });
}

void BirthdayQueryWindow::query()
{
    // Both ends are needed. With one missing, the list shown so far stays as it is.
    if (m_fromField->text().isEmpty() || m_toField->text().isEmpty())
        return;
    m_model->setStatement(QStringLiteral("select * from fkb where csrq>= :from and csrq<= :to order by csrq"),
        {{QStringLiteral("from"), m_fromField->text()}, {QStringLiteral("to"), m_toField->text()}},
        {QStringLiteral("csrq"), QStringLiteral("rowid")});
    m_queried = true;
    ArrangeColumns(m_grid,
        {{"khkh", QStringLiteral("卡号")}, {"khmc", QStringLiteral("客户名称")}, {"tell", QStringLiteral("联系电话")},
            {"csrq", QStringLiteral("生日")}});
    ShowFirstRow(m_grid);
    // Undoes the `m_queried` mark set above and zeroes the old count before the message appears.
    if (m_model->rowCount() == 0) {
        m_totals->setAllZero();
        m_model->clear();
        m_queried = false;
        InfoBox(QStringLiteral("没有找到您需要的数据!"));
        return;
    }
    // Counts rows of `fkb`, so someone holding two cards counts twice.
    m_totals->setValue(0, QString::number(m_model->rowCount()));
}

void BirthdayQueryWindow::exportMembers()
{
    // The heading names repeat the aliases of the select and must be changed together with them.
    const TextRows rows
        = StatementTextRows(QStringLiteral("select khkh as 卡号,khmc as 客户名称,tell as 电话,csrq as 生日 from fkb "
                                           "where csrq>= :from and csrq<= :to order by csrq"),
            {{QStringLiteral("from"), m_fromField->text()}, {QStringLiteral("to"), m_toField->text()}},
            {QStringLiteral("卡号"), QStringLiteral("客户名称"), QStringLiteral("电话"), QStringLiteral("生日")});
    // The first row is the headings, so a size of 1 means no member matched and no spreadsheet is
    // written.
    if (rows.size() == 1) {
        InfoBox(QStringLiteral("请先点击查询!"));
        return;
    }
    SaveRowsToXls(this, rows, QStringLiteral("会员生日"));
}
