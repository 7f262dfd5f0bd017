// "产品入库查询" and "产品出库查询": archived lines, voids and line deletes, the list by document.
#include "stock/stock_history_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/money.h"
#include "core/routines.h"
#include "platform/report/report.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/grid_wheel.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/grid_export.h"
#include "stock/stock_screen_parts.h"

// Queries archived stock lines and acts on the one selected. runQuery turns the boxes into one SQL
// statement with named parameters and feeds both the grid model and the report of the kind, so
// print shows what the last query found and not what the boxes say now. voidDocument and
// deleteLine take the document number or iid from the current row, leave the stock change to the
// functions of stock_documents and query again. The reports live as long as the program and are
// shared by all windows of a kind.
QPointer<StockInHistoryWindow> stockInHistoryWindow;
QPointer<StockOutHistoryWindow> stockOutHistoryWindow;

namespace {

struct HistoryColumns {
    QString select; // the grid's columns, iid last
    QStringList headers;
};

HistoryColumns columnsOf(StockKind kind)
{
    // Both kinds select twelve columns with iid at index 11, which runQuery hides, and give eleven
    // headers for the rest. The trailing space lets the where clause be appended directly.
    if (kind == StockKind::In)
        return {QStringLiteral("select djh,cplb,xmmc,dw,rksl,jhdj,rkje,gysmc,rkrq,czy,zt,iid from cprkbbak "),
            {QStringLiteral("单据号"), QStringLiteral("产品类别"), QStringLiteral("项目名称"), QStringLiteral("单位"),
                QStringLiteral("入库数量"), QStringLiteral("进货单价"), QStringLiteral("入库金额"),
                QStringLiteral("供应商名称"), QStringLiteral("入库日期"), QStringLiteral("操作员"),
                QStringLiteral("状态")}};
    return {QStringLiteral("select djh,cplb,xmmc,dw,cksl,ckdj,ckje,ckrq,llr,czy,zt,iid from cpckbbak "),
        {QStringLiteral("单据号"), QStringLiteral("产品类别"), QStringLiteral("项目名称"), QStringLiteral("单位"),
            QStringLiteral("出库数量"), QStringLiteral("出库单价"), QStringLiteral("出库金额"),
            QStringLiteral("出库日期"), QStringLiteral("领料人"), QStringLiteral("操作员"), QStringLiteral("状态")}};
}

BandedReport* makeReport(StockKind kind)
{
    const bool in = kind == StockKind::In;
    const StockKindInfo& k = InfoOf(kind);
    auto* r = new BandedReport(in ? QStringLiteral("产品入库明细报表") : QStringLiteral("产品出库明细报表"));
    r->pageHeader().label(r->title(), 0, 0, 190).size(14).center();
    // Groups follow djh, which fits the order by djh in the statement that fills the report.
    ReportGroup& g = r->addGroup(QStringLiteral("djh"));
    g.header().label(QStringLiteral("凭证号"), 0, 0, 14);
    g.header().field(QStringLiteral("djh"), 15, 0, 40);
    g.header().label(QStringLiteral("日期"), 60, 0, 10);
    g.header().field(k.date, 71, 0, 25);
    QStringList titles {QStringLiteral("产品类别"), QStringLiteral("项目名称"), QStringLiteral("单位"),
        k.quantityCaption, QStringLiteral("单价"), QStringLiteral("金额")};
    QStringList fields {
        QStringLiteral("cplb"), QStringLiteral("xmmc"), QStringLiteral("dw"), k.quantity, k.price, k.amount};
    if (in) {
        titles << QStringLiteral("供应商名称") << QStringLiteral("状态");
        fields << QStringLiteral("gysmc") << QStringLiteral("zt");
    }
    // Eight positions cover the longer stock-in list of six common and two extra columns;
    // stock-out uses the first six. Adding a column needs another entry here, or the loop reads
    // past the end.
    const double x[] = {0, 25, 65, 80, 100, 120, 145, 175};
    for (int i = 0; i < titles.size(); ++i) {
        g.header().label(titles[i], x[i], 6, 24);
        auto& f = r->detail().field(fields[i], x[i], 0, 24);
        // Columns 4 and 5 are the unit price and the amount in both lists.
        if (i == 4 || i == 5)
            f.mask(QStringLiteral("0.00"));
    }
    g.footer().label(QStringLiteral("合计栏："), 40, 0, 20);
    // x[3] and x[5] put each sum under its quantity or amount column, at 80 and 120.
    g.footer().sum(k.quantity, x[3], 0, 20);
    g.footer().sum(k.amount, x[5], 0, 24).mask(QStringLiteral("0.00"));
    r->summary().label(QStringLiteral("总计栏"), 40, 2, 20);
    r->summary().sum(k.quantity, x[3], 2, 20);
    r->summary().sum(k.amount, x[5], 2, 24).mask(QStringLiteral("0.00"));
    return r;
}

// An editable box as wide as its longest entry leaves nothing for its line edit's margins and cursor,
// which then push a character of "所有类别" out of sight: it asks for one character more.
class RoomyComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    QSize sizeHint() const override { return roomier(QComboBox::sizeHint()); }
    QSize minimumSizeHint() const override { return roomier(QComboBox::minimumSizeHint()); }

private:
    QSize roomier(QSize size) const
    {
        // Both size hints go through here, so the preferred and the smallest width grow by the
        // same one character.
        size.rwidth() += fontMetrics().horizontalAdvance(QStringLiteral("字"));
        return size;
    }
};

} // namespace

BandedReport& StockHistoryReport(StockKind kind)
{
    // Both reports are built at the first call and never deleted; rows set by one window stay in
    // the shared report until the next query of that kind replaces them.
    static BandedReport* in = makeReport(StockKind::In);
    static BandedReport* out = makeReport(StockKind::Out);
    return kind == StockKind::In ? *in : *out;
}

StockHistoryWindow::StockHistoryWindow(StockKind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    const bool in = kind == StockKind::In;
    setObjectName(in ? QStringLiteral("TFormcprkcx") : QStringLiteral("TFormcpckcx"));
    setWindowTitle(in ? QStringLiteral("产品入库查询") : QStringLiteral("产品出库查询"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_categoryBox = new RoomyComboBox(this);
    m_categoryBox->setObjectName(QStringLiteral("ComboBox1"));
    m_categoryBox->setEditable(true);
    // A typed text must not become an entry, because runQuery accepts only categories it finds in
    // the box.
    m_categoryBox->setInsertPolicy(QComboBox::NoInsert);
    m_numberEdit = MakeEdit(this, "Edit1");
    m_fromField = MakeDateField(this, "Edit2", "BitBtn1");
    m_toField = MakeDateField(this, "Edit3", "BitBtn2");
    m_codeEdit = MakeEdit(this, "Edit4");
    m_normalButton = new QRadioButton(in ? QStringLiteral("正常入库") : QStringLiteral("正常出库"), this);
    m_normalButton->setObjectName(QStringLiteral("rb1"));
    // Both buttons share a parent, so checking one unchecks the other, and runQuery needs to ask
    // only this one.
    m_normalButton->setChecked(true);
    m_voidedButton = new QRadioButton(in ? QStringLiteral("入库作废") : QStringLiteral("出库作废"), this);
    m_voidedButton->setObjectName(QStringLiteral("rb2"));
    m_queryButton = MakeButton(this, "spSkinButton3", QStringLiteral("查询"));
    m_printButton = MakeButton(this, "spSkinButton1", QStringLiteral("打印"));
    m_closeButton = MakeButton(this, "spSkinButton2", QStringLiteral("返回"));
    m_voidButton
        = MakeButton(this, "spSkinButton4", in ? QStringLiteral("入库单整张作废") : QStringLiteral("出库单整张作废"));
    m_deleteButton = MakeButton(this, "spSkinButton5", QStringLiteral("删除一条记录"));
    m_model = new DisplayModel(this);
    m_model->setHeaders(columnsOf(kind).headers);
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", m_model);
    m_grid->verticalHeader()->hide();
    GridWheelRows::install(m_grid);

    auto* v = new QVBoxLayout(this);
    v->addWidget(MakeLabel(this, QStringLiteral("查询条件")));
    AddWidgetRow(v,
        {MakeLabel(this, QStringLiteral("产品类别")), m_categoryBox, MakeLabel(this, QStringLiteral("单据号")),
            m_numberEdit, MakeLabel(this, QStringLiteral("日期从")), m_fromField, MakeLabel(this, QStringLiteral("到")),
            m_toField, MakeLabel(this, QStringLiteral("拼音检索")), m_codeEdit});
    QList<QWidget*> buttons {
        m_normalButton, m_voidedButton, m_queryButton, m_printButton, m_voidButton, m_deleteButton};
    // The export button exists for stock-out alone; an empty grid is not exported.
    if (!in) {
        m_exportButton = MakeButton(this, "spSkinButton6", QStringLiteral("导出Excel"));
        buttons << m_exportButton;
        connect(m_exportButton, &QPushButton::clicked, this, [this] {
            if (m_model->rowCount() > 0)
                Guarded([this] { GridToExcel(m_grid); });
        });
    }
    buttons << m_closeButton;
    AddWidgetRow(v, buttons);
    v->addWidget(m_grid, 1);

    connect(m_fromField, &DateField::datePicked, m_toField->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(m_printButton, &QPushButton::clicked, this, [this] { Guarded([this] { print(); }); });
    connect(m_voidButton, &QPushButton::clicked, this, [this] { Guarded([this] { voidDocument(); }); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { Guarded([this] { deleteLine(); }); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    Guarded([this] {
        FillStockCategoryCombo(m_categoryBox);
        // Both dates start at today, so the first query covers a single day; nothing is queried
        // until the user asks.
        m_fromField->setDate(Clock::today());
        m_toField->setDate(Clock::today());
    });
}

BandedReport& StockHistoryWindow::report()
{
    return StockHistoryReport(m_kind);
}

// Returns false when an input is refused, before the grid or the report is touched, so the earlier
// result stays in both.
bool StockHistoryWindow::runQuery()
{
    const StockKindInfo& k = InfoOf(m_kind);
    const QString category = m_categoryBox->currentText();
    // The box is editable, so its text is checked against the entries; half a category name would
    // otherwise simply find nothing.
    if (m_categoryBox->findText(category, Qt::MatchExactly) < 0) {
        InfoBox(QStringLiteral("请选择产品类别！"));
        return false;
    }
    const std::optional<QDate> from = ReadDateBox(m_fromField->text(), QStringLiteral("日期从"));
    if (!from)
        return false;
    const std::optional<QDate> to = ReadDateBox(m_toField->text(), QStringLiteral("到"));
    if (!to)
        return false;
    QString sql = columnsOf(m_kind).select;
    QVariantMap params;
    // Each branch opens the where clause, which lets the later conditions begin with "and". Under
    // one category a typed number has to match as a whole; under all categories 12 would match 12,
    // 120 and 1234.
    if (category != kAllCategories) {
        sql += QStringLiteral("where cplb= :cplb ");
        params.insert(QStringLiteral("cplb"), category);
        if (!m_numberEdit->text().isEmpty()) {
            sql += QStringLiteral(" and djh= :djh");
            params.insert(QStringLiteral("djh"), m_numberEdit->text());
        }
    } else {
        // A prefix: an empty box matches every number.
        sql += QStringLiteral(" where djh like  :djh");
        params.insert(QStringLiteral("djh"), m_numberEdit->text() + QLatin1Char('%'));
    }
    // An invalid date leaves that side of the range open. Both limits are inclusive, so the same
    // day in both boxes finds the lines dated that day.
    if (from->isValid()) {
        sql += QStringLiteral(" and %1>= :from ").arg(k.date);
        params.insert(QStringLiteral("from"), dates::toDb(*from));
    }
    if (to->isValid()) {
        sql += QStringLiteral(" and %1<= :to ").arg(k.date);
        params.insert(QStringLiteral("to"), dates::toDb(*to));
    }
    if (!m_codeEdit->text().isEmpty()) {
        sql += QStringLiteral(" and pyjsm like :pyjsm ");
        params.insert(QStringLiteral("pyjsm"), m_codeEdit->text() + QLatin1Char('%'));
    }
    sql += QStringLiteral(" and zt= :zt  order by djh");
    // Only one state is listed at a time, so a document's normal and voided lines do not mix.
    params.insert(QStringLiteral("zt"), m_normalButton->isChecked() ? QStringLiteral("正常") : QStringLiteral("作废"));
    m_model->setStatement(sql, params, {QStringLiteral("djh"), QStringLiteral("rowid")});
    m_grid->setColumnHidden(11, true);
    report().setRows(LoadReportRows(sql, params));
    return true;
}

void StockHistoryWindow::query()
{
    // The message needs a query that ran; a refused input ends inside runQuery. The void and
    // delete paths call runQuery directly, so a list that becomes empty there shows no message.
    if (runQuery() && m_model->rowCount() == 0)
        InfoBox(QStringLiteral("没有您需要查询的数据！"));
}

void StockHistoryWindow::print()
{
    if (m_model->rowCount() == 0)
        return;
    // The form adds the amounts per document and in all: when their sizes no longer add up within what
    // Money holds, some sum would not, and the total is named instead of printing a wrong one.
    const StockKindInfo& k = InfoOf(m_kind);
    try {
        // The sign is dropped because 8 and -8 add to 0 although a partial sum reaches 8. No
        // subtotal can be larger in size than the sum of sizes, here 16, so when that fits, every
        // total fits.
        Money sizes;
        for (int r = 0; r < m_model->rowCount(); ++r) {
            const Money amount = Money::fromVariant(m_model->rawValue(r, k.amount));
            sizes += amount < Money() ? -amount : amount;
        }
    } catch (const MoneyOverflow&) {
        InfoBox(
            TotalRangeText(m_kind == StockKind::In ? QStringLiteral("入库金额合计") : QStringLiteral("出库金额合计")));
        return;
    }
    report().preview(this);
}

void StockHistoryWindow::voidDocument()
{
    const int row = CurrentStockRow(m_grid);
    if (row < 0)
        return;
    // The grid may be out of date, so this only spares the user a question; VoidStockDocument
    // itself moves and changes only lines still marked 正常.
    if (m_model->rawValue(row, QStringLiteral("zt")).toString() == QStringLiteral("作废")) {
        InfoBox(QStringLiteral("此单据号已是作废状态！"));
        return;
    }
    const QString number = m_model->rawValue(row, QStringLiteral("djh")).toString();
    const QString question = m_kind == StockKind::In ? QStringLiteral("您确定要整张作废入库单号为:")
                                                     : QStringLiteral("您确定要整张作废出库单号为:");
    if (!AskYesNo(question + number + QStringLiteral(" 单据吗？")))
        return;
    if (VoidStockDocument(m_kind, number) == StockOutcome::Failed) {
        InfoBox(QStringLiteral("作废失败！"));
        return;
    }
    // Querying again takes the conditions from the boxes, and with the normal state chosen the
    // voided lines leave the list.
    runQuery();
}

void StockHistoryWindow::deleteLine()
{
    const int row = CurrentStockRow(m_grid);
    if (row < 0)
        return;
    if (m_model->rawValue(row, QStringLiteral("zt")).toString() == QStringLiteral("作废")) {
        InfoBox(m_kind == StockKind::In ? QStringLiteral("此单据号已是作废状态！")
                                        : QStringLiteral("此条记录已是作废状态！"));
        return;
    }
    const QString item = m_model->rawValue(row, QStringLiteral("xmmc")).toString();
    if (!AskYesNo(QStringLiteral("您确定要删除项目名称:") + item + QStringLiteral(" 的一条选中记录吗？")))
        return;
    // The outcome Nothing, which means the line was already gone or voided, is not reported; the
    // new query below shows the list as it now stands.
    if (DeleteStockLine(m_kind, m_model->rawValue(row, QStringLiteral("iid")).toLongLong()) == StockOutcome::Failed) {
        InfoBox(QStringLiteral("作废失败！"));
        return;
    }
    runQuery();
}

// The kind goes to the base, which picks tables, titles and buttons from it.
StockInHistoryWindow::StockInHistoryWindow(QWidget* parent) : StockHistoryWindow(StockKind::In, parent) { }
StockOutHistoryWindow::StockOutHistoryWindow(QWidget* parent) : StockHistoryWindow(StockKind::Out, parent) { }
