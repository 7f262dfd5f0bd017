// The batch cashier.
#include "frontdesk/batch_cashier.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QUuid>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/pinyin.h"
#include "core/routines.h"
#include "frontdesk/consumption_lines.h"
#include "frontdesk/consumption_prints.h"
#include "frontdesk/line_dialogs.h"
#include "frontdesk/line_operations.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

namespace batchops {
namespace {

// Quantity and price as typed: empty quantity is 1, empty price 0; other text must be a number.
QString readAmounts(const QString& quantityText, const QString& priceText, double* qty, Money* price)
{
    // The quantity chain stops at the first match, so an empty box gives 1 without the range test.
    // ParseNumber writes into *qty before the range is tested, so after a refusal *qty may hold
    // the rejected number; callers must use neither output once the returned text is non-empty.
    if (quantityText.trimmed().isEmpty())
        *qty = 1;
    else if (!ParseNumber(quantityText, qty))
        return QStringLiteral("消费数量必须是数字！");
    else if (!InQuantityRange(*qty))
        return QuantityRangeText(QStringLiteral("消费数量"));
    // *price is written only after parsing and the range test have passed. The text is judged for
    // every login, so a price that is no number is refused even where the caller would replace it
    // afterwards.
    if (priceText.trimmed().isEmpty()) {
        *price = Money();
    } else if (auto p = Money::parse(priceText)) {
        if (!InAmountRange(*p))
            return AmountRangeText(QStringLiteral("单价"));
        *price = *p;
    } else {
        return QStringLiteral("单价必须是数字！");
    }
    return {};
}

// Has to run after the row is written and before the commit, inside the same transaction, so that
// the totals it judges include that row.
QString stagedTotalsRefusal(const QString& owner)
{
    return LineTotalsRefusal(QStringLiteral("ftxhmxlsb2"), QStringLiteral("ckbs"), owner);
}

} // namespace

// Checks run from the item texts to the amounts and then to the room, and all of them come before
// the transaction, so these refusals leave the table untouched. Only the totals test follows the
// insert, and its refusal depends on the Transaction leaving scope uncommitted.
QString StageLine(const StageRequest& r)
{
    if (r.item.name.isEmpty())
        return QStringLiteral("拼音检索码或名称不能为空！");
    // A catalogue item whose own category or subcategory is blank is refused here as well, not
    // just a name that was never looked up.
    if (r.item.category.isEmpty())
        return QStringLiteral("大类不能为空！");
    if (r.item.subcategory.isEmpty())
        return QStringLiteral("小类不能为空！");
    double qty = 1;
    Money price;
    if (const QString bad = readAmounts(r.quantityText, r.priceText, &qty, &price); !bad.isEmpty())
        return bad;
    // Prices come from the catalogue unless the administrator changes them.
    if (!IsAdminLogin())
        price = r.item.price;
    if (IsPreparedForCheckout(r.room))
        return kRoomPreparedText;
    const lineops::RoomOpening o = lineops::ReadRoomOpening(r.room);
    // Computed after the price has been settled, so it never uses a price that was set aside. If a
    // cashier types 5 for an item listed at 12, the price is 12 again and a quantity of 3 gives
    // 36.
    const Money amount = price.times(qty);
    // Both bill number columns get the room's current bill, and both price columns and both amount
    // columns start out equal. The owner in ckbs ties the row to one window: the functions below
    // find staged rows by it.
    BoundRow row(QVariantMap {{QStringLiteral("fjh"), r.room}, {QStringLiteral("fjmc"), r.roomLabel},
        {QStringLiteral("zdlsh"), o.billNumber}, {QStringLiteral("reallsh"), o.billNumber},
        {QStringLiteral("sgdh"), o.ticket}, {QStringLiteral("rs"), o.guests}, {QStringLiteral("djsj"), Clock::now()},
        {QStringLiteral("djrq"), Clock::today()}, {QStringLiteral("czy"), CurLoginUser},
        {QStringLiteral("xmmc"), r.item.name}, {QStringLiteral("xmmcbz"), r.item.name},
        {QStringLiteral("pyjsm"), GetPyHead(r.item.name)}, {QStringLiteral("sl"), qty},
        {QStringLiteral("dw"), r.item.unit}, {QStringLiteral("yfhdj"), QVariant::fromValue(price)},
        {QStringLiteral("zkdj"), QVariant::fromValue(price)}, {QStringLiteral("xsje"), QVariant::fromValue(amount)},
        {QStringLiteral("zkhje"), QVariant::fromValue(amount)}, {QStringLiteral("zkd"), 10.0},
        {QStringLiteral("fwy"), r.salesman}, {QStringLiteral("dyf"), QStringLiteral("否")},
        {QStringLiteral("dl"), r.item.category}, {QStringLiteral("xl"), r.item.subcategory},
        {QStringLiteral("kwsm"), r.taste}, {QStringLiteral("ckbs"), r.owner}});
    // The insert has to precede the totals test, and both need the one transaction; otherwise a
    // line that breaks the limit would already be stored when it is refused.
    Transaction t;
    dataModule().batchLines.insert(row);
    if (const QString refusal = stagedTotalsRefusal(r.owner); !refusal.isEmpty())
        return refusal; // the transaction rolls back
    t.commit();
    return {};
}

// Changes the quantity, and for an administrator the price, of one staged line; name, unit and
// categories stay. An emptied quantity box means 1 here too, and an emptied price box sets an
// administrator's line to 0.
QString ChangeStagedLine(const QString& owner, qint64 iid, const QString& quantityText, const QString& priceText)
{
    // Matching on iid and owner together makes a line of another window look like a missing one.
    // The row read here also supplies the price to keep for other logins.
    Query cur(QStringLiteral("select yfhdj from ftxhmxlsb2 where iid= :iid and ckbs= :ckbs"));
    cur.bind(QStringLiteral("iid"), iid).bind(QStringLiteral("ckbs"), owner);
    if (!cur.first())
        return QStringLiteral("请先选择要修改的记录！");
    double qty = 1;
    Money price;
    if (const QString bad = readAmounts(quantityText, priceText, &qty, &price); !bad.isEmpty())
        return bad;
    // Other logins keep the unit price stored with the line, not the catalogue's present one. With
    // 12 stored, changing the quantity from 2 to 3 moves the amount from 24 to 36.
    if (!IsAdminLogin())
        price = cur.money(QStringLiteral("yfhdj"));
    const Money amount = price.times(qty);
    Transaction t;
    // Writes the two price columns and the two amount columns as pairs, so they stay equal as
    // StageLine left them.
    Query q(QStringLiteral("update ftxhmxlsb2 set sl= :sl, yfhdj= :yfhdj, zkdj= :zkdj, xsje= :xsje, zkhje= :zkhje "
                           "where iid= :iid and ckbs= :ckbs"));
    q.bind(QStringLiteral("sl"), qty)
        .bind(QStringLiteral("yfhdj"), price)
        .bind(QStringLiteral("zkdj"), price)
        .bind(QStringLiteral("xsje"), amount)
        .bind(QStringLiteral("zkhje"), amount)
        .bind(QStringLiteral("iid"), iid)
        .bind(QStringLiteral("ckbs"), owner)
        .exec();
    if (const QString refusal = stagedTotalsRefusal(owner); !refusal.isEmpty())
        return refusal; // the transaction rolls back
    t.commit();
    return {};
}

// A line that is already gone, or that belongs to another owner, matches nothing, so the call then
// changes nothing and reports nothing.
void DeleteStagedLine(const QString& owner, qint64 iid)
{
    Query(QStringLiteral("delete from ftxhmxlsb2 where iid= :iid and ckbs= :ckbs"))
        .bind(QStringLiteral("iid"), iid)
        .bind(QStringLiteral("ckbs"), owner)
        .exec();
}

// Copies the staged rows one at a time into the room's lines, tests the room's totals with them
// included, and then empties the staging rows. Each refusal returns before the commit, so the
// batch stays staged and can be saved again.
QString SaveBatch(const QString& owner, const QString& room, const QString& roomLabel)
{
    // Opened before the checkout test, so that the test, the copies and the delete all belong to
    // one transaction.
    Transaction t;
    // The room may have been chosen at the cashier since the lines were staged.
    if (IsPreparedForCheckout(room))
        return kRoomPreparedText;
    // Reading by iid puts the lines on the room in the order in which they were staged.
    Query staged(QStringLiteral("select * from ftxhmxlsb2 where ckbs= :ckbs order by iid"));
    staged.bind(QStringLiteral("ckbs"), owner).exec();
    int saved = 0;
    while (staged.next()) {
        // These columns are set anew instead of copied: room and label come from the arguments,
        // and the operator is whoever is logged in at saving, who need not be the one who staged
        // the line. The bill number in reallsh is still the one read at staging.
        QVariantMap m {{QStringLiteral("fjh"), room}, {QStringLiteral("fjmc"), roomLabel},
            {QStringLiteral("czy"), CurLoginUser}, {QStringLiteral("xmmcbz"), staged.str(QStringLiteral("xmmc"))},
            {QStringLiteral("zkd"), 10.0}, {QStringLiteral("dyf"), QStringLiteral("否")},
            {QStringLiteral("reallsh"), staged.str(QStringLiteral("zdlsh"))}};
        // These columns pass over unchanged, so djsj and djrq keep the moment of staging, not of
        // saving. iid and ckbs are left out because they identify the staged row only. A column
        // added to StageLine reaches the room only if it is listed here or set above.
        for (const char* c : {"zdlsh", "sgdh", "rs", "djsj", "djrq", "xmmc", "pyjsm", "sl", "dw", "yfhdj", "xsje",
                 "zkdj", "zkhje", "fwy", "dl", "xl", "kwsm"})
            m.insert(QString::fromLatin1(c), staged.value(QString::fromLatin1(c)));
        dataModule().roomLines.insert(BoundRow(m));
        ++saved;
    }
    // An empty batch shows only after the loop, through the count; without this test the caller
    // would report a successful save of nothing.
    if (saved == 0)
        return QStringLiteral("没有需要保存的消费记录！");
    if (const QString refusal = RoomTotalsRefusal(room); !refusal.isEmpty())
        return refusal; // the transaction rolls back
    // Deleting before the commit makes copy and removal succeed or fail together. If the staged
    // rows outlived a committed copy, a second save would charge the room twice.
    Query(QStringLiteral("delete from  ftxhmxlsb2 where ckbs= :ckbs")).bind(QStringLiteral("ckbs"), owner).exec();
    t.commit();
    return {};
}

// Repeating the call is harmless, as a second delete finds no rows; the window relies on this,
// clearing both in done() and in its destructor.
void ClearBatch(const QString& owner)
{
    Query(QStringLiteral("delete from  ftxhmxlsb2 where ckbs= :ckbs")).bind(QStringLiteral("ckbs"), owner).exec();
}

// Adds up the stored amounts, not price times quantity again: lines of 36 and 25 give 61. A sum
// without grouping yields one row even for an empty batch, with a null in it.
Money BatchTotal(const QString& owner)
{
    Query q(QStringLiteral("select sum(xsje) as expr1001 from ftxhmxlsb2 where ckbs= :ckbs"));
    q.bind(QStringLiteral("ckbs"), owner);
    return q.first() ? q.money(QStringLiteral("expr1001")) : Money();
}

} // namespace batchops

// ---- the window ----

BatchCashierDialog::BatchCashierDialog(QWidget* parent)
    : QDialog(parent), m_owner(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // The random token in m_owner keeps windows apart that share the staging table: each one sees,
    // totals, saves and clears only rows carrying its own token.
    setObjectName(QStringLiteral("TFormlssr2"));
    setWindowTitle(QStringLiteral("分批量收银管理"));
    resize(900, 560);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("分批收银适合客户即时消费即时付款结帐的情况！"), this));
    v->addWidget(new QLabel(QStringLiteral("对于客户先消费，最后统一结帐的则不要用此功能！"), this));
    auto* row = new QHBoxLayout();
    m_searchEdit = MakeEdit(this, "Edit1");
    m_quantityEdit = MakeEdit(this, "Edit2");
    // The same login test as in StageLine, which takes the catalogue price for other logins
    // whatever this box contains.
    m_priceEdit = MakeEdit(this, "Edit3", !IsAdminLogin());
    m_roomEdit = MakeEdit(this, "Edit4");
    m_roomLabelEdit = MakeEdit(this, "Edit5");
    m_unitEdit = MakeEdit(this, "Edit6", true);
    m_categoryEdit = MakeEdit(this, "Edit7", true);
    m_subcategoryEdit = MakeEdit(this, "Edit8", true);
    m_salesmanEdit = MakeEdit(this, "Edit9");
    m_tasteEdit = MakeEdit(this, "Edit10");
    // Limits typing to the size of the column that will store the text.
    m_tasteEdit->setMaxLength(dataModule().ColumnSize(QStringLiteral("ftxhmxlsb2"), QStringLiteral("kwsm")));
    // These boxes are in no layout and only carry values from setRoom and chooseItem to stageLine
    // and saveBatch. Without hide() they would appear with the window, on top of the other
    // widgets.
    for (QLineEdit* hidden : {m_roomEdit, m_roomLabelEdit, m_salesmanEdit})
        hidden->hide();
    NumericKeyFilter::install(m_quantityEdit);
    NumericKeyFilter::install(m_priceEdit);
    m_chooseButton = MakeButton(this, "BitBtn7", QStringLiteral("选择"));
    const struct {
        const char* caption;
        QLineEdit* edit;
    } fields[] = {{"拼音检索码/名称", m_searchEdit}, {"消费数量", m_quantityEdit}, {"单价", m_priceEdit},
        {"单位", m_unitEdit}, {"大类", m_categoryEdit}, {"小类", m_subcategoryEdit}, {"口味说明", m_tasteEdit}};
    // The table's order is the order on screen; the choose button is slipped in right behind the
    // search box.
    for (const auto& f : fields) {
        row->addWidget(new QLabel(QString::fromUtf8(f.caption), this));
        row->addWidget(f.edit);
        if (f.edit == m_searchEdit)
            row->addWidget(m_chooseButton);
    }
    v->addLayout(row);
    m_model = new DisplayModel(this);
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", m_model);
    v->addWidget(m_grid);
    v->addWidget(new QLabel(QStringLiteral("提示：输入好消费记录后，点下面的打印预览和“保存整张单据”按钮！"), this));
    auto* buttons = new QHBoxLayout();
    // Push buttons in a QDialog are auto-default, so Return in an edit box could press one of
    // them. Switching that off leaves Return to the two connections made below.
    auto make = [&](QPushButton*& b, const char* name, const char* caption) {
        b = MakeButton(this, name, QString::fromUtf8(caption));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    make(m_stageButton, "BitBtn1", "保存F2");
    make(m_changeButton, "BitBtn2", "修改");
    make(m_deleteButton, "BitBtn3", "删除");
    make(m_previewButton, "BitBtn4", "打印预览F3");
    make(m_saveBatchButton, "BitBtn5", "保存整张单据F4");
    make(m_backButton, "BitBtn6", "返回");
    m_chooseButton->setAutoDefault(false);
    buttons->addStretch();
    m_totalLabel = new QLabel(this);
    m_totalLabel->setObjectName(QStringLiteral("StatusTotal"));
    buttons->addWidget(m_totalLabel);
    v->addLayout(buttons);

    connect(m_chooseButton, &QPushButton::clicked, this, &BatchCashierDialog::chooseItem);
    connect(m_stageButton, &QPushButton::clicked, this, &BatchCashierDialog::stageLine);
    connect(m_changeButton, &QPushButton::clicked, this, &BatchCashierDialog::changeLine);
    connect(m_deleteButton, &QPushButton::clicked, this, &BatchCashierDialog::deleteLine);
    connect(m_previewButton, &QPushButton::clicked, this, &BatchCashierDialog::previewBatch);
    connect(m_saveBatchButton, &QPushButton::clicked, this, &BatchCashierDialog::saveBatch);
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);
    // Return drives the whole entry: in the search box it looks the item up, takeItem moves the
    // focus to the quantity, Return there stages the line, and stageLine puts the focus back in
    // the search box.
    connect(m_searchEdit, &QLineEdit::returnPressed, m_chooseButton, &QPushButton::click);
    connect(m_quantityEdit, &QLineEdit::returnPressed, m_stageButton, &QPushButton::click);
    // A changed name no longer names the looked-up item.
    connect(m_searchEdit, &QLineEdit::textEdited, this, [this] { m_haveItem = false; });

    // The same commands from the right-click menu, with their function keys.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    const struct {
        const char* caption;
        Qt::Key key;
        QPushButton* button;
    } menu[] = {{"保存", Qt::Key_F2, m_stageButton}, {"打印预览", Qt::Key_F3, m_previewButton},
        {"保存整张单据", Qt::Key_F4, m_saveBatchButton}};
    // Each action clicks its button instead of calling the slot, so key, menu and button share one
    // path. The window-wide context lets the keys work whichever box has the focus.
    for (const auto& m : menu) {
        auto* a = new QAction(QString::fromUtf8(m.caption), this);
        a->setShortcut(QKeySequence(m.key));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, m.button, &QPushButton::click);
        addAction(a);
    }
    clearEntry();
    refresh();
}

// Covers a window destroyed without passing through done(). The catch is needed because an
// exception leaving a destructor would end the program.
BatchCashierDialog::~BatchCashierDialog()
{
    try {
        batchops::ClearBatch(m_owner);
    } catch (...) {
        // Leaving the window must not fail; an unsaved batch is discarded anyway.
    }
}

// Must be called before the first line is staged, since stageLine and saveBatch read the room from
// these hidden boxes.
void BatchCashierDialog::setRoom(const QString& room, const QString& roomLabel, const QString& salesman)
{
    m_roomEdit->setText(room);
    m_roomLabelEdit->setText(roomLabel);
    m_salesmanEdit->setText(salesman);
}

// Accepting, rejecting and closing the dialog all arrive here, so leaving discards whatever is
// still staged. After a successful save there is nothing left to delete.
void BatchCashierDialog::done(int r)
{
    batchops::ClearBatch(m_owner);
    QDialog::done(r);
}

// Reads grid and total afresh from the table, so it has to follow every change to the staged rows.
// It also moves the selection to the last row, which has the highest iid.
void BatchCashierDialog::refresh()
{
    m_model->setStatement(
        QStringLiteral(
            "select iid, xmmcbz, dw, sl, yfhdj, xsje, kwsm, fwy, czy from ftxhmxlsb2 where ckbs= :ckbs order by iid"),
        {{QStringLiteral("ckbs"), m_owner}}, {QStringLiteral("iid")});
    // Headers are matched by position and must follow the column order of the select above. The
    // iid is hidden but has to stay in it, because selectedIid reads it.
    m_model->setHeaders({QStringLiteral("序号"), QStringLiteral("项目名称"), QStringLiteral("单位"),
        QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("消费金额"), QStringLiteral("口味说明"),
        QStringLiteral("服务员"), QStringLiteral("操作员")});
    m_grid->hideColumn(0);
    if (m_model->rowCount() > 0)
        m_grid->selectRow(m_model->rowCount() - 1);
    m_totalLabel->setText(QStringLiteral("总金额：") + batchops::BatchTotal(m_owner).toShortText());
}

// Dropping m_item along with the texts keeps the previous item from being staged under a newly
// typed name. Taste and salesman are left to stageLine.
void BatchCashierDialog::clearEntry()
{
    for (QLineEdit* e : {m_searchEdit, m_quantityEdit, m_priceEdit, m_unitEdit, m_categoryEdit, m_subcategoryEdit})
        e->clear();
    m_haveItem = false;
    m_item = {};
}

// Looks the item up by its exact name and changes nothing when there is none. What gets staged
// later is the copy in m_item; the boxes merely show it.
void BatchCashierDialog::takeItem(const QString& name)
{
    Query q(QStringLiteral("select * from sfxmb where xmmc= :xmmc"));
    q.bind(QStringLiteral("xmmc"), name);
    if (!q.first())
        return;
    m_item.name = q.str(QStringLiteral("xmmc"));
    m_item.price = q.money(QStringLiteral("yhhdj"));
    m_item.unit = q.str(QStringLiteral("dw"));
    m_item.category = q.str(QStringLiteral("dl"));
    m_item.subcategory = q.str(QStringLiteral("xl"));
    m_haveItem = true;
    // setText does not emit textEdited, so filling the box here leaves m_haveItem true.
    m_searchEdit->setText(m_item.name);
    m_priceEdit->setText(m_item.price.format(2));
    m_unitEdit->setText(m_item.unit);
    m_categoryEdit->setText(m_item.category);
    m_subcategoryEdit->setText(m_item.subcategory);
    m_quantityEdit->setText(QStringLiteral("1"));
    m_quantityEdit->setFocus();
}

void BatchCashierDialog::chooseItem()
{
    // Typing "kf" searches for "%kf%", a match anywhere in the code or the name. An empty box
    // gives "%%", which matches every item with a code or a name.
    const QString pattern = QLatin1Char('%') + m_searchEdit->text() + QLatin1Char('%');
    Query q(
        QStringLiteral("select * from   sfxmb where pyjsm like :pyjsm or xmmc like :xmmc  order by xmmc collate gbk "));
    q.bind(QStringLiteral("pyjsm"), pattern).bind(QStringLiteral("xmmc"), pattern).exec();
    QStringList names;
    while (q.next())
        names << q.str(QStringLiteral("xmmc"));
    if (names.isEmpty()) {
        InfoBox(QStringLiteral("没有查询到您需要的记录！"));
        return;
    }
    if (names.size() == 1) {
        takeItem(names.first());
    } else {
        ItemSearchDialog picker(this);
        picker.search(m_searchEdit->text());
        if (RunModal(&picker) == QDialog::Accepted && !picker.chosenItem().isEmpty())
            takeItem(picker.chosenItem());
    }
    // Runs after each look-up that found something, even if the picker was cancelled. It is needed
    // because stageLine empties the salesman box after each line; a room without a row leaves the
    // box as it is.
    Query room(QStringLiteral("select * from ftb where fjh= :fjh"));
    room.bind(QStringLiteral("fjh"), m_roomEdit->text());
    if (room.first())
        m_salesmanEdit->setText(room.str(QStringLiteral("fwy")));
}

void BatchCashierDialog::stageLine()
{
    batchops::StageRequest r;
    r.owner = m_owner;
    r.room = m_roomEdit->text();
    r.roomLabel = m_roomLabelEdit->text();
    r.salesman = m_salesmanEdit->text();
    if (m_haveItem)
        r.item = m_item;
    else if (!m_searchEdit->text().isEmpty())
        r.item.name = m_searchEdit->text(); // typed but not looked up: refused below for its missing categories
    r.quantityText = m_quantityEdit->text();
    r.priceText = m_priceEdit->text();
    r.taste = m_tasteEdit->text();
    // On a refusal the boxes keep their content, so the cashier can correct it and try again.
    const QString refused = batchops::StageLine(r);
    if (!refused.isEmpty()) {
        InfoBox(refused);
        return;
    }
    refresh();
    clearEntry();
    m_salesmanEdit->clear();
    m_tasteEdit->clear();
    m_searchEdit->setFocus();
}

// Returns 0 when no row is current, which changeLine and deleteLine take as nothing to do.
qint64 BatchCashierDialog::selectedIid() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? m_model->rawValue(i.row(), QStringLiteral("iid")).toLongLong() : 0;
}

// Fills the dialog from the stored row, not from the grid's text, and leaves judging the typed
// texts to ChangeStagedLine. A refusal arrives after the dialog has closed, and the line then
// keeps its old values.
void BatchCashierDialog::changeLine()
{
    const qint64 iid = selectedIid();
    if (!iid)
        return;
    Query q(QStringLiteral("select * from ftxhmxlsb2 where iid= :iid"));
    q.bind(QStringLiteral("iid"), iid);
    if (!q.first())
        return;
    StagedLineEditDialog dlg(this);
    dlg.setup(q.str(QStringLiteral("xmmc")), FormatNumber(q.dbl(QStringLiteral("sl"))),
        q.money(QStringLiteral("yfhdj")).format(2), IsAdminLogin());
    if (RunModal(&dlg) != QDialog::Accepted)
        return;
    const QString refused = batchops::ChangeStagedLine(m_owner, iid, dlg.quantity(), dlg.price());
    if (!refused.isEmpty()) {
        InfoBox(refused);
        return;
    }
    refresh();
}

void BatchCashierDialog::deleteLine()
{
    const qint64 iid = selectedIid();
    if (!iid)
        return;
    if (!AskYesNo(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    batchops::DeleteStagedLine(m_owner, iid);
    refresh();
}

// Prints the staged rows by category, so the order may differ from the grid's. Nothing is saved or
// removed, and the batch can still be changed afterwards.
void BatchCashierDialog::previewBatch()
{
    if (!PrintStatement(QStringLiteral("select * from ftxhmxlsb2 where ckbs= :ckbs order by dl"),
            {{QStringLiteral("ckbs"), m_owner}}, QStringLiteral("消费凭证")))
        InfoBox(kNothingToPrint);
}

// An empty grid returns without a message. When SaveBatch refuses, the window stays open with the
// batch intact; on success accept() closes it through done().
void BatchCashierDialog::saveBatch()
{
    if (m_model->rowCount() == 0)
        return;
    const QString refused = batchops::SaveBatch(m_owner, m_roomEdit->text(), m_roomLabelEdit->text());
    if (!refused.isEmpty()) {
        InfoBox(refused);
        return;
    }
    refresh();
    InfoBox(QStringLiteral("保存成功！"));
    accept();
}
