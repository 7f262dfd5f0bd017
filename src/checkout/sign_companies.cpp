// "签单单位设置": the companies that may sign bills, each with its discount rate.
#include "checkout/sign_companies.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "checkout/checkout_rates.h"
#include "platform/widgets/grid_wheel.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/routines.h"

QPointer<SignCompaniesWindow> Formqddw;

namespace {

const QStringList kColumns{QStringLiteral("dwbh"), QStringLiteral("dwmc"), QStringLiteral("zkd"), QStringLiteral("bz")};

[[noreturn]] void refuse(const QString& text)
{
    InfoBox(text);
    throw PostCancelled();
}

// Text columns limited to their declared size; the rate column takes only numeric keys.
class CompanyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* e = new QLineEdit(parent);
        if (index.column() == SignCompaniesWindow::ColRate)
            NumericKeyFilter::install(e);
        else if (int size = dataModule().ColumnSize(QStringLiteral("qddwb"), kColumns.at(index.column())); size > 0)
            e->setMaxLength(size);
        Q_UNUSED(option);
        return e;
    }
};

} // namespace

qint64 SaveSignBillCompany(qint64 iid, const QVariantMap& values)
{
    BoundRow row(values);
    const QString dwbh = row.str(QStringLiteral("dwbh"));
    if (dwbh.isEmpty()) {
        if (iid == 0)
            throw PostCancelled();  // a new row without its number is dropped without a word
        refuse(QStringLiteral("签单单位编号不能为空！"));
    }
    // Lists hand the number on as the text before the first blank.
    if (dwbh.contains(QRegularExpression(QStringLiteral("\\s"))))
        refuse(QStringLiteral("签单单位编号不能有空格！"));
    Query same(QStringLiteral("select count(*) as expr1001 from qddwb where dwbh= :dwbh and iid<> :iid"));
    same.bind(QStringLiteral("dwbh"), dwbh).bind(QStringLiteral("iid"), iid);
    if (same.exec().first() && same.toInt(QStringLiteral("expr1001")) > 0)
        refuse(QStringLiteral("签单单位编号相同不能保存！"));

    const QString zkdText = row.str(QStringLiteral("zkd")).trimmed();
    if (zkdText.isEmpty()) {
        row.set(QStringLiteral("zkd"), iid == 0 ? QVariant() : QVariant(10.0));
    } else {
        double zkd = 0;
        if (!ParseNumber(zkdText, &zkd))
            refuse(QStringLiteral("“打几折/如7.5”输入的不是有效的数字！"));
        if (!IsValidRate(zkd))
            refuse(InvalidRateText());
        row.set(QStringLiteral("zkd"), zkd);
    }

    Transaction t;
    qint64 id = iid;
    if (iid == 0) {
        id = dataModule().tqddw.insert(row);
    } else {
        QVariantMap v;
        for (const QString& c : kColumns)
            v.insert(c, row.value(c));
        dataModule().tqddw.update(iid, v);
    }
    t.commit();
    return id;
}

bool DeleteSignBillCompany(qint64 iid)
{
    Query c(QStringLiteral("select dwbh from qddwb where iid= :iid"));
    c.bind(QStringLiteral("iid"), iid);
    if (!c.exec().first())
        return true;
    Query open(QStringLiteral("select count(*) as expr1001 from ftxhhzb where khkh= :khkh and jzfs= :jzfs"));
    open.bind(QStringLiteral("khkh"), c.str(QStringLiteral("dwbh"))).bind(QStringLiteral("jzfs"), "签单");
    if (open.exec().first() && open.toInt(QStringLiteral("expr1001")) > 0) {
        InfoBox(QStringLiteral("此签单单位还有未结的签单，不能删除！"));
        return false;
    }
    dataModule().tqddw.remove(iid);
    return true;
}

SignCompaniesWindow::SignCompaniesWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormqddw"));
    setWindowTitle(QStringLiteral("签单单位设置"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    spSkinButton1 = button(QStringLiteral("新增"), "spSkinButton1");
    spSkinButton3 = button(QStringLiteral("保存"), "spSkinButton3");
    spSkinButton2 = button(QStringLiteral("删除"), "spSkinButton2");
    spSkinButton4 = button(QStringLiteral("查询"), "spSkinButton4");
    spSkinButton5 = button(QStringLiteral("返回"), "spSkinButton5");

    tqddw = new QStandardItemModel(0, 4, this);
    tqddw->setHorizontalHeaderLabels({QStringLiteral("签单单位编号"), QStringLiteral("单位名称"),
                                      QStringLiteral("打几折/如7.5"), QStringLiteral("备注")});
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(tqddw);
    DBGrid1->setItemDelegate(new CompanyDelegate(DBGrid1));
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->installEventFilter(this);
    GridWheelRows::install(DBGrid1);

    auto* row = new QHBoxLayout;
    for (QPushButton* b : {spSkinButton1, spSkinButton3, spSkinButton2, spSkinButton4, spSkinButton5})
        row->addWidget(b);
    row->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(row);
    lay->addWidget(new QLabel(QStringLiteral("提示：如不打折设置折扣为：10"), this));
    lay->addWidget(DBGrid1, 1);

    connect(tqddw, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (!m_loading)
            m_dirtyRow = item->row();
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                if (before.isValid() && before.row() == m_dirtyRow && now.row() != before.row()) {
                    const qint64 keep = iidOf(now.row());
                    Guarded([this, before, keep] {
                        if (post(before.row()))
                            reload(keep);
                    });
                }
            });
    connect(spSkinButton1, &QPushButton::clicked, this, [this] { Guarded([this] { spSkinButton1Click(); }); });
    connect(spSkinButton2, &QPushButton::clicked, this, [this] { Guarded([this] { spSkinButton2Click(); }); });
    connect(spSkinButton3, &QPushButton::clicked, this, [this] { Guarded([this] { spSkinButton3Click(); }); });
    connect(spSkinButton4, &QPushButton::clicked, this, [this] { Guarded([this] { spSkinButton4Click(); }); });
    connect(spSkinButton5, &QPushButton::clicked, this, &SignCompaniesWindow::spSkinButton5Click);
}

void SignCompaniesWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    Guarded([this] { FormShow(); });
}

void SignCompaniesWindow::FormShow()
{
    move(ChildFormLeft, ChildFormTop);
    reload();
}

qint64 SignCompaniesWindow::iidOf(int row) const
{
    if (row < 0 || row >= tqddw->rowCount())
        return 0;
    return tqddw->item(row, ColNumber)->data(Qt::UserRole).toLongLong();
}

int SignCompaniesWindow::currentRow() const
{
    const QModelIndex cur = DBGrid1->currentIndex();
    return cur.isValid() ? cur.row() : -1;
}

void SignCompaniesWindow::reload(qint64 currentIid)
{
    m_loading = true;
    tqddw->removeRows(0, tqddw->rowCount());
    Query q(QStringLiteral("select * from qddwb order by iid"));
    q.exec();
    int current = 0;
    while (q.next()) {
        QList<QStandardItem*> items;
        for (const QString& c : kColumns) {
            QString text = q.str(c);
            if (c == QStringLiteral("zkd") && !q.isNull(c))
                text = FormatNumber(q.dbl(c));
            items.append(new QStandardItem(text));
        }
        items[ColRate]->setTextAlignment(Qt::AlignCenter);
        const qint64 iid = q.toInt64(QStringLiteral("iid"));
        items[ColNumber]->setData(iid, Qt::UserRole);
        if (iid == currentIid)
            current = tqddw->rowCount();
        tqddw->appendRow(items);
    }
    m_loading = false;
    m_dirtyRow = -1;
    if (tqddw->rowCount() > 0) {
        QSignalBlocker block(DBGrid1->selectionModel());
        DBGrid1->setCurrentIndex(tqddw->index(current, ColNumber));
    }
}

bool SignCompaniesWindow::post(int row)
{
    m_dirtyRow = -1;
    QVariantMap values;
    for (int c = 0; c < kColumns.size(); ++c)
        values.insert(kColumns.at(c), tqddw->item(row, c)->text().trimmed());
    try {
        SaveSignBillCompany(iidOf(row), values);
    } catch (const PostCancelled&) {
        reload(iidOf(row));
        return false;
    } catch (const DbError&) {
        reload(iidOf(row));
        throw;
    }
    return true;
}

void SignCompaniesWindow::spSkinButton1Click()
{
    const int cur = currentRow();
    if (cur >= 0 && cur == m_dirtyRow && !post(cur))
        return;
    if (cur >= 0 && m_dirtyRow < 0)
        reload(iidOf(cur));
    m_loading = true;
    QList<QStandardItem*> items;
    for (int c = 0; c < kColumns.size(); ++c)
        items.append(new QStandardItem);
    items[ColNumber]->setData(qint64(0), Qt::UserRole);
    items[ColRate]->setTextAlignment(Qt::AlignCenter);
    tqddw->appendRow(items);
    m_loading = false;
    const int row = tqddw->rowCount() - 1;
    {
        QSignalBlocker block(DBGrid1->selectionModel());
        DBGrid1->setCurrentIndex(tqddw->index(row, ColNumber));
    }
    m_dirtyRow = row;  // an appended row is pending until posted or dropped
    DBGrid1->setFocus();
}

void SignCompaniesWindow::spSkinButton3Click()
{
    const int cur = currentRow();
    if (cur < 0 || cur != m_dirtyRow)
        return;
    if (post(cur))
        reload(iidOf(cur) ? iidOf(cur) : Scalar(QStringLiteral("select max(iid) from qddwb")).toLongLong());
}

void SignCompaniesWindow::spSkinButton2Click()
{
    const int cur = currentRow();
    if (tqddw->rowCount() == 0 || cur < 0)
        return;
    const QString name = tqddw->item(cur, ColName)->text();
    if (!AskYesNo(QStringLiteral("您确定要单位名称为：") + name + QStringLiteral("的记录吗？")))
        return;
    const qint64 iid = iidOf(cur);
    if (iid != 0 && !DeleteSignBillCompany(iid))
        return;
    reload();
}

void SignCompaniesWindow::spSkinButton4Click()
{
    QInputDialog box(this);
    box.setWindowTitle(QStringLiteral("提示"));
    box.setLabelText(QStringLiteral("  请输入单位名称  "));
    box.setTextValue(QString());
    if (RunModal(&box) != QDialog::Accepted)
        return;
    const QString name = box.textValue();
    if (name.isEmpty())
        return;
    for (int r = 0; r < tqddw->rowCount(); ++r) {
        if (tqddw->item(r, ColName)->text() == name) {
            DBGrid1->setCurrentIndex(tqddw->index(r, ColName));
            return;
        }
    }
    InfoBox(QStringLiteral("没有找到您需要的记录,请重新输入完整的单位名称"));
}

void SignCompaniesWindow::spSkinButton5Click()
{
    if (parentWidget())
        parentWidget()->close();
    else
        close();
}

bool SignCompaniesWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            const QModelIndex cur = DBGrid1->currentIndex();
            if (!cur.isValid())
                return true;
            if (cur.column() == ColRemark)
                Guarded([this] {
                    spSkinButton1Click();
                    DBGrid1->setCurrentIndex(tqddw->index(tqddw->rowCount() - 1, ColNumber));
                });
            else
                DBGrid1->setCurrentIndex(tqddw->index(cur.row(), cur.column() + 1));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
