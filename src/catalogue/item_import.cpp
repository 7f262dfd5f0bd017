// "导入收费项目信息": charge items loaded from the first worksheet of an .xls file.
#include "catalogue/item_import.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "catalogue/catalogue_input.h"
#include "catalogue/item_operations.h"
#include "core/db.h"
#include "core/pinyin.h"
#include "core/routines.h"
#include "core/settings.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"

namespace {
QString cell(const QStringList& row, int column)
{
    // Worksheet rows may be shorter than the full set of columns; a missing cell reads as empty
    // instead of indexing past the end.
    return column < row.size() ? row.at(column).trimmed() : QString();
}

// A spreadsheet's logical TRUE reads as the text True.
bool yes(const QString& text)
{
    // Case does not matter, but anything else, such as "1" or an empty cell, counts as no.
    return text.toUpper() == QStringLiteral("TRUE");
}

// An empty price counts as 0; any other text must be a number.
bool price(const QString& text, Money* value)
{
    if (text.isEmpty()) {
        *value = Money();
        return true;
    }
    const auto m = ParseAmount(text);
    // A comma is refused even if the amount parses, so "1,200" rejects the row; the target value
    // is left alone then.
    if (!m || text.contains(QLatin1Char(',')))
        return false;
    *value = *m;
    return true;
}

// Replaces an item of the same name by deleting and inserting it, so a name that occurs twice in
// the sheet ends with its last row. It must run inside the caller's transaction, as the item is
// missing between the two statements.
void importRow(const ItemValues& v)
{
    Exec(QStringLiteral("delete from sfxmb where xmmc= :xmmc  "), {{QStringLiteral("xmmc"), v.itemName}});
    InsertItemRow(v);
    // A subcategory is added to the lookup table only when it is filled in and not there yet, so
    // repeated imports add no duplicates.
    if (!v.subcategory.isEmpty()
        && Scalar(QStringLiteral("select count(*) as expr1001 from xlb where xllx= :xllx "),
               {{QStringLiteral("xllx"), v.subcategory}})
                .toInt()
            == 0) {
        // A text that is too long throws DbError, which ends the whole import and not just this
        // row.
        RequireFits(QStringLiteral("xlb"), QStringLiteral("xllx"), v.subcategory, QStringLiteral("小类"));
        Exec(QStringLiteral("insert into xlb(xllx) values(:xllx)"), {{QStringLiteral("xllx"), v.subcategory}});
    }
    // The stock row always takes the initials, whatever the code column holds.
    if (v.tracksStock)
        UpsertStockRow(v.itemName, v.subcategory, GetPyHead(v.itemName), v.unit, v.costPrice);
}
} // namespace

// Each row is read and checked first and written only when complete, so a skipped or rejected row
// touches no table. Database errors leave the loop for the catch block, past the commit.
ItemImportResult ImportItemRows(const QList<QStringList>& rows, const std::function<void(int)>& progress)
{
    ItemImportResult result;
    // Declared outside the try block so that the catch block can still name the row that failed.
    int current = 0;
    try {
        Transaction t;
        for (int r = 1; r < rows.size(); ++r) {
            // Counts as the worksheet does, from 1 with the titles in row 1: r = 1 is reported as
            // row 2.
            current = r + 1;
            if (progress)
                progress(current);
            const QStringList& row = rows.at(r);
            ItemValues v;
            v.itemName = cell(row, 0);
            v.category = cell(row, 1);
            // Such rows, blank lines among them, are passed over silently and do not appear in the
            // rejected list.
            if (v.itemName.isEmpty() || v.category.isEmpty())
                continue;
            v.subcategory = cell(row, 2);
            v.unit = cell(row, 3);
            if (!price(cell(row, 4), &v.costPrice)) {
                result.rejected
                    << QStringLiteral("第%1行（%2）：成本价“%3”不是数字").arg(current).arg(v.itemName, cell(row, 4));
                continue;
            }
            if (!price(cell(row, 5), &v.salePrice)) {
                result.rejected
                    << QStringLiteral("第%1行（%2）：销售价“%3”不是数字").arg(current).arg(v.itemName, cell(row, 5));
                continue;
            }
            v.tracksStock = yes(cell(row, 6));
            v.earnsPoints = yes(cell(row, 7));
            v.takesDiscount = yes(cell(row, 8));
            v.commissionKind = cell(row, 9);
            v.quickCode = cell(row, 10);
            // An empty code falls back to the lower-case initials of the name; a filled one is
            // kept as written.
            if (v.quickCode.isEmpty())
                v.quickCode = GetPyHead(v.itemName).toLower();
            importRow(v);
            ++result.imported;
        }
        // One commit for all rows: it is reached only when no row has thrown.
        t.commit();
    } catch (const DbError& e) {
        result.ok = false;
        // The rows counted before the failure are not kept, so the count goes back to 0.
        result.imported = 0;
        result.message = QStringLiteral("第%1行导入失败，没有导入任何项目：%2").arg(current).arg(e.text());
        return result;
    }
    // Rejected rows do not make the import fail; the others are stored, and the message lists
    // those left out with their reasons.
    result.ok = true;
    result.message = QStringLiteral("导入成功！");
    if (!result.rejected.isEmpty())
        result.message += QStringLiteral("\n以下行没有导入：\n") + result.rejected.join(QLatin1Char('\n'));
    return result;
}

// ---- dialog ----

ItemImportDialog::ItemImportDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormdyzl"));
    setWindowTitle(QStringLiteral("导入收费项目信息"));
    setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    m_itemFormatLink = MakeLabel(this, QStringLiteral("<a href=\"#\">收费项目格式</a>"), "Label1");
    layout->addWidget(m_itemFormatLink);
    m_customerFormatLink = MakeLabel(this, QStringLiteral("<a href=\"#\">客户信息导入格式</a>"), "Label2");
    m_customerFormatLink->hide();
    layout->addWidget(m_customerFormatLink);
    auto* bar = new QHBoxLayout();
    auto* run = MakeButton(this, "spSkinButton1", QStringLiteral("导入收费项目"));
    auto* back = MakeButton(this, "spSkinButton2", QStringLiteral("返回"));
    auto* customers = MakeButton(this, "spSkinButton3", QStringLiteral("导入客户信息")); // hidden, does nothing
    customers->hide();
    bar->addWidget(run);
    bar->addWidget(customers);
    bar->addWidget(back);
    layout->addLayout(bar);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setValue(0);
    layout->addWidget(m_progressBar);
    // The "#" in the labels is only a placeholder target: clicking emits linkActivated, and the
    // slot decides what to open.
    connect(m_itemFormatLink, &QLabel::linkActivated, this, &ItemImportDialog::openItemFormat);
    connect(m_customerFormatLink, &QLabel::linkActivated, this, &ItemImportDialog::openCustomerFormat);
    connect(run, &QPushButton::clicked, this, &ItemImportDialog::importFile);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
}

void ItemImportDialog::openItemFormat()
{
    // The path is handed to the desktop, which opens it with whatever program or folder window is
    // set up for it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(ProgramFolder()).filePath(QStringLiteral("导入格式"))));
}

void ItemImportDialog::openCustomerFormat()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(ProgramFolder()).filePath(QStringLiteral("客户信息.xls"))));
}

// Declining the question or cancelling the file choice returns before anything is read or changed.
void ItemImportDialog::importFile()
{
    if (!AskYesNo(QStringLiteral("您确定要导入收费项目信息吗")))
        return;
    QFileDialog files(this, QStringLiteral("导入收费项目信息"), ProgramFolder(), QStringLiteral("excel(*.xls)"));
    files.setObjectName(QStringLiteral("OpenDialog1"));
    files.setFileMode(QFileDialog::ExistingFile);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    if (RunModal(&files) != QDialog::Accepted || files.selectedFiles().isEmpty())
        return;
    const ItemImportResult r = ImportItemFile(files.selectedFiles().first(), [this](int row, int count) {
        // The maximum is set before the value because QProgressBar ignores a value outside its
        // range.
        m_progressBar->setMaximum(count);
        m_progressBar->setValue(row);
    });
    // The bar is cleared after success and failure alike, before the message box holds up the
    // dialog.
    m_progressBar->setValue(0);
    if (r.ok)
        InfoBox(r.message);
    else
        ErrorBox(r.message);
}
