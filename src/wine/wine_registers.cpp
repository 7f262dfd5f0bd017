// "存酒人(客户管理)" and "酒卡号管理": the wine customers and the wine-card numbers, and the import
// of card numbers from a workbook.
#include "wine/wine_registers.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/globals.h"
#include "core/settings.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "wine/wine_grid.h"
#include "wine/wine_records.h"

// Shows a searchable list with add and edit dialogs, used for two tables: wine customers and
// wine-card numbers. The shared base window is laid out from a Setup of captions, columns and
// dialog fields, while the two subclasses supply the search statement and pass the typed values to
// the record functions by position. After an add, edit or delete the last search runs again and a
// row is selected. The card window also offers deletion and an import dialog, which makes it list
// all numbers when the import succeeds.
QPointer<WineCustomersWindow> wineCustomersWindow;
QPointer<WineCardNumbersWindow> wineCardNumbersWindow;

// Builds everything both registers share. The model must exist before the grid that shows it, and
// no search runs here, because a virtual call from this constructor would not reach the subclass.
WineRegisterWindow::WineRegisterWindow(const Setup& setup, QWidget* parent) : QWidget(parent), m_setup(setup)
{
    setObjectName(QString::fromLatin1(setup.objectName));
    setWindowTitle(setup.caption);
    m_searchEdit = MakeEdit(this, "Edit1");
    m_findButton = MakeButton(this, "BitBtn1", QStringLiteral("查询"));
    m_addButton = MakeButton(this, "BitBtn2", QStringLiteral("新增"));
    m_editButton = MakeButton(this, "BitBtn3", QStringLiteral("修改"));
    m_exportButton = MakeButton(this, "BitBtn5", QStringLiteral("导出Excel"));
    m_backButton = MakeButton(this, "BitBtn6", QStringLiteral("返回"));
    m_rows = new WineRowsModel(setup.columns, this);
    m_grid = MakeWineGrid(this, m_rows);
    // Kept as a member and left without a stretch, so that the subclass constructors can add their
    // own buttons before closing the row.
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addWidget(MakeLabel(this, setup.searchLabel));
    m_buttonRow->addWidget(m_searchEdit);
    for (QPushButton* b : {m_findButton, m_addButton, m_editButton, m_exportButton, m_backButton})
        m_buttonRow->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(m_buttonRow);
    v->addWidget(m_grid, 1);
    // The lambdas call the virtual functions at click time, when the subclass is complete.
    connect(m_findButton, &QPushButton::clicked, this, [this] { Guarded([this] { find(); }); });
    connect(m_addButton, &QPushButton::clicked, this, [this] { Guarded([this] { add(); }); });
    connect(m_editButton, &QPushButton::clicked, this, [this] { Guarded([this] { edit(); }); });
    connect(m_exportButton, &QPushButton::clicked, this, [this] { Guarded([this] { exportList(); }); });
    connect(m_backButton, &QPushButton::clicked, this, &WineRegisterWindow::back);
    RememberClickedKey(m_grid, m_rows, m_setup.keyColumn);
}

// Positions the window and runs the first search on the first show only; later shows leave
// position, search text and list as they are.
void WineRegisterWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Prepared when first shown; a restore from minimised keeps what was typed.
    if (m_prepared)
        return;
    m_prepared = true;
    move(ChildFormLeft, ChildFormTop);
    m_searchEdit->clear();
    // With the box just cleared the search pattern is "%", so the window opens with the full list.
    m_findButton->click();
}

// Selecting by code emits no clicked signal, so CurRowKey keeps the key of the row last clicked
// with the mouse.
void WineRegisterWindow::find()
{
    runSearch(m_searchEdit->text());
    SelectRow(m_grid, 0);
}

void WineRegisterWindow::add()
{
    WineFieldsDialog dialog(
        m_setup.addName, m_setup.addCaption, m_setup.fields, "BitBtn1", QStringLiteral("保存"), "BitBtn2", this);
    // The dialog stays open for the next row until 返回.
    dialog.setAcceptHandler([this, &dialog] {
        QStringList values;
        // Values are collected in the order of m_setup.fields, and addRow picks them by index, so
        // both must change together.
        for (int i = 0; i < m_setup.fields.size(); ++i)
            values << dialog.text(i);
        // On failure the handler stops here: the list is not reloaded and the boxes are not
        // cleared, so the typed values can be corrected.
        if (!dialog.attempt([&] { addRow(values); }))
            return false;
        m_rows->reload();
        SelectLastRow(m_grid);
        // Unlike edit(), this handler never accepts the dialog; it empties the boxes for the next
        // entry.
        dialog.clearBoxes();
        return true;
    });
    RunModal(&dialog);
}

// Loads the selected row into a dialog, writes it back by its iid, then reloads the list. Without
// an open statement or a selected row nothing happens.
void WineRegisterWindow::edit()
{
    const int row = SelectedRowIndex(m_grid);
    if (!m_rows->isOpen() || row < 0)
        return;
    WineFieldsDialog dialog(
        m_setup.editName, m_setup.editCaption, m_setup.fields, "BitBtn1", QStringLiteral("确定"), "BitBtn2", this);
    // fieldColumns runs parallel to fields: entry i names the column that fills box i. A longer
    // fieldColumns would address boxes that do not exist.
    for (int i = 0; i < m_setup.fieldColumns.size(); ++i)
        dialog.setText(i, m_rows->value(row, m_setup.fieldColumns.at(i)).toString());
    // The row is the one the dialog was opened for, whatever the list shows when it closes.
    const qint64 iid = m_rows->value(row, QStringLiteral("iid")).toLongLong();
    dialog.setAcceptHandler([this, &dialog, iid] {
        QStringList values;
        for (int i = 0; i < m_setup.fields.size(); ++i)
            values << dialog.text(i);
        // A refused or failed update returns before accept(), so the dialog stays open with the
        // typed values.
        if (!dialog.attempt([&] { updateRow(iid, values); }))
            return false;
        dialog.accept();
        return true;
    });
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    m_rows->reload();
    // Looks for the key of the last clicked row, by prefix and ignoring case; without a match the
    // first row is selected.
    SelectRow(m_grid, m_rows->rowStartingWith(m_setup.keyColumn, CurRowKey));
}

void WineRegisterWindow::exportList()
{
    ExportWineList(m_grid, m_rows);
}

void WineRegisterWindow::back()
{
    CloseWineWindow(this);
}

// ---- customers ----

WineCustomersWindow::WineCustomersWindow(QWidget* parent)
    : WineRegisterWindow(
        {"TFormcjrgl", QStringLiteral("存酒人(客户管理)"), QStringLiteral("客户姓名或电话"),
            {{QStringLiteral("khxm"), QStringLiteral("存酒人(客户)姓名")},
                {QStringLiteral("lxdh"), QStringLiteral("联系电话")}, {QStringLiteral("bzsm"), QStringLiteral("备注")}},
            QStringLiteral("lxdh"), "TFormxzcjr", QStringLiteral("新增存酒人"), "TFormxgcjr",
            QStringLiteral("修改存酒人"),
            {{"Edit1", QStringLiteral("存酒人姓名"), deposit_field::name, QStringLiteral("x_cjrb"),
                 QStringLiteral("khxm")},
                {"Edit2", QStringLiteral("联系电话"), deposit_field::phone, QStringLiteral("x_cjrb"),
                    QStringLiteral("lxdh")},
                {"Edit3", QStringLiteral("备注说明"), QString(), QStringLiteral("x_cjrb"), QStringLiteral("bzsm")}},
            {QStringLiteral("khxm"), QStringLiteral("lxdh"), QStringLiteral("bzsm")}},
        parent)
{
    // Placed after the last button, it takes up the spare width and keeps the buttons together on
    // the left.
    m_buttonRow->addStretch();
}

void WineCustomersWindow::runSearch(const QString& text)
{
    // One text is tried as the beginning of either field: "138" finds phones that start with 138
    // as well as such names. gbk is not a built-in SQLite collation, so the connection must have
    // it registered or the statement fails.
    m_rows->open(
        QStringLiteral("select * from x_cjrb where khxm like :khxm or lxdh like :lxdh order by khxm collate gbk"),
        {{QStringLiteral("khxm"), text + QLatin1Char('%')}, {QStringLiteral("lxdh"), text + QLatin1Char('%')}});
}

void WineCustomersWindow::addRow(const QStringList& v)
{
    // The indexes follow the field list in the constructor: name, phone, remark.
    AddWineCustomer(v.at(0), v.at(1), v.at(2));
}

void WineCustomersWindow::updateRow(qint64 iid, const QStringList& v)
{
    UpdateWineCustomer(iid, v.at(0), v.at(1), v.at(2));
}

// ---- card numbers ----

WineCardNumbersWindow::WineCardNumbersWindow(QWidget* parent)
    : WineRegisterWindow(
        {"TFormjkhgl", QStringLiteral("酒卡号管理"), QStringLiteral("卡号/编号"),
            {{QStringLiteral("jkbh"), QStringLiteral("卡号/编号")}, {QStringLiteral("bzsm"), QStringLiteral("备注")}},
            QStringLiteral("jkbh"), "TFormxzjkh", QStringLiteral("新增卡号/编号"), "TFormxgjkh",
            QStringLiteral("修改酒卡号"),
            {{"Edit1", QStringLiteral("卡号/编号"), deposit_field::card, QStringLiteral("x_jkb"),
                 QStringLiteral("jkbh")},
                {"Edit3", QStringLiteral("备注说明"), QString(), QStringLiteral("x_jkb"), QStringLiteral("bzsm")}},
            {QStringLiteral("jkbh"), QStringLiteral("bzsm")}},
        parent)
{
    m_deleteButton = MakeButton(this, "BitBtn4", QStringLiteral("删除"));
    m_importButton = MakeButton(this, "BitBtn7", QStringLiteral("导入卡号"));
    // Inserting at the position of the export button puts 删除 directly before it, between 修改 and
    // 导出Excel; the import button goes to the end.
    m_buttonRow->insertWidget(m_buttonRow->indexOf(m_exportButton), m_deleteButton);
    m_buttonRow->addWidget(m_importButton);
    m_buttonRow->addStretch();
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { Guarded([this] { deleteNumber(); }); });
    connect(m_importButton, &QPushButton::clicked, this, [this] { Guarded([this] { importNumbers(); }); });
}

void WineCardNumbersWindow::runSearch(const QString& text)
{
    m_rows->open(QStringLiteral("select * from x_jkb where jkbh like :jkbh   order by jkbh"),
        {{QStringLiteral("jkbh"), text + QLatin1Char('%')}});
}

// Replaces the kept statement, so later reloads show all numbers and not the previous search,
// although the search box keeps its text.
void WineCardNumbersWindow::listAll()
{
    m_rows->open(QStringLiteral("select * from x_jkb     order by jkbh"));
    SelectRow(m_grid, 0);
}

void WineCardNumbersWindow::addRow(const QStringList& v)
{
    AddWineCardNumber(v.at(0), v.at(1));
}

void WineCardNumbersWindow::updateRow(qint64 iid, const QStringList& v)
{
    // Index 0 is the number and index 1 the remark, as in the constructor's two-entry field list.
    UpdateWineCardNumber(iid, v.at(0), v.at(1));
}

void WineCardNumbersWindow::deleteNumber()
{
    if (!m_rows->isOpen())
        return;
    const int row = SelectedRowIndex(m_grid);
    // The question appears only when a row is selected. Any answer but yes leaves the table as it
    // was.
    if (row < 0 || !AskYesNo(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    DeleteWineCardNumber(m_rows->value(row, QStringLiteral("iid")).toLongLong());
    m_rows->reload();
    // The deleted row's position no longer stands for it after the reload, so the selection
    // returns to the top.
    SelectRow(m_grid, 0);
}

void WineCardNumbersWindow::importNumbers()
{
    // The window is passed twice: once as the list to refresh after the import, once as the
    // dialog's parent.
    CardImportDialog dialog(this, this);
    RunModal(&dialog);
}

// ---- import ----

CardImportDialog::CardImportDialog(WineCardNumbersWindow* list, QWidget* parent) : QDialog(parent), m_list(list)
{
    setObjectName(QStringLiteral("TFormdrbh"));
    setWindowTitle(QStringLiteral("导入卡号管理"));
    setMinimumWidth(360);
    // The "#" target leads nowhere by itself; the click arrives through linkActivated, which opens
    // the folder with the format.
    m_formatLink = MakeLabel(this, QStringLiteral("<a href=\"#\">卡号/编号导入格式</a>"), "Label2");
    m_importButton = MakeButton(this, "BitBtn1", QStringLiteral("导入卡号记录"));
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("pg1"));
    // A provisional range; importFile sets the real one once the number of rows is known.
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_formatLink);
    v->addWidget(m_importButton);
    v->addWidget(m_progressBar);
    connect(m_formatLink, &QLabel::linkActivated, this, &CardImportDialog::openFormatFolder);
    connect(m_importButton, &QPushButton::clicked, this, [this] { Guarded([this] { importFile(); }); });
}

void CardImportDialog::openFormatFolder()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(ProgramFolder()).filePath(QStringLiteral("导入格式"))));
}

// Lets the user choose a workbook, imports it with progress, then reports. A failed import leaves
// this dialog open for another try, while a successful one closes it.
void CardImportDialog::importFile()
{
    QFileDialog files(
        this, QStringLiteral("导入卡号记录"), ProgramFolder(), QStringLiteral("Excel files (*.xls);;All files (*.*)"));
    files.setObjectName(QStringLiteral("op1"));
    files.setFileMode(QFileDialog::ExistingFile);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    if (RunModal(&files) != QDialog::Accepted || files.selectedFiles().isEmpty())
        return;
    // One step for each number imported; skipped rows do not advance the bar.
    const CardImportResult r = ImportWineCardFile(files.selectedFiles().first(), [this](int row, int count) {
        // Row 0 is the opening call ImportWineCardFile makes before any row is stored. Imported
        // rows report worksheet numbers from 2 up, so the two cannot be confused.
        if (row == 0) {
            m_progressBar->setRange(0, count);
            m_progressBar->setValue(0);
        } else {
            m_progressBar->setValue(m_progressBar->value() + 1);
        }
    });
    // The bar is emptied before either message box appears, so a second attempt starts from zero.
    m_progressBar->setValue(0);
    if (!r.ok) {
        ErrorBox(r.message);
        return;
    }
    // Refreshed before the message, so the new numbers are already listed behind it.
    if (m_list)
        m_list->listAll();
    InfoBox(r.message);
    accept();
}
