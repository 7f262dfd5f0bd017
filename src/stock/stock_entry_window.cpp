// "产品入库" and "产品出库": lines of a stock document found in the item list, collected and saved.
#include "stock/stock_entry_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/staff_names.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/grid_wheel.h"
#include "platform/widgets/help_guide.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "stock/stock_screen_parts.h"

#include <utility>

// Lets the user pick an item in a list on the left and gather document lines on the right. Both
// screens are one class whose constructor branches on the kind. Typing or choosing a category
// refills m_items; addLine passes the current item and the boxes to AddStockLine, and reloadLines
// shows the work table again. A save archives all those lines, after which the lines, the document
// number and the item stock are read anew. The two globals become null when their window is
// destroyed, which WA_DeleteOnClose ties to closing.
QPointer<StockInWindow> stockInWindow;
QPointer<StockOutWindow> stockOutWindow;

namespace {

// A box reached by Enter, or sent back to after a refusal, has its text selected, so what is typed next
// replaces the "1", "0" or last receiver it holds.
void FocusAndSelect(QWidget* to)
{
    to->setFocus();
    // A combo box that is not editable has no line edit; it takes the focus and nothing is
    // selected.
    if (auto* edit = qobject_cast<QLineEdit*>(to))
        edit->selectAll();
    else if (auto* box = qobject_cast<QComboBox*>(to); box && box->lineEdit())
        box->lineEdit()->selectAll();
}

// Every column takes the width of its contents except the item name, which gives way, so that the
// quantities at the right end stay in sight without scrolling.
void FitColumnsAroundName(QTableView* grid, const DisplayModel* model)
{
    QHeaderView* header = grid->horizontalHeader();
    // The call without a column sets every section, so it has to come before the exception for the
    // name; the other order would undo the stretch. Without an xmmc column, indexOf gives -1 and
    // all columns keep their content width.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (const int name = model->record().indexOf(QStringLiteral("xmmc")); name >= 0)
        header->setSectionResizeMode(name, QHeaderView::Stretch);
}

} // namespace

// Builds the controls, connects them, and only then loads data. m_receiverBox and m_helpButton are
// created for stock-out alone and stay null for stock-in.
StockEntryWindow::StockEntryWindow(StockKind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    const bool in = kind == StockKind::In;
    const StockKindInfo& k = InfoOf(kind);
    setObjectName(in ? QStringLiteral("TFormcprk") : QStringLiteral("TFormcpck"));
    setWindowTitle(in ? QStringLiteral("产品入库") : QStringLiteral("产品出库"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_numberEdit = MakeEdit(this, "Edit3");
    m_personEdit = MakeEdit(this, "Edit4");
    m_dateField = MakeDateField(this, "Edit5", "BitBtn2");
    m_searchEdit = MakeEdit(this, "Edit1");
    m_quantityEdit = MakeEdit(this, "Edit2");
    m_priceEdit = MakeEdit(this, "Edit6");
    NumericKeyFilter::install(m_quantityEdit);
    NumericKeyFilter::install(m_priceEdit);
    m_categoryBox = new QComboBox(this);
    m_categoryBox->setObjectName(QStringLiteral("ComboBox1"));
    m_addButton = MakeButton(this, "spSkinButton1", QStringLiteral("添加"));
    m_saveButton = MakeButton(this, "spSkinButton2", QStringLiteral("保存"));
    m_closeButton = MakeButton(this, "spSkinButton3", QStringLiteral("返回"));
    m_deleteButton = MakeButton(this, "spSkinButton4", QStringLiteral("删除一条"));
    m_items = new DisplayModel(this);
    m_itemGrid = MakeReadOnlyGrid(this, "DBGrid2", m_items);
    m_itemGrid->setToolTip(QStringLiteral("双击可以新增消费"));
    m_lines = new DisplayModel(this);
    m_linesGrid = MakeReadOnlyGrid(this, "DBGrid1", m_lines);
    for (auto [g, model] : {std::pair {m_itemGrid, m_items}, std::pair {m_linesGrid, m_lines}}) {
        g->verticalHeader()->hide();
        GridWheelRows::install(g);
        // After the header's own handling of the reset, which forgets the per-column modes.
        connect(model, &QAbstractItemModel::modelReset, g, [g, model] { FitColumnsAroundName(g, model); });
    }

    auto* finder = new QGroupBox(QStringLiteral("项目清单"), this);
    auto* fg = new QGridLayout;
    fg->addWidget(MakeLabel(this, QStringLiteral("拼音检索码/名称")), 0, 0);
    fg->addWidget(m_searchEdit, 0, 1);
    fg->addWidget(MakeLabel(this, k.quantityCaption), 0, 2);
    fg->addWidget(m_quantityEdit, 0, 3);
    fg->addWidget(MakeLabel(this, k.priceCaption), 1, 2);
    fg->addWidget(m_priceEdit, 1, 3);
    fg->addWidget(MakeLabel(this, QStringLiteral("查看类别")), 1, 0);
    fg->addWidget(m_categoryBox, 1, 1);
    if (!in) {
        m_receiverBox = new QComboBox(this);
        m_receiverBox->setObjectName(QStringLiteral("ComboBox2"));
        // Editable has to be set before lineEdit() is used below, which returns null for a plain
        // combo box.
        m_receiverBox->setEditable(true);
        m_receiverBox->setInsertPolicy(QComboBox::NoInsert); // a typed receiver is stored, not listed
        m_receiverBox->setMaxVisibleItems(30);
        // A typed receiver is limited to the size reported for the llr column of cpckb; a size of
        // 0 or less sets no limit.
        if (int size = dataModule().ColumnSize(QStringLiteral("cpckb"), QStringLiteral("llr")); size > 0)
            m_receiverBox->lineEdit()->setMaxLength(size);
        fg->addWidget(MakeLabel(this, QStringLiteral("领料人")), 2, 2);
        fg->addWidget(m_receiverBox, 2, 3);
        fg->addWidget(MakeLabel(this, QStringLiteral("提示:请先输入好出库数量")), 0, 4);
        fg->addWidget(MakeLabel(this, QStringLiteral("和单价再双击下面")), 1, 4);
        fg->addWidget(MakeLabel(this, QStringLiteral("的一行记录！")), 2, 4);
    } else {
        fg->addWidget(MakeLabel(this, QStringLiteral("提示：添加完这后请")), 0, 4);
        fg->addWidget(MakeLabel(this, QStringLiteral("点击右下边的保存按钮")), 1, 4);
    }
    fg->addWidget(m_addButton, 2, 1);
    auto* fv = new QVBoxLayout(finder);
    fv->addLayout(fg);
    if (in)
        fv->addWidget(MakeLabel(this, QStringLiteral("提示：输入好入库数量和购进单价后双击下面一行记录！")));
    fv->addWidget(m_itemGrid, 1);
    fv->addWidget(MakeLabel(this, QStringLiteral("提示：双击网络中一条记录可以新增")));

    auto* document = new QGroupBox(in ? QStringLiteral("产品入库单") : QStringLiteral("产品出库单"), this);
    auto* dh = new QHBoxLayout;
    dh->addWidget(MakeLabel(this, QStringLiteral("单据号")));
    dh->addWidget(m_numberEdit);
    dh->addWidget(MakeLabel(this, in ? QStringLiteral("入库人") : QStringLiteral("出库人")));
    dh->addWidget(m_personEdit);
    dh->addWidget(MakeLabel(this, k.dateCaption));
    dh->addWidget(m_dateField);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_saveButton, m_closeButton, m_deleteButton})
        buttons->addWidget(b);
    if (!in) {
        m_helpButton = MakeButton(this, "BitBtn9", QStringLiteral("帮助&H"));
        buttons->addWidget(m_helpButton);
        connect(m_helpButton, &QPushButton::clicked, this, [] { OpenHelpGuide(help_topic::kStockOut); });
    }
    auto* dv = new QVBoxLayout(document);
    dv->addLayout(dh);
    dv->addWidget(m_linesGrid, 1);
    dv->addLayout(buttons);

    auto* h = new QHBoxLayout(this);
    h->addWidget(finder, 1);
    h->addWidget(document, 1);

    // textChanged also fires when code changes the text, so clearing a filled box in startAfresh
    // lists the items again too.
    connect(m_searchEdit, &QLineEdit::textChanged, this, [this] { queryItems(); });
    connect(m_categoryBox, &QComboBox::currentIndexChanged, this, [this] {
        // A category change lists the category whatever the search box holds.
        Guarded([this] {
            QVariantMap params;
            m_items->setStatement(
                ItemListStatement(QString(), m_categoryBox->currentText(), &params), params, {QStringLiteral("xmmc"), QStringLiteral("iid")});
        });
    });
    auto enterMovesTo = [this](QLineEdit* from, QWidget* to) {
        connect(from, &QLineEdit::returnPressed, to, [to] { FocusAndSelect(to); });
    };
    // For stock-in, Enter walks from search to quantity to price and then adds the line; for
    // stock-out it starts at the quantity, passes to the receiver after the price and adds from
    // there.
    if (in)
        enterMovesTo(m_searchEdit, m_quantityEdit);
    enterMovesTo(m_quantityEdit, m_priceEdit);
    if (in) {
        connect(m_priceEdit, &QLineEdit::returnPressed, this, [this] { Guarded([this] { addLine(); }); });
    } else {
        enterMovesTo(m_priceEdit, m_receiverBox);
        connect(m_receiverBox->lineEdit(), &QLineEdit::returnPressed, this, [this] { Guarded([this] { addLine(); }); });
    }
    connect(m_dateField, &DateField::datePicked, m_linesGrid, qOverload<>(&QWidget::setFocus));
    connect(m_addButton, &QPushButton::clicked, this, [this] { Guarded([this] { addLine(); }); });
    connect(m_itemGrid, &QTableView::doubleClicked, this, [this] {
        if (m_items->rowCount() > 0)
            Guarded([this] { addLine(); });
    });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { Guarded([this] { deleteLine(); }); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });

    Guarded([this, in] {
        if (in)
            RemoveStockRowsWithoutItem();
        // Filling a combo box changes its current index, which would run the item query from the
        // handler above before the headers are set; startAfresh lists the items once everything is
        // in place.
        m_categoryBox->blockSignals(true);
        FillStockCategoryCombo(m_categoryBox);
        m_categoryBox->blockSignals(false);
        if (!in) {
            // Adding entries to an empty box makes the first one current, so the text is cleared
            // to keep that name from being stored as the receiver by default.
            m_receiverBox->addItems(StaffNames());
            m_receiverBox->setEditText(QString());
        }
        m_items->setHeaders({QStringLiteral("检索码"), QStringLiteral("产品类别"), QStringLiteral("项目名称"),
            QStringLiteral("单位"), QStringLiteral("库存数量")});
        m_numberEdit->setText(NextStockNumber(m_kind));
        m_personEdit->setText(CurLoginUser);
        m_dateField->setDate(Clock::today());
        startAfresh();
        // Column 5 is the sixth, the one without a header among the five given above; it has to
        // exist before it can be hidden, so this follows startAfresh, which fills the model.
        m_itemGrid->setColumnHidden(5, true);
        reloadLines();
    });
}

// Combines the search text with the category, whereas the category handler passes an empty search
// text. It runs at each keystroke, so a message for each failure would interrupt typing.
void StockEntryWindow::queryItems()
{
    // A failed re-query leaves the list as it was.
    try {
        QVariantMap params;
        m_items->setStatement(
            ItemListStatement(m_searchEdit->text(), m_categoryBox->currentText(), &params), params, {QStringLiteral("xmmc"), QStringLiteral("iid")});
    } catch (const std::exception&) {
    }
}

void StockEntryWindow::startAfresh()
{
    m_searchEdit->clear();
    // clear() emits no textChanged when the box is already empty, so the list is queried
    // explicitly.
    queryItems();
    m_quantityEdit->setText(QStringLiteral("1"));
    m_priceEdit->setText(QStringLiteral("0"));
    m_searchEdit->setFocus();
}

// Lists the whole work table, whatever the document number or person of its lines, because a save
// archives the whole table as well.
void StockEntryWindow::reloadLines()
{
    const StockKindInfo& k = InfoOf(m_kind);
    if (m_kind == StockKind::In) {
        m_lines->setStatement(QStringLiteral("select pyjsm,xmmc,dw,cplb,jhdj,rksl,iid from cprkb order by iid"), {}, {QStringLiteral("iid")});
        m_lines->setHeaders({QStringLiteral("检索码"), QStringLiteral("项目名称"), QStringLiteral("单位"),
            QStringLiteral("产品类别"), QStringLiteral("进货单价"), k.quantityCaption});
        // iid is the seventh column here and so has index 6; deleteLine reads it from the model by
        // name, which hiding the grid column does not affect.
        m_linesGrid->setColumnHidden(6, true);
    } else {
        m_lines->setStatement(
            QStringLiteral("select pyjsm,xmmc,dw,cplb,ckdj,cksl,ckje,llr,iid from cpckb order by iid"), {}, {QStringLiteral("iid")});
        m_lines->setHeaders(
            {QStringLiteral("检索码"), QStringLiteral("项目名称"), QStringLiteral("单位"), QStringLiteral("产品类别"),
                QStringLiteral("出货单价"), k.quantityCaption, QStringLiteral("出库金额"), QStringLiteral("领料人")});
        // ckje and llr come before iid for stock-out, which puts it at index 8.
        m_linesGrid->setColumnHidden(8, true);
    }
}

void StockEntryWindow::addLine()
{
    const StockKindInfo& k = InfoOf(m_kind);
    // No value means the date was refused and nothing is added; an invalid date inside a value
    // becomes today in AddStockLine.
    const std::optional<QDate> date = ReadDateBox(m_dateField->text(), k.dateCaption);
    if (!date)
        return;
    StockLineInput in;
    const int row = CurrentStockRow(m_itemGrid);
    // With no current item these fields stay empty, and it is the insert behind AddStockLine that
    // accepts or refuses such a line.
    if (row >= 0) {
        in.quickCode = m_items->rawValue(row, QStringLiteral("pyjsm")).toString();
        in.itemName = m_items->rawValue(row, QStringLiteral("xmmc")).toString();
        in.category = m_items->rawValue(row, QStringLiteral("cplb")).toString();
        in.unit = m_items->rawValue(row, QStringLiteral("dw")).toString();
    }
    in.quantityText = m_quantityEdit->text();
    in.priceText = m_priceEdit->text();
    in.person = m_personEdit->text();
    in.date = *date;
    in.number = m_numberEdit->text();
    // Null for stock-in, whose lines have no receiver.
    if (m_receiverBox)
        in.receiver = m_receiverBox->currentText();
    const StockLineResult r = AddStockLine(m_kind, in);
    if (!r.message.isEmpty())
        InfoBox(r.message);
    if (r.stored) {
        // The reload comes first so that the row count includes the new line; with four lines in
        // the table, row index 3 is selected.
        reloadLines();
        m_linesGrid->selectRow(m_lines->rowCount() - 1);
    }
    // A stored line and one refused by the table both start over; after a quantity or price error
    // the boxes keep their text and only the one at fault is selected.
    if (r.resetBoxes) {
        startAfresh();
        return;
    }
    if (r.focus == LineField::Quantity)
        FocusAndSelect(m_quantityEdit);
    else if (r.focus == LineField::Price)
        FocusAndSelect(m_priceEdit);
}

void StockEntryWindow::deleteLine()
{
    const int row = CurrentStockRow(m_linesGrid);
    if (row < 0)
        return;
    const QString item = m_lines->rawValue(row, QStringLiteral("xmmc")).toString();
    if (!AskYesNo(QStringLiteral("您确定要删除项目名称：") + item + QStringLiteral("此条记录吗？")))
        return;
    BoundTable& table = m_kind == StockKind::In ? dataModule().stockIn : dataModule().stockOut;
    // Unsaved lines have not moved any stock, so nothing has to be given back, unlike deleting an
    // archived line.
    table.remove(m_lines->rawValue(row, QStringLiteral("iid")).toLongLong());
    reloadLines();
}

void StockEntryWindow::save()
{
    QString cause;
    const StockOutcome outcome = SaveStockDocument(m_kind, &cause);
    if (outcome == StockOutcome::Nothing)
        return;
    if (outcome == StockOutcome::Failed) {
        InfoBox(WithCause(QStringLiteral("数据保存失败！"), cause));
        return;
    }
    reloadLines();
    // The serial is counted over the archive, so the next number can be asked for only after the
    // save has put its lines there.
    m_numberEdit->setText(NextStockNumber(m_kind));
    refreshItems();
}

void StockEntryWindow::refreshItems()
{
    // The saved document moved the stock the item list shows: list it again on the same item.
    const int row = CurrentStockRow(m_itemGrid);
    // The key is the item's iid rather than its row, since the fresh query may list it at another
    // row; without a current row the key stays invalid and no row is selected.
    const QVariant key = row >= 0 ? m_items->rawValue(row, QStringLiteral("iid")) : QVariant();
    queryItems();
    if (const int again = key.isValid() ? m_items->rowOf(QStringLiteral("iid"), key) : -1; again >= 0)
        m_itemGrid->selectRow(again);
}

StockInWindow::StockInWindow(QWidget* parent) : StockEntryWindow(StockKind::In, parent) { }
StockOutWindow::StockOutWindow(QWidget* parent) : StockEntryWindow(StockKind::Out, parent) { }
