// The sign-bill account query.
#include "reports/sign_bill_query.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "ledger/payment_methods.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/grid_export.h"

// Lists, for a date range, either the bills signed to company accounts or the bill lines whose
// remark marks a later payment. Each choice has its own model and grid, and the radio button
// decides which pair query() fills, showChoice() shows and exportGrid() exports. Switching only
// swaps the grids, so each keeps its last result until it is queried again. The constructor builds
// the controls, loads the companies and presets the dates, but runs no report query. The global
// pointer becomes null by itself when the window is destroyed.
QPointer<SignBillQueryWindow> signBillQueryWindow;

SignBillQueryWindow::SignBillQueryWindow(QWidget* parent)
    : ReportWindow("TFormqdcx", QStringLiteral("签单挂帐查询"), parent)
{
    QHBoxLayout* row = criteriaRow();
    std::tie(m_from, m_to) = addDateRange(row, QStringLiteral("日期从"));
    row->addWidget(MakeLabel(criteriaPanel(), QStringLiteral("挂帐单位")));
    m_company = new QComboBox(criteriaPanel());
    m_company->setObjectName(QStringLiteral("ComboBox1"));
    m_company->setMaxVisibleItems(20);
    row->addWidget(m_company);
    focusAfterPick(m_to, m_company);
    m_receivables = new QRadioButton(QStringLiteral("签单挂帐应收款"), criteriaPanel());
    m_receivables->setObjectName(QStringLiteral("rb1"));
    m_receivables->setChecked(true);
    auto* repaid = new QRadioButton(QStringLiteral("签单挂帐已收款"), criteriaPanel());
    repaid->setObjectName(QStringLiteral("rb2"));
    row->addWidget(m_receivables);
    row->addWidget(repaid);
    QPushButton* queryButton = addButton(row, "spSkinButton4", QStringLiteral("查询"));
    QPushButton* exportButton = addButton(row, "spSkinButton3", QStringLiteral("导出Excel"));
    QPushButton* backButton = addButton(row, "spSkinButton1", QStringLiteral("返回"));
    row->addStretch();
    m_standing = new DisplayModel(this);
    m_repaid = new DisplayModel(this);
    m_standingGrid = addGrid("DBGrid1", m_standing);
    m_repaidGrid = addGrid("DBGrid2", m_repaid);
    // The receivables button is checked before its signal is connected, so the matching first
    // state of the grids is set by hand here.
    m_repaidGrid->hide();
    connect(queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { Guarded([this] { exportGrid(); }); });
    connect(backButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    // Radio buttons with the same parent exclude each other, so this one button's toggling reports
    // a change in either direction.
    connect(m_receivables, &QRadioButton::toggled, this, [this] { showChoice(); });

    // The entry for all companies must stay first: query() takes index 0 to mean no company
    // filter.
    m_company->addItem(QStringLiteral("所有"));
    Query q(QStringLiteral("select dwbh,dwmc from qddwb  order by iid"));
    q.exec();
    // The number travels as the entry's data: a number with a blank is not cut.
    while (q.next())
        m_company->addItem(q.str(QStringLiteral("dwbh")) + QLatin1Char(' ') + q.str(QStringLiteral("dwmc")),
            q.str(QStringLiteral("dwbh")));
    m_company->setCurrentIndex(0);
    m_from->setDate(Clock::today().addDays(-30));
    m_to->setDate(Clock::today());
}

void SignBillQueryWindow::showChoice()
{
    m_standingGrid->setVisible(m_receivables->isChecked());
    m_repaidGrid->setVisible(!m_receivables->isChecked());
}

void SignBillQueryWindow::query()
{
    // Without a usable range nothing is run and the grids keep their rows.
    const auto range = ReadDateRange(m_from, m_to, QStringLiteral("请输入日期！"));
    if (!range)
        return;
    // Both statements use these two names; each branch adds the parameters only its own text
    // mentions.
    QVariantMap params {{QStringLiteral("from"), range->from}, {QStringLiteral("to"), range->to}};
    DisplayModel* model = m_receivables->isChecked() ? m_standing : m_repaid;
    if (m_receivables->isChecked()) {
        // The bills are matched by the caption text of the payment method. In the statement the
        // column is part of a concatenation, and a plain index on a column cannot serve such an
        // expression, which leaves the date condition to lead the search.
        params.insert(QStringLiteral("jzfs"), MethodInfo(MethodSignBill).caption);
        QString company;
        // Condition and parameter are added together, so :khkh is bound only when the statement
        // contains it.
        if (m_company->currentIndex() > 0) {
            company = QStringLiteral(" and h.khkh= :khkh");
            params.insert(QStringLiteral("khkh"), m_company->currentData().toString());
        }
        // The range is found by its date, not through the index of every sign bill ever written.
        // A bill whose company row is gone is still owed: it is listed with an empty company name.
        m_standing->setStatement(
            QStringLiteral(
                "select h.khkh,h.fjh,h.djsj,h.jzsj,h.xsje,h.zkhje,h.btje,h.cbje,h.qtje,h.rs,h.fpje,h.reallsh,h.sgdh,"
                "coalesce(c.dwmc,'') as dwmc from ftxhhzb h left join qddwb c on h.khkh=c.dwbh "
                "where h.djrq>= :from and h.djrq<= :to")
                + company + QStringLiteral(" and h.jzfs || '' = :jzfs order by h.fjh"),
            params, {QStringLiteral("h.fjh"), QStringLiteral("h.iid"), QStringLiteral("c.rowid")});
        // Headers go by position and must follow the order of the selected fields.
        m_standing->setHeaders({QStringLiteral("挂帐单位"), QStringLiteral("餐台号"), QStringLiteral("就餐时间"),
            QStringLiteral("挂帐时间"), QStringLiteral("消费金额"), QStringLiteral("打折后金额"),
            QStringLiteral("吧台金额"), QStringLiteral("厨部金额"), QStringLiteral("其它金额"), QStringLiteral("人数"),
            QStringLiteral("发票金额"), QStringLiteral("结帐单号"), QStringLiteral("手工单号")});
        // Counted from 0, column 13 is dwmc, the last selected field, for which the list above has
        // no header.
        m_standingGrid->setColumnHidden(13, true);
    } else {
        // Both marks are prefixes: the % accepts any ending. The brackets around the two LIKE
        // tests are needed because AND binds tighter than OR; without them, lines with the second
        // mark would come from any date.
        params.insert(QStringLiteral("signBillMark"), QStringLiteral("签单转%"));
        params.insert(QStringLiteral("debtMark"), QStringLiteral("欠款结帐转%"));
        // Found by the payment date, not through the remark's index (see the payment-method statistics).
        m_repaid->setStatement(
            QStringLiteral(
                "select bz,fjh,fjmc,xmmcbz,dw,zkd,sl,yfhdj,zkhje,khkh,jzsj,jzr from ftxhmxb "
                "where djrq>= :from and djrq<= :to and (bz || '' like :signBillMark or bz || '' like :debtMark ) "
                "order by fjh"),
            params, {QStringLiteral("fjh"), QStringLiteral("rowid")});
        // Twelve texts for the twelve selected fields, in the same order.
        m_repaid->setHeaders({QStringLiteral("备注"), QStringLiteral("房间号"), QStringLiteral("房间名称"),
            QStringLiteral("项目名称"), QStringLiteral("单位"), QStringLiteral("打几折"), QStringLiteral("数量"),
            QStringLiteral("单价"), QStringLiteral("实收金额"), QStringLiteral("客户卡号/签单"),
            QStringLiteral("记帐时间"), QStringLiteral("操作员")});
    }
    // An empty result also clears the model before the message appears.
    if (model->rowCount() == 0) {
        model->clear();
        InfoBox(QStringLiteral("没有查询到您需要的数据！"));
    }
}

// Exports the grid of the current choice, with the rows of its last query. An empty grid is passed
// over silently.
void SignBillQueryWindow::exportGrid()
{
    QTableView* grid = m_receivables->isChecked() ? m_standingGrid : m_repaidGrid;
    if (grid->model()->rowCount() > 0)
        GridToExcel(grid);
}
