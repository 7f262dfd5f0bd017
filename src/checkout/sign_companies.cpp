// "签单单位设置": the companies that may sign bills, each with its discount rate.
#include "checkout/sign_companies.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "checkout/checkout_rates.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "ledger/payment_methods.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/grid_wheel.h"
#include "platform/widgets/guarded_clicks.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

// Lets the user edit the companies in qddwb in a grid, one row at a time. A row's texts go from
// post to SaveSignBillCompany, which checks them, shows the reason for a refusal and stores the
// row; post then reloads the grid if that did not succeed. A row's iid ties it to the table, and 0
// marks a new row not stored yet. The order of kColumns links the grid columns to the table's, so
// headings, column constants and loops have to agree with it. Deleting is held back while the
// company still has unpaid sign bills.
QPointer<SignCompaniesWindow> signCompaniesWindow;

namespace {

// The position in this list is the grid column. Moving or adding a name means changing the
// headings in the constructor and the Col constants as well.
const QStringList kColumns {
    QStringLiteral("dwbh"), QStringLiteral("dwmc"), QStringLiteral("zkd"), QStringLiteral("bz")};

// The message is shown here and the exception carries none, so whoever catches it need not show
// anything more.
[[noreturn]] void refuse(const QString& text)
{
    InfoBox(text);
    throw SaveRefused();
}

// Text columns limited to their declared size; the rate column takes only numeric keys.
class CompanyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* e = new QLineEdit(parent);
        // The rate column gets the key filter and no length limit. Other columns are limited only
        // when a declared size above 0 is known; otherwise the editor keeps Qt's default length.
        if (index.column() == SignCompaniesWindow::ColRate)
            NumericKeyFilter::install(e);
        else if (int size = dataModule().ColumnSize(QStringLiteral("qddwb"), kColumns.at(index.column())); size > 0)
            e->setMaxLength(size);
        Q_UNUSED(option);
        return e;
    }
};

} // namespace

// Checks the values, then inserts for iid 0 or updates the given row, and returns the row's key.
// All checks on number and rate come before the transaction opens.
qint64 SaveSignBillCompany(qint64 iid, const QVariantMap& values)
{
    BoundRow row(values);
    const QString companyNo = row.str(QStringLiteral("dwbh"));
    if (companyNo.isEmpty()) {
        if (iid == 0)
            throw SaveRefused(); // a new row without its number is dropped without a word
        refuse(QStringLiteral("签单单位编号不能为空！"));
    }
    // Lists hand the number on as the text before the first blank.
    if (companyNo.contains(QRegularExpression(QStringLiteral("\\s"))))
        refuse(QStringLiteral("签单单位编号不能有空格！"));
    // Leaving out the row's own iid lets a stored company be saved again under its unchanged
    // number. A new row passes 0 and is compared with the stored rows.
    Query same(QStringLiteral("select count(*) as expr1001 from qddwb where dwbh= :dwbh and iid<> :iid"));
    same.bind(QStringLiteral("dwbh"), companyNo).bind(QStringLiteral("iid"), iid);
    if (same.exec().first() && same.toInt(QStringLiteral("expr1001")) > 0)
        refuse(QStringLiteral("签单单位编号相同不能保存！"));

    const QString discountText = row.str(QStringLiteral("zkd")).trimmed();
    if (discountText.isEmpty()) {
        // A blank rate on a stored row becomes 10, which the window's hint gives as the value for
        // no discount. On a new row it is handed to the insert as null.
        row.set(QStringLiteral("zkd"), iid == 0 ? QVariant() : QVariant(10.0));
    } else {
        // "7.5" is stored as the number 7.5. Text that is no number and a number outside the
        // permitted rates are refused with different messages.
        double discount = 0;
        if (!ParseNumber(discountText, &discount))
            refuse(QStringLiteral("“打几折/如7.5”输入的不是有效的数字！"));
        if (!IsValidRate(discount))
            refuse(InvalidRateText());
        row.set(QStringLiteral("zkd"), discount);
    }

    Transaction t;
    qint64 id = iid;
    if (iid == 0) {
        try {
            id = dataModule().signCompanies.insert(row);
        } catch (const SaveRefused& refusal) {
            // An empty message means there is nothing to show, so the refusal goes on as it is.
            // One with text is shown first and then replaced by a silent one.
            if (refusal.message().isEmpty())
                throw;
            refuse(refusal.message());
        }
    } else {
        // The update is given just the four columns of the grid, taken from row because the rate
        // may have been changed above.
        QVariantMap v;
        for (const QString& c : kColumns)
            v.insert(c, row.value(c));
        dataModule().signCompanies.update(iid, v);
    }
    t.commit();
    return id;
}

bool DeleteSignBillCompany(qint64 iid)
{
    Query c(QStringLiteral("select dwbh from qddwb where iid= :iid"));
    c.bind(QStringLiteral("iid"), iid);
    // A row that is already gone counts as deleted, so the caller goes on and reloads.
    if (!c.exec().first())
        return true;
    // An open sign bill refers to the company by dwbh in khkh. The sign-bill list shows only bills
    // whose company still exists, so deleting the company would hide them there. Bills paid since
    // have another method and do not block.
    Query open(QStringLiteral("select count(*) as expr1001 from ftxhhzb where khkh= :khkh and jzfs= :jzfs"));
    open.bind(QStringLiteral("khkh"), c.str(QStringLiteral("dwbh")))
        .bind(QStringLiteral("jzfs"), MethodInfo(MethodSignBill).caption);
    if (open.exec().first() && open.toInt(QStringLiteral("expr1001")) > 0) {
        InfoBox(QStringLiteral("此签单单位还有未结的签单，不能删除！"));
        return false;
    }
    dataModule().signCompanies.remove(iid);
    return true;
}

SignCompaniesWindow::SignCompaniesWindow(QWidget* parent) : EditableGridWindow(parent)
{
    setObjectName(QStringLiteral("TFormqddw"));
    setWindowTitle(QStringLiteral("签单单位设置"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_addButton = MakeButton(this, "spSkinButton1", QStringLiteral("新增"));
    m_saveButton = MakeButton(this, "spSkinButton3", QStringLiteral("保存"));
    m_deleteButton = MakeButton(this, "spSkinButton2", QStringLiteral("删除"));
    m_findButton = MakeButton(this, "spSkinButton4", QStringLiteral("查询"));
    m_backButton = MakeButton(this, "spSkinButton5", QStringLiteral("返回"));

    m_companies = makeGrid({QStringLiteral("签单单位编号"), QStringLiteral("单位名称"), QStringLiteral("打几折/如7.5"),
        QStringLiteral("备注")});
    // The grid is the delegate's parent and deletes it; setItemDelegate itself does not take
    // ownership.
    m_grid->setItemDelegate(new CompanyDelegate(m_grid));
    GridWheelRows::install(m_grid);

    auto* row = new QHBoxLayout;
    for (QPushButton* b : {m_addButton, m_saveButton, m_deleteButton, m_findButton, m_backButton})
        row->addWidget(b);
    row->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(row);
    lay->addWidget(new QLabel(QStringLiteral("提示：如不打折设置折扣为：10"), this));
    lay->addWidget(m_grid, 1);

    OnClickGuarded(m_addButton, this, [this] { addCompany(); });
    OnClickGuarded(m_deleteButton, this, [this] { deleteCompany(); });
    OnClickGuarded(m_saveButton, this, [this] { saveCompany(); });
    OnClickGuarded(m_findButton, this, [this] { findCompany(); });
    connect(m_backButton, &QPushButton::clicked, this, &SignCompaniesWindow::back);
}

void SignCompaniesWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The grid is filled on being shown and not in the constructor, so showing the window again
    // brings the table's present state.
    Guarded([this] { prepareOnShow(); });
}

void SignCompaniesWindow::prepareOnShow()
{
    move(ChildFormLeft, ChildFormTop);
    reload();
}

void SignCompaniesWindow::reload(qint64 currentIid)
{
    refill(currentIid, [this] {
        Query q(QStringLiteral("select * from qddwb order by iid"));
        q.exec();
        while (q.next()) {
            QList<QStandardItem*> items;
            for (const QString& c : kColumns) {
                QString text = q.str(c);
                // A null rate stays blank; formatting it as a number would make it look like a
                // stored 0.
                if (c == QStringLiteral("zkd") && !q.isNull(c))
                    text = FormatNumber(q.dbl(c));
                items.append(new QStandardItem(text));
            }
            items[ColRate]->setTextAlignment(Qt::AlignCenter);
            // Keeping the key with the row lets post and deleteCompany find the record later,
            // whatever the user has typed over its number.
            appendStoredRow(q.toInt64(QStringLiteral("iid")), items);
        }
    });
}

// Returns false when the save was refused and throws when the database failed. In both cases the
// grid is reloaded, which replaces the typed texts with the stored ones.
bool SignCompaniesWindow::post(int row)
{
    // Cleared before saving, so the row no longer counts as changed while a message box or the
    // reload runs.
    m_dirtyRow = -1;
    QVariantMap values;
    // item() is null for a cell never set, so this relies on reload and addCompany creating an
    // item in each column.
    for (int c = 0; c < kColumns.size(); ++c)
        values.insert(kColumns.at(c), m_companies->item(row, c)->text().trimmed());
    try {
        SaveSignBillCompany(iidOf(row), values);
    } catch (const SaveRefused&) {
        reload(iidOf(row));
        return false;
    } catch (const DbError&) {
        reload(iidOf(row));
        // The reload comes first because rethrowing leaves the method; the caller still gets the
        // database error.
        throw;
    }
    return true;
}

void SignCompaniesWindow::addCompany()
{
    // The row being edited has to be finished first; if it cannot be left, no new row is added.
    if (!leaveCurrentRow())
        return;
    QList<QStandardItem*> items;
    for (int c = 0; c < kColumns.size(); ++c)
        items.append(new QStandardItem);
    items[ColRate]->setTextAlignment(Qt::AlignCenter);
    appendNewRow(items);
}

void SignCompaniesWindow::saveCompany()
{
    const int cur = pendingCurrentRow();
    // After an insert the grid row still has key 0, so the highest iid in the table is taken as
    // the new company's key. A stored row, say with iid 12, is reloaded with its own 12.
    if (cur >= 0 && post(cur))
        reload(iidOf(cur) ? iidOf(cur) : Scalar(QStringLiteral("select max(iid) from qddwb")).toLongLong());
}

void SignCompaniesWindow::deleteCompany()
{
    const int cur = currentRow();
    if (m_companies->rowCount() == 0 || cur < 0)
        return;
    const QString name = m_companies->item(cur, ColName)->text();
    if (!AskYesNo(QStringLiteral("您确定要单位名称为：") + name + QStringLiteral("的记录吗？")))
        return;
    const qint64 iid = iidOf(cur);
    // A new row with iid 0 has no record to delete; the reload alone removes it from the grid. A
    // refused deletion leaves the grid as it is.
    if (iid != 0 && !DeleteSignBillCompany(iid))
        return;
    reload();
}

void SignCompaniesWindow::findCompany()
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
    for (int r = 0; r < m_companies->rowCount(); ++r) {
        // The whole name has to match, including case and blanks, and the search stops at the
        // first hit. It looks at the texts in the grid and not at the table.
        if (m_companies->item(r, ColName)->text() == name) {
            m_grid->setCurrentIndex(m_companies->index(r, ColName));
            return;
        }
    }
    InfoBox(QStringLiteral("没有找到您需要的记录,请重新输入完整的单位名称"));
}

void SignCompaniesWindow::back()
{
    if (parentWidget())
        parentWidget()->close();
    else
        close();
}

void SignCompaniesWindow::enterOnLastCell()
{
    // Enter in the last cell goes on to a new row, with the cursor in its number column, so
    // several companies can be typed in one after another.
    addCompany();
    m_grid->setCurrentIndex(m_companies->index(m_companies->rowCount() - 1, ColNumber));
}
