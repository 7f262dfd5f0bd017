// "会员类型设置": the card types, their checks, and the push of their discounts onto the cards.
#include "members/card_types.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "ledger/card_accounts.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/guarded_clicks.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Edits the card types in a grid, one row per type, and writes a row to fyklxb through
// SaveCardType. A tick in a yes/no cell is posted at once if the row has an iid or a name, while
// typed text waits. post() collects the row's cells, and reload() shows the stored state again; an
// iid of 0 marks a row not yet stored. Cards refer to their type by name, which is why renaming
// and deleting are refused once cards carry it. Bringing changed discounts onto issued cards is a
// separate step, PushCardTypeDiscounts.
QPointer<CardTypesWindow> cardTypesWindow;

namespace {

// Counts by name, since fkb.klx holds the type's name and not its iid.
int cardsOfType(const QString& type)
{
    return Scalar(QStringLiteral("select count(*) from fkb where klx= :klx"), {{QStringLiteral("klx"), type}}).toInt();
}

QString cardsCarryText(int cards)
{
    return QStringLiteral("有%1张会员卡使用此会员类型，").arg(cards);
}

} // namespace

// The checks run in order and the first failure is returned with the database unchanged. The
// insert or update comes last, in its own transaction.
QString SaveCardType(
    qint64 iid, const CardTypeValues& v, const std::function<bool(int)>& confirmSwitch, qint64* savedIid)
{
    // Zeroed first, so that every way out without a save leaves 0; post() tells a save from a
    // refusal by it.
    if (savedIid)
        *savedIid = 0;
    const QString name = v.name.trimmed();
    if (name.isEmpty())
        return QStringLiteral("会员类型不能为空！");
    if (name.size() > 20)
        return QStringLiteral("会员类型不能超过20个字符！");
    double points = 0;
    if (!ParseNumber(v.pointsRate, &points) || points < 0)
        return QStringLiteral("积分率(%)必须是不小于0的数字！");
    // An empty field keeps 10, which means no discount.
    double rate = 10;
    if (!v.rate.trimmed().isEmpty() && !ParseNumber(v.rate, &rate))
        return QStringLiteral("折扣(如：7.5折)输入的不是有效的数字！");
    // Written as a negated range, so that a NaN would be refused too: 7.5 and 10 pass, 0 and 10.5
    // do not.
    if (!(rate > 0 && rate <= 10))
        return QStringLiteral("折扣(如：7.5折)必须大于0且不超过10！");
    // The row's own iid is left out, so saving a type under its unchanged name is no duplicate; a
    // new type comes with iid 0.
    const int same = Scalar(QStringLiteral("select count(*) as expr1001 from fyklxb where klx= :klx and iid<> :iid"),
        {{QStringLiteral("klx"), name},
            {QStringLiteral("iid"),
                iid}}).toInt();
    if (same > 0)
        return QStringLiteral("会员类型相同不能保存！");

    if (iid != 0) {
        // The stored row, not the grid, supplies the old name and password flag; if it is missing,
        // the type was deleted after the grid was filled.
        Query old(QStringLiteral("select * from fyklxb where iid= :iid"));
        old.bind(QStringLiteral("iid"), iid).exec();
        if (!old.first())
            return QStringLiteral("此会员类型已被删除！");
        const QString oldName = old.str(QStringLiteral("klx"));
        const int cards = cardsOfType(oldName);
        // Cards find their type by name: renaming would cut them off it.
        if (cards > 0 && oldName != name)
            return cardsCarryText(cards) + QStringLiteral("不能修改会员类型名称！");
        // Asks only when the flag goes from off to on. Without a confirmSwitch the save goes
        // ahead; a No returns an empty refusal with *savedIid still 0, which is how the caller
        // knows that nothing was stored.
        if (cards > 0 && v.needsPassword && !old.flag(QStringLiteral("sfymm")) && confirmSwitch
            && !confirmSwitch(cards))
            return {};
    }

    Transaction t;
    qint64 id = iid;
    const QVariantMap values {{QStringLiteral("klx"), name}, {QStringLiteral("jfl"), points},
        {QStringLiteral("zk"), rate}, {QStringLiteral("sfymm"), v.needsPassword ? 1 : 0},
        {QStringLiteral("sfczk"), v.storedValue ? 1 : 0}};
    if (iid == 0)
        id = dataModule().cardTypes.insert(values);
    else
        dataModule().cardTypes.update(iid, values);
    t.commit();
    // Handed out after the commit, so a nonzero value stands for a stored row.
    if (savedIid)
        *savedIid = id;
    return {};
}

// Fetches the name behind the iid first because the cards are counted by name; one card is enough
// to refuse.
QString DeleteCardType(qint64 iid)
{
    const QString name
        = Scalar(QStringLiteral("select klx from fyklxb where iid= :iid"), {{QStringLiteral("iid"), iid}}).toString();
    if (const int cards = cardsOfType(name); cards > 0)
        return cardsCarryText(cards) + QStringLiteral("不能删除！");
    dataModule().cardTypes.remove(iid);
    return {};
}

void PushCardTypeDiscounts()
{
    Transaction t;
    SyncCardRatesWithTypes();
    t.commit();
}

CardTypesWindow::CardTypesWindow(QWidget* parent) : EditableGridWindow(parent)
{
    setObjectName(QStringLiteral("TFormklx"));
    setWindowTitle(QStringLiteral("会员类型设置"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_addButton = MakeButton(this, "spSkinButton1", QStringLiteral("新增"));
    m_deleteButton = MakeButton(this, "spSkinButton2", QStringLiteral("删除"));
    m_saveButton = MakeButton(this, "spSkinButton3", QStringLiteral("保存"));
    m_closeButton = MakeButton(this, "spSkinButton5", QStringLiteral("返回"));
    m_pushButton = MakeButton(this, "spSkinButton4", QStringLiteral("卡折扣修改后更新发过的会员卡折扣"));

    // The captions follow the order of enum Column, by which post() reads the cells and reload()
    // has to append them.
    m_model = makeGrid({QStringLiteral("会员类型"), QStringLiteral("积分率(%)"), QStringLiteral("折扣(如：7.5折)"),
        QStringLiteral("是否要密码"), QStringLiteral("是否储值卡")});

    auto* row = new QHBoxLayout;
    for (QPushButton* b : {m_addButton, m_deleteButton, m_saveButton, m_closeButton, m_pushButton})
        row->addWidget(b);
    row->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addWidget(MakeLabel(this, QStringLiteral("提示：如不打折设置折扣为：10")));
    v->addWidget(m_grid, 1);

    OnClickGuarded(m_addButton, this, [this] { addType(); });
    OnClickGuarded(m_deleteButton, this, [this] { deleteType(); });
    OnClickGuarded(m_saveButton, this, [this] { saveType(); });
    OnClickGuarded(m_pushButton, this, [this] { pushDiscounts(); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
}

void CardTypesWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    move(ChildFormLeft, ChildFormTop);
    Guarded([this] {
        reload();
        if (m_model->rowCount() == 0)
            addType();
    });
}

void CardTypesWindow::cellEdited(QStandardItem* item)
{
    // A yes/no cell is stored at once; a new row waits for its name.
    if (item->isCheckable()
        && (iidOf(item->row()) != 0 || !m_model->item(item->row(), ColName)->text().trimmed().isEmpty())) {
        const int r = item->row();
        // Queued, because reload() refills the rows and must not do so while a change to one of
        // their items is still being handled. The row number is captured, not the item, which the
        // refill may remove.
        QMetaObject::invokeMethod(
            this,
            [this, r] {
                Guarded([this, r] {
                    if (post(r))
                        reload(
                            iidOf(r) ? iidOf(r) : Scalar(QStringLiteral("select max(iid) from fyklxb")).toLongLong());
                });
            },
            Qt::QueuedConnection);
    }
}

void CardTypesWindow::reload(qint64 currentIid)
{
    refill(currentIid, [this] {
        Query q(QStringLiteral("select * from fyklxb order by iid"));
        q.exec();
        while (q.next()) {
            QList<QStandardItem*> items;
            items << new QStandardItem(q.str(QStringLiteral("klx")))
                  << new QStandardItem(FormatNumber(q.dbl(QStringLiteral("jfl"))))
                  << new QStandardItem(FormatNumber(q.dbl(QStringLiteral("zk"))));
            // The flags are taken in this order to land in ColPassword and ColStoredValue. The
            // cells can be ticked but not edited as text.
            for (const char* flag : {"sfymm", "sfczk"}) {
                auto* item = new QStandardItem;
                item->setCheckable(true);
                item->setEditable(false);
                item->setCheckState(q.flag(QString::fromLatin1(flag)) ? Qt::Checked : Qt::Unchecked);
                items << item;
            }
            appendStoredRow(q.toInt64(QStringLiteral("iid")), items);
        }
    });
}

bool CardTypesWindow::post(int row)
{
    m_dirtyRow = -1;
    CardTypeValues v;
    v.name = m_model->item(row, ColName)->text();
    v.pointsRate = m_model->item(row, ColPointsRate)->text();
    v.rate = m_model->item(row, ColRate)->text();
    v.needsPassword = m_model->item(row, ColPassword)->checkState() == Qt::Checked;
    v.storedValue = m_model->item(row, ColStoredValue)->checkState() == Qt::Checked;
    qint64 saved = 0;
    const QString refusal = SaveCardType(
        iidOf(row), v,
        [](int cards) {
            return AskYesNo(
                QStringLiteral("已有%1张此类型的会员卡，这些卡仍使用默认密码，需在“密码修改”中改为自己的密码。"
                               "您确定要设置为要密码吗？")
                    .arg(cards));
        },
        &saved);
    // Zero covers two cases. An empty refusal is a No to the password question, and reloading puts
    // the tick back to the stored value; a refusal with text is shown and the row kept.
    if (saved == 0) {
        if (refusal.isEmpty()) {
            reload(iidOf(row));
            return false;
        }
        InfoBox(refusal);
        // The refused row stays as typed and current, so that what is typed next corrects it
        // rather than landing in another type's row.
        m_dirtyRow = row;
        // Runs twice, now and from the event queue, so it first checks that the row still exists
        // and is not current already.
        const auto keepCurrent = [this, row] {
            if (row >= m_model->rowCount() || currentRow() == row)
                return;
            m_loading = true;
            m_grid->setCurrentIndex(m_model->index(row, ColName));
            m_loading = false;
        };
        keepCurrent();
        // A mouse press that left the row selects its cell after this returns.
        QMetaObject::invokeMethod(this, keepCurrent, Qt::QueuedConnection);
        return false;
    }
    if (iidOf(row) == 0)
        m_model->item(row, ColName)->setData(saved, Qt::UserRole);
    return true;
}

void CardTypesWindow::addType()
{
    // A current row that cannot be left keeps the new one from being added.
    if (!leaveCurrentRow())
        return;
    QList<QStandardItem*> items {new QStandardItem, new QStandardItem, new QStandardItem};
    for (int i = 0; i < 2; ++i) {
        auto* item = new QStandardItem;
        item->setCheckable(true);
        item->setEditable(false);
        item->setCheckState(Qt::Unchecked);
        items << item;
    }
    appendNewRow(items);
}

void CardTypesWindow::saveType()
{
    const int cur = pendingCurrentRow();
    if (cur >= 0 && post(cur))
        reload(iidOf(cur));
}

void CardTypesWindow::deleteType()
{
    const int cur = currentRow();
    if (m_model->rowCount() == 0 || cur < 0)
        return;
    const QString name = m_model->item(cur, ColName)->text();
    if (!AskYesNo(QStringLiteral("您确定要删除会员类型为：") + name + QStringLiteral("的记录吗？")))
        return;
    // A row with iid 0 was never stored, so there is nothing to delete and the reload below simply
    // drops it.
    if (const qint64 iid = iidOf(cur); iid != 0) {
        if (const QString refusal = DeleteCardType(iid); !refusal.isEmpty()) {
            InfoBox(refusal);
            return;
        }
    }
    reload();
    if (m_model->rowCount() == 0)
        addType();
}

void CardTypesWindow::pushDiscounts()
{
    if (!AskYesNo(QStringLiteral("您确定要更新吗？")))
        return;
    // An exception here skips the success message.
    PushCardTypeDiscounts();
    InfoBox(QStringLiteral("更新成功！"));
}

void CardTypesWindow::enterOnLastCell()
{
    addType();
}
