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
#include "core/settings.h"
#include "platform/widgets/prompts.h"

namespace {
QString cell(const QStringList& row, int column)
{
    return column < row.size() ? row.at(column).trimmed() : QString();
}

// A spreadsheet's logical TRUE reads as the text True.
bool yes(const QString& text)
{
    return text.toUpper() == QStringLiteral("TRUE");
}

// An empty price counts as 0; any other text must be a number.
bool price(const QString& text, Money* value)
{
    if (text.isEmpty()) {
        *value = Money();
        return true;
    }
    const auto m = Money::parse(text);
    if (!m || text.contains(QLatin1Char(',')))
        return false;
    *value = *m;
    return true;
}

void importRow(const ItemValues& v)
{
    Exec(QStringLiteral("delete from sfxmb where xmmc= :xmmc  "), {{QStringLiteral("xmmc"), v.xmmc}});
    InsertItemRow(v);
    if (!v.xl.isEmpty()
        && Scalar(QStringLiteral("select count(*) as expr1001 from xlb where xllx= :xllx "), {{QStringLiteral("xllx"), v.xl}}).toInt() == 0) {
        RequireFits(QStringLiteral("xlb"), QStringLiteral("xllx"), v.xl, QStringLiteral("小类"));
        Exec(QStringLiteral("insert into xlb(xllx) values(:xllx)"), {{QStringLiteral("xllx"), v.xl}});
    }
    // The stock row always takes the initials, whatever the code column holds.
    if (v.sfcykc)
        UpsertStockRow(v.xmmc, v.xl, GetPyHead(v.xmmc), v.dw, v.cbdj);
}
} // namespace

ItemImportResult ImportItemRows(const QList<QStringList>& rows, const std::function<void(int)>& progress)
{
    ItemImportResult result;
    int current = 0;
    try {
        Transaction t;
        for (int r = 1; r < rows.size(); ++r) {
            current = r + 1;
            if (progress)
                progress(current);
            const QStringList& row = rows.at(r);
            ItemValues v;
            v.xmmc = cell(row, 0);
            v.dl = cell(row, 1);
            if (v.xmmc.isEmpty() || v.dl.isEmpty())
                continue;
            v.xl = cell(row, 2);
            v.dw = cell(row, 3);
            if (!price(cell(row, 4), &v.cbdj)) {
                result.rejected << QStringLiteral("第%1行（%2）：成本价“%3”不是数字").arg(current).arg(v.xmmc, cell(row, 4));
                continue;
            }
            if (!price(cell(row, 5), &v.yhhdj)) {
                result.rejected << QStringLiteral("第%1行（%2）：销售价“%3”不是数字").arg(current).arg(v.xmmc, cell(row, 5));
                continue;
            }
            v.sfcykc = yes(cell(row, 6));
            v.sfcyjf = yes(cell(row, 7));
            v.sfcyyf = yes(cell(row, 8));
            v.sftc = cell(row, 9);
            v.pyjsm = cell(row, 10);
            if (v.pyjsm.isEmpty())
                v.pyjsm = GetPyHead(v.xmmc).toLower();
            importRow(v);
            ++result.imported;
        }
        t.commit();
    } catch (const DbError& e) {
        result.ok = false;
        result.imported = 0;
        result.message = QStringLiteral("第%1行导入失败，没有导入任何项目：%2").arg(current).arg(e.text());
        return result;
    }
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
    Label1 = new QLabel(QStringLiteral("<a href=\"#\">收费项目格式</a>"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    Label2 = new QLabel(QStringLiteral("<a href=\"#\">客户信息导入格式</a>"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    layout->addWidget(Label2);
    auto* bar = new QHBoxLayout();
    auto* run = new QPushButton(QStringLiteral("导入收费项目"), this);
    run->setObjectName(QStringLiteral("spSkinButton1"));
    auto* back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("spSkinButton2"));
    auto* customers = new QPushButton(QStringLiteral("导入客户信息"), this);  // hidden, does nothing
    customers->setObjectName(QStringLiteral("spSkinButton3"));
    customers->hide();
    bar->addWidget(run);
    bar->addWidget(customers);
    bar->addWidget(back);
    layout->addLayout(bar);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);
    connect(Label1, &QLabel::linkActivated, this, &ItemImportDialog::Label1Click);
    connect(Label2, &QLabel::linkActivated, this, &ItemImportDialog::Label2Click);
    connect(run, &QPushButton::clicked, this, &ItemImportDialog::spSkinButton1Click);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
}

void ItemImportDialog::Label1Click()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(ProgramFolder()).filePath(QStringLiteral("导入格式"))));
}

void ItemImportDialog::Label2Click()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(ProgramFolder()).filePath(QStringLiteral("客户信息.xls"))));
}

void ItemImportDialog::spSkinButton1Click()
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
        ProgressBar1->setMaximum(count);
        ProgressBar1->setValue(row);
    });
    ProgressBar1->setValue(0);
    if (r.ok)
        InfoBox(r.message);
    else
        ErrorBox(r.message);
}
