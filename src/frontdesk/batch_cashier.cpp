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
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

namespace batchops {
namespace {

const QString kPrepared = QStringLiteral("此餐台已准备结帐了，不能修改消费数据！");

// Quantity and price as typed: empty quantity is 1, empty price 0; other text must be a number.
QString readAmounts(const QString& quantityText, const QString& priceText, double* qty, Money* price)
{
    if (quantityText.trimmed().isEmpty())
        *qty = 1;
    else if (!ParseNumber(quantityText, qty))
        return QStringLiteral("消费数量必须是数字！");
    if (priceText.trimmed().isEmpty()) {
        *price = Money();
    } else if (auto p = Money::parse(priceText)) {
        *price = *p;
    } else {
        return QStringLiteral("单价必须是数字！");
    }
    return {};
}

} // namespace

QString StageLine(const StageRequest& r)
{
    if (r.item.name.isEmpty())
        return QStringLiteral("拼音检索码或名称不能为空！");
    if (r.item.dl.isEmpty())
        return QStringLiteral("大类不能为空！");
    if (r.item.xl.isEmpty())
        return QStringLiteral("小类不能为空！");
    double qty = 1;
    Money price;
    if (const QString bad = readAmounts(r.quantityText, r.priceText, &qty, &price); !bad.isEmpty())
        return bad;
    // Prices come from the catalogue unless the administrator changes them.
    if (!IsAdminLogin())
        price = r.item.price;
    if (IsPreparedForCheckout(r.room))
        return kPrepared;
    const lineops::RoomOpening o = lineops::ReadRoomOpening(r.room);
    const Money amount = price.times(qty);
    BoundRow row(QVariantMap{
        {QStringLiteral("fjh"), r.room}, {QStringLiteral("fjmc"), r.roomLabel}, {QStringLiteral("zdlsh"), o.zdlsh},
        {QStringLiteral("reallsh"), o.zdlsh}, {QStringLiteral("sgdh"), o.sgdh}, {QStringLiteral("rs"), o.guests},
        {QStringLiteral("djsj"), Clock::now()}, {QStringLiteral("djrq"), Clock::today()}, {QStringLiteral("czy"), CurLoginUser},
        {QStringLiteral("xmmc"), r.item.name}, {QStringLiteral("xmmcbz"), r.item.name},
        {QStringLiteral("pyjsm"), GetPyHead(r.item.name).toUpper()}, {QStringLiteral("sl"), qty},
        {QStringLiteral("dw"), r.item.unit}, {QStringLiteral("yfhdj"), QVariant::fromValue(price)},
        {QStringLiteral("zkdj"), QVariant::fromValue(price)}, {QStringLiteral("xsje"), QVariant::fromValue(amount)},
        {QStringLiteral("zkhje"), QVariant::fromValue(amount)}, {QStringLiteral("zkd"), 10.0},
        {QStringLiteral("fwy"), r.salesman}, {QStringLiteral("dyf"), QStringLiteral("否")}, {QStringLiteral("dl"), r.item.dl},
        {QStringLiteral("xl"), r.item.xl}, {QStringLiteral("kwsm"), r.taste}, {QStringLiteral("ckbs"), r.owner}});
    dataModule().batchLines.insert(row);
    return {};
}

QString ChangeStagedLine(const QString& owner, qint64 iid, const QString& quantityText, const QString& priceText)
{
    Query cur(QStringLiteral("select yfhdj from ftxhmxlsb2 where iid= :iid and ckbs= :ckbs"));
    cur.bind(QStringLiteral("iid"), iid).bind(QStringLiteral("ckbs"), owner);
    if (!cur.first())
        return QStringLiteral("请先选择要修改的记录！");
    double qty = 1;
    Money price;
    if (const QString bad = readAmounts(quantityText, priceText, &qty, &price); !bad.isEmpty())
        return bad;
    if (!IsAdminLogin())
        price = cur.money(QStringLiteral("yfhdj"));
    const Money amount = price.times(qty);
    Query q(QStringLiteral("update ftxhmxlsb2 set sl= :sl, yfhdj= :yfhdj, zkdj= :zkdj, xsje= :xsje, zkhje= :zkhje where iid= :iid and ckbs= :ckbs"));
    q.bind(QStringLiteral("sl"), qty).bind(QStringLiteral("yfhdj"), price).bind(QStringLiteral("zkdj"), price)
        .bind(QStringLiteral("xsje"), amount).bind(QStringLiteral("zkhje"), amount).bind(QStringLiteral("iid"), iid)
        .bind(QStringLiteral("ckbs"), owner).exec();
    return {};
}

void DeleteStagedLine(const QString& owner, qint64 iid)
{
    Query(QStringLiteral("delete from ftxhmxlsb2 where iid= :iid and ckbs= :ckbs"))
        .bind(QStringLiteral("iid"), iid).bind(QStringLiteral("ckbs"), owner).exec();
}

QString SaveBatch(const QString& owner, const QString& room, const QString& roomLabel)
{
    Transaction t;
    // The room may have been chosen at the cashier since the lines were staged.
    if (IsPreparedForCheckout(room))
        return kPrepared;
    Query staged(QStringLiteral("select * from ftxhmxlsb2 where ckbs= :ckbs order by iid"));
    staged.bind(QStringLiteral("ckbs"), owner).exec();
    int saved = 0;
    while (staged.next()) {
        QVariantMap m{{QStringLiteral("fjh"), room}, {QStringLiteral("fjmc"), roomLabel}, {QStringLiteral("czy"), CurLoginUser},
                      {QStringLiteral("xmmcbz"), staged.str(QStringLiteral("xmmc"))}, {QStringLiteral("zkd"), 10.0},
                      {QStringLiteral("dyf"), QStringLiteral("否")},
                      {QStringLiteral("reallsh"), staged.str(QStringLiteral("zdlsh"))}};
        for (const char* c : {"zdlsh", "sgdh", "rs", "djsj", "djrq", "xmmc", "pyjsm", "sl", "dw", "yfhdj", "xsje", "zkdj",
                              "zkhje", "fwy", "dl", "xl", "kwsm"})
            m.insert(QString::fromLatin1(c), staged.value(QString::fromLatin1(c)));
        dataModule().roomLines.insert(BoundRow(m));
        ++saved;
    }
    if (saved == 0)
        return QStringLiteral("没有需要保存的消费记录！");
    Query(QStringLiteral("delete from  ftxhmxlsb2 where ckbs= :ckbs")).bind(QStringLiteral("ckbs"), owner).exec();
    t.commit();
    return {};
}

void ClearBatch(const QString& owner)
{
    Query(QStringLiteral("delete from  ftxhmxlsb2 where ckbs= :ckbs")).bind(QStringLiteral("ckbs"), owner).exec();
}

Money BatchTotal(const QString& owner)
{
    Query q(QStringLiteral("select sum(xsje) as expr1001 from ftxhmxlsb2 where ckbs= :ckbs"));
    q.bind(QStringLiteral("ckbs"), owner);
    return q.first() ? q.money(QStringLiteral("expr1001")) : Money();
}

} // namespace batchops

// ---- the window ----

namespace {
QLineEdit* entry(QWidget* parent, const char* name, bool readOnly = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}
} // namespace

BatchCashierDialog::BatchCashierDialog(QWidget* parent)
    : QDialog(parent), m_owner(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    setWindowTitle(QStringLiteral("分批量收银管理"));
    resize(900, 560);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("分批收银适合客户即时消费即时付款结帐的情况！"), this));
    v->addWidget(new QLabel(QStringLiteral("对于客户先消费，最后统一结帐的则不要用此功能！"), this));
    auto* row = new QHBoxLayout();
    Edit1 = entry(this, "Edit1");
    Edit2 = entry(this, "Edit2");
    Edit3 = entry(this, "Edit3", !IsAdminLogin());
    Edit4 = entry(this, "Edit4");
    Edit5 = entry(this, "Edit5");
    Edit6 = entry(this, "Edit6", true);
    Edit7 = entry(this, "Edit7", true);
    Edit8 = entry(this, "Edit8", true);
    Edit9 = entry(this, "Edit9");
    Edit10 = entry(this, "Edit10");
    Edit10->setMaxLength(dataModule().ColumnSize(QStringLiteral("ftxhmxlsb2"), QStringLiteral("kwsm")));
    for (QLineEdit* hidden : {Edit4, Edit5, Edit9})
        hidden->hide();
    NumericKeyFilter::install(Edit2);
    NumericKeyFilter::install(Edit3);
    BitBtn7 = new QPushButton(QStringLiteral("选择"), this);
    BitBtn7->setObjectName(QStringLiteral("BitBtn7"));
    const struct { const char* caption; QLineEdit* edit; } fields[] = {
        {"拼音检索码/名称", Edit1}, {"消费数量", Edit2}, {"单价", Edit3}, {"单位", Edit6},
        {"大类", Edit7},            {"小类", Edit8},     {"口味说明", Edit10}};
    for (const auto& f : fields) {
        row->addWidget(new QLabel(QString::fromUtf8(f.caption), this));
        row->addWidget(f.edit);
        if (f.edit == Edit1)
            row->addWidget(BitBtn7);
    }
    v->addLayout(row);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new DisplayModel(this);
    DBGrid1->setModel(m_model);
    v->addWidget(DBGrid1);
    v->addWidget(new QLabel(QStringLiteral("提示：输入好消费记录后，点下面的打印预览和“保存整张单据”按钮！"), this));
    auto* buttons = new QHBoxLayout();
    auto make = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    make(BitBtn1, "BitBtn1", "保存F2");
    make(BitBtn2, "BitBtn2", "修改");
    make(BitBtn3, "BitBtn3", "删除");
    make(BitBtn4, "BitBtn4", "打印预览F3");
    make(BitBtn5, "BitBtn5", "保存整张单据F4");
    make(BitBtn6, "BitBtn6", "返回");
    BitBtn7->setAutoDefault(false);
    buttons->addStretch();
    StatusTotal = new QLabel(this);
    StatusTotal->setObjectName(QStringLiteral("StatusTotal"));
    buttons->addWidget(StatusTotal);
    v->addLayout(buttons);

    connect(BitBtn7, &QPushButton::clicked, this, &BatchCashierDialog::BitBtn7Click);
    connect(BitBtn1, &QPushButton::clicked, this, &BatchCashierDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &BatchCashierDialog::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &BatchCashierDialog::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &BatchCashierDialog::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &BatchCashierDialog::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::returnPressed, BitBtn7, &QPushButton::click);
    connect(Edit2, &QLineEdit::returnPressed, BitBtn1, &QPushButton::click);
    // A changed name no longer names the looked-up item.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { m_haveItem = false; });

    // The same commands from the right-click menu, with their function keys.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    const struct { const char* caption; Qt::Key key; QPushButton* button; } menu[] = {
        {"保存", Qt::Key_F2, BitBtn1}, {"打印预览", Qt::Key_F3, BitBtn4}, {"保存整张单据", Qt::Key_F4, BitBtn5}};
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

BatchCashierDialog::~BatchCashierDialog()
{
    try {
        batchops::ClearBatch(m_owner);
    } catch (...) {
        // Leaving the window must not fail; an unsaved batch is discarded anyway.
    }
}

void BatchCashierDialog::setRoom(const QString& room, const QString& roomLabel, const QString& salesman)
{
    Edit4->setText(room);
    Edit5->setText(roomLabel);
    Edit9->setText(salesman);
}

void BatchCashierDialog::done(int r)
{
    batchops::ClearBatch(m_owner);
    QDialog::done(r);
}

void BatchCashierDialog::refresh()
{
    m_model->setStatement(QStringLiteral("select iid, xmmcbz, dw, sl, yfhdj, xsje, kwsm, fwy, czy from ftxhmxlsb2 where ckbs= :ckbs order by iid"),
                          {{QStringLiteral("ckbs"), m_owner}});
    m_model->setHeaders({QStringLiteral("序号"), QStringLiteral("项目名称"), QStringLiteral("单位"), QStringLiteral("数量"),
                         QStringLiteral("单价"), QStringLiteral("消费金额"), QStringLiteral("口味说明"), QStringLiteral("服务员"),
                         QStringLiteral("操作员")});
    DBGrid1->hideColumn(0);
    if (m_model->rowCount() > 0)
        DBGrid1->selectRow(m_model->rowCount() - 1);
    StatusTotal->setText(QStringLiteral("总金额：") + batchops::BatchTotal(m_owner).format(2));
}

void BatchCashierDialog::clearEntry()
{
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit6, Edit7, Edit8})
        e->clear();
    m_haveItem = false;
    m_item = {};
}

void BatchCashierDialog::takeItem(const QString& name)
{
    Query q(QStringLiteral("select * from sfxmb where xmmc= :xmmc"));
    q.bind(QStringLiteral("xmmc"), name);
    if (!q.first())
        return;
    m_item.name = q.str(QStringLiteral("xmmc"));
    m_item.price = q.money(QStringLiteral("yhhdj"));
    m_item.unit = q.str(QStringLiteral("dw"));
    m_item.dl = q.str(QStringLiteral("dl"));
    m_item.xl = q.str(QStringLiteral("xl"));
    m_haveItem = true;
    Edit1->setText(m_item.name);
    Edit3->setText(m_item.price.format(2));
    Edit6->setText(m_item.unit);
    Edit7->setText(m_item.dl);
    Edit8->setText(m_item.xl);
    Edit2->setText(QStringLiteral("1"));
    Edit2->setFocus();
}

void BatchCashierDialog::BitBtn7Click()
{
    const QString pattern = QLatin1Char('%') + Edit1->text() + QLatin1Char('%');
    Query q(QStringLiteral("select * from   sfxmb where pyjsm like :pyjsm or xmmc like :xmmc  order by xmmc "));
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
        picker.Edit1->setText(Edit1->text());
        picker.search(Edit1->text());
        if (RunModal(&picker) == QDialog::Accepted && !picker.chosenItem().isEmpty())
            takeItem(picker.chosenItem());
    }
    Query room(QStringLiteral("select * from ftb where fjh= :fjh"));
    room.bind(QStringLiteral("fjh"), Edit4->text());
    if (room.first())
        Edit9->setText(room.str(QStringLiteral("fwy")));
}

void BatchCashierDialog::BitBtn1Click()
{
    batchops::StageRequest r;
    r.owner = m_owner;
    r.room = Edit4->text();
    r.roomLabel = Edit5->text();
    r.salesman = Edit9->text();
    if (m_haveItem)
        r.item = m_item;
    else if (!Edit1->text().isEmpty())
        r.item.name = Edit1->text();  // typed but not looked up: refused below for its missing categories
    r.quantityText = Edit2->text();
    r.priceText = Edit3->text();
    r.taste = Edit10->text();
    const QString refused = batchops::StageLine(r);
    if (!refused.isEmpty()) {
        InfoBox(refused);
        return;
    }
    refresh();
    clearEntry();
    Edit9->clear();
    Edit10->clear();
    Edit1->setFocus();
}

qint64 BatchCashierDialog::selectedIid() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? m_model->rawValue(i.row(), QStringLiteral("iid")).toLongLong() : 0;
}

void BatchCashierDialog::BitBtn2Click()
{
    const qint64 iid = selectedIid();
    if (!iid)
        return;
    Query q(QStringLiteral("select * from ftxhmxlsb2 where iid= :iid"));
    q.bind(QStringLiteral("iid"), iid);
    if (!q.first())
        return;
    StagedLineEditDialog dlg(this);
    dlg.Edit1->setText(q.str(QStringLiteral("xmmc")));
    dlg.Edit2->setText(FormatNumber(q.dbl(QStringLiteral("sl"))));
    dlg.Edit3->setText(q.money(QStringLiteral("yfhdj")).format(2));
    dlg.Edit3->setReadOnly(!IsAdminLogin());
    if (RunModal(&dlg) != QDialog::Accepted)
        return;
    const QString refused = batchops::ChangeStagedLine(m_owner, iid, dlg.Edit2->text(), dlg.Edit3->text());
    if (!refused.isEmpty()) {
        InfoBox(refused);
        return;
    }
    refresh();
}

void BatchCashierDialog::BitBtn3Click()
{
    const qint64 iid = selectedIid();
    if (!iid)
        return;
    if (!AskYesNo(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    batchops::DeleteStagedLine(m_owner, iid);
    refresh();
}

void BatchCashierDialog::BitBtn4Click()
{
    PrintStatement(QStringLiteral("select * from ftxhmxlsb2 where ckbs= :ckbs order by dl"), {{QStringLiteral("ckbs"), m_owner}},
                   QStringLiteral("消费凭证"));
}

void BatchCashierDialog::BitBtn5Click()
{
    if (m_model->rowCount() == 0)
        return;
    const QString refused = batchops::SaveBatch(m_owner, Edit4->text(), Edit5->text());
    if (!refused.isEmpty()) {
        InfoBox(refused);
        return;
    }
    refresh();
    InfoBox(QStringLiteral("保存成功！"));
    accept();
}
