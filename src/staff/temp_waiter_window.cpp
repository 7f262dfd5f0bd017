// "临时服务员管理": the temporary waiters' register with photos, and the waiter picker "Formdclsfwy".
#include "staff/temp_waiter_window.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "platform/jpeg/jpeg_image.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/grid_wheel.h"
#include "platform/widgets/program_locale.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/grid_export.h"
#include "staff/screen_parts.h"
#include "staff/temp_waiters.h"

// Edits the rows of x_fwylsb, photo included, and lets a waiter be picked from the same table. A
// double click loads a row into the entry fields, and save() hands the fields to SaveTempWaiter(),
// which finds the row to replace by the name; the iid of the loaded row is not kept. m_photo holds
// the bytes to save and the picture label shows them, so the two change together. reset() blanks
// the form and rereads the list after a show, a save or a delete. TempWaiterPicker is a modal
// search by name, run through PickTempWaiter().
QPointer<TempWaiterWindow> tempWaiterWindow;

TempWaiterWindow::TempWaiterWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormlsfwy"));
    setWindowTitle(QStringLiteral("临时服务员管理"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_nameEdit = MakeEdit(this, "xm");
    m_idNumberEdit = MakeEdit(this, "sfzh");
    m_heightEdit = MakeEdit(this, "sg");
    m_ageEdit = MakeEdit(this, "nl");
    m_phoneEdit = MakeEdit(this, "lxdh");
    m_emailEdit = MakeEdit(this, "email");
    m_remarkEdit = MakeEdit(this, "bzsm");
    // These are the seven columns whose texts SaveTempWaiter() checks for length.
    LimitToColumns(QStringLiteral("x_fwylsb"),
        {{m_nameEdit, "xm"}, {m_idNumberEdit, "sfzh"}, {m_heightEdit, "sg"}, {m_ageEdit, "nl"}, {m_phoneEdit, "lxdh"},
            {m_emailEdit, "email"}, {m_remarkEdit, "bzsm"}});
    m_dateField = MakeDateField(this, "djrq", "dateButton");
    m_photoFileEdit = MakeEdit(this, "photoFile");
    m_choosePhotoButton = MakeButton(this, "choosePhotoButton", QStringLiteral("选择照片"));
    m_clearPhotoButton = MakeButton(this, "clearPhotoButton", QStringLiteral("清除照片"));
    m_picture = MakeLabel(this, QString(), "Image1");
    m_picture->setFixedSize(120, 150);
    m_picture->setFrameShape(QFrame::StyledPanel);
    // Scaling fills the fixed 120 by 150 label without keeping the proportions: a 600 by 800 photo
    // shrinks to 0.2 of its width and 0.1875 of its height. The stored data is not touched by
    // this.
    m_picture->setScaledContents(true);
    m_saveButton = MakeButton(this, "saveButton", QStringLiteral("保存"));
    m_deleteButton = MakeButton(this, "deleteButton", QStringLiteral("删除"));
    m_exportButton = MakeButton(this, "exportButton", QStringLiteral("导出"));
    m_closeButton = MakeButton(this, "closeButton", QStringLiteral("返回"));
    m_model = new DisplayModel(this);
    m_model->setObjectName(QStringLiteral("qlsfw"));
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", m_model);
    m_grid->verticalHeader()->hide();
    GridWheelRows::install(m_grid);

    auto* group = new QGroupBox(QStringLiteral("输入临时服务员"), this);
    auto* g = new QGridLayout;
    // Each field takes two grid columns, caption then widget: put(0, 3, ...) lands in columns 6
    // and 7. Four fields make eight columns, which is the span of the button row and the hint
    // below.
    auto put = [&](int row, int col, const QString& caption, QWidget* w) {
        g->addWidget(MakeLabel(group, caption), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    put(0, 0, QStringLiteral("服务员姓名"), m_nameEdit);
    put(0, 1, QStringLiteral("身份证号"), m_idNumberEdit);
    put(0, 2, QStringLiteral("身高"), m_heightEdit);
    put(0, 3, QStringLiteral("年龄"), m_ageEdit);
    put(1, 0, QStringLiteral("联系电话"), m_phoneEdit);
    put(1, 1, QStringLiteral("Email"), m_emailEdit);
    put(1, 2, QStringLiteral("备注"), m_remarkEdit);
    put(2, 0, QStringLiteral("日期"), m_dateField);
    put(3, 0, QStringLiteral("照片"), m_photoFileEdit);
    g->addWidget(m_choosePhotoButton, 3, 2);
    g->addWidget(m_clearPhotoButton, 3, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_saveButton, m_deleteButton, m_exportButton, m_closeButton})
        buttons->addWidget(b);
    buttons->addStretch();
    g->addLayout(buttons, 4, 0, 1, 8);
    auto* hint = MakeLabel(group,
        QStringLiteral("提示：输入好临时服务员相关信息后，点保存按钮，要修改一个员工，则双击下面的网格一行记录，然后修"
                       "改，再点保存按钮！"));
    hint->setWordWrap(true);
    g->addWidget(hint, 5, 0, 1, 8);
    auto* h = new QHBoxLayout(group);
    h->addLayout(g, 1);
    h->addWidget(m_picture);
    auto* v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addWidget(m_grid, 1);

    connect(m_choosePhotoButton, &QPushButton::clicked, this, [this] { Guarded([this] { choosePhoto(); }); });
    // Connected without Guarded: it empties two widgets and m_photo and touches neither the
    // database nor a file.
    connect(m_clearPhotoButton, &QPushButton::clicked, this, &TempWaiterWindow::clearPhoto);
    connect(m_grid, &QTableView::doubleClicked, this,
        [this](const QModelIndex& i) { Guarded([this, i] { fillFromRow(i.row()); }); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { Guarded([this] { deleteWaiter(); }); });
    connect(m_exportButton, &QPushButton::clicked, this, [this] { Guarded([this] { exportToExcel(); }); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
}

void TempWaiterWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    move(ChildFormLeft, ChildFormTop);
    // A window that is hidden and shown again starts blank too, so half-typed entries do not
    // survive that.
    Guarded([this] { reset(); });
}

void TempWaiterWindow::reset()
{
    for (QLineEdit* e : {m_nameEdit, m_idNumberEdit, m_heightEdit, m_ageEdit, m_phoneEdit, m_emailEdit, m_remarkEdit})
        e->clear();
    m_dateField->setDate(Clock::today());
    clearPhoto();
    m_model->setStatement(QStringLiteral("select xm,sg,nl,sfzh,lxdh,email,djrq,bzsm,iid from x_fwylsb order by iid "), {}, {QStringLiteral("iid")});
    m_model->setHeaders({QStringLiteral("姓名"), QStringLiteral("身高"), QStringLiteral("年龄"),
        QStringLiteral("身份证号"), QStringLiteral("联系电话"), QStringLiteral("邮箱"), QStringLiteral("日期"),
        QStringLiteral("备注"), QStringLiteral("iid")});
    // iid, index 8, stays in the model for fillFromRow() and deleteWaiter().
    m_grid->setColumnHidden(8, true);
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

void TempWaiterWindow::choosePhoto()
{
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ShowFilesInProgramLocale(&dialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("All (*.jpg *.jpeg *.bmp)"), QStringLiteral("JPEG Image File (*.jpg)"),
        QStringLiteral("JPEG Image File (*.jpeg)"), QStringLiteral("Bitmaps (*.bmp)")});
    if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    loadPhoto(dialog.selectedFiles().first());
}

void TempWaiterWindow::loadPhoto(const QString& path)
{
    m_photoFileEdit->setText(path);
    // The file is read here and not at saving: p.data is what save() stores, so the file may be
    // moved or deleted in between.
    const jpeg::Photo p = jpeg::ReadPhotoFile(path);
    // On a failed read m_photo keeps its old bytes as well, so a save then stores the photo still
    // on show.
    if (!p.ok()) {
        ErrorBox(p.error); // the picture shown before stays
        return;
    }
    m_photo = p.data;
    m_picture->setPixmap(QPixmap::fromImage(p.image));
}

// Followed by a save, this removes the stored photo too, since SaveTempWaiter() writes NULL for
// empty data.
void TempWaiterWindow::clearPhoto()
{
    m_photo.clear();
    m_photoFileEdit->clear();
    m_picture->clear();
}

void TempWaiterWindow::showPhoto(const QByteArray& data)
{
    // Both are emptied first, so data that is missing or cannot be decoded does not leave the
    // previous waiter's photo on show or in m_photo.
    m_picture->clear();
    m_photo.clear();
    QImage image;
    if (!data.isEmpty() && jpeg::Decode(data, &image)) {
        m_photo = data;
        m_picture->setPixmap(QPixmap::fromImage(image));
    }
}

void TempWaiterWindow::fillFromRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The row is read again by its iid because the list's select leaves out the photo column tp.
    // If the row has gone since the list was read, the fields stay as they are.
    Query q(QStringLiteral("select * from x_fwylsb where iid= :iid"));
    q.bind(QStringLiteral("iid"), m_model->rawValue(row, QStringLiteral("iid")).toLongLong());
    if (!q.exec().first())
        return;
    m_nameEdit->setText(q.str(QStringLiteral("xm")));
    m_idNumberEdit->setText(q.str(QStringLiteral("sfzh")));
    m_heightEdit->setText(q.str(QStringLiteral("sg")));
    m_ageEdit->setText(q.str(QStringLiteral("nl")));
    m_phoneEdit->setText(q.str(QStringLiteral("lxdh")));
    m_emailEdit->setText(q.str(QStringLiteral("email")));
    m_remarkEdit->setText(q.str(QStringLiteral("bzsm")));
    m_dateField->setDate(q.date(QStringLiteral("djrq")));
    // The photo now comes from the table, so a path left from an earlier choice would mislead.
    m_photoFileEdit->clear();
    showPhoto(q.value(QStringLiteral("tp")).toByteArray());
}

void TempWaiterWindow::save()
{
    TempWaiter w;
    w.name = m_nameEdit->text();
    w.idNumber = m_idNumberEdit->text();
    w.height = m_heightEdit->text();
    w.age = m_ageEdit->text();
    w.phone = m_phoneEdit->text();
    w.email = m_emailEdit->text();
    w.date = m_dateField->text();
    w.remark = m_remarkEdit->text();
    // For a loaded waiter whose photo was left alone, this is the data read from tp, so it goes
    // back unchanged with the new row.
    w.photo = m_photo;
    const QString refusal = SaveTempWaiter(w);
    // A refusal leaves the typed values standing for correction; reset() would wipe them.
    if (!refusal.isEmpty()) {
        InfoBox(refusal);
        return;
    }
    reset();
}

// Works on the grid's current row and not on the waiter loaded into the fields; the two can
// differ.
void TempWaiterWindow::deleteWaiter()
{
    const QModelIndex cur = m_grid->currentIndex();
    if (m_model->rowCount() == 0 || !cur.isValid())
        return;
    if (!AskYesNo(QStringLiteral("您确定要删除，您选择的这条记录吗"), QString()))
        return;
    DeleteTempWaiter(m_model->rawValue(cur.row(), QStringLiteral("iid")).toLongLong());
    reset();
}

void TempWaiterWindow::exportToExcel()
{
    if (m_model->rowCount() > 0)
        ExportDBGridToXls(m_grid);
}

// The first search runs here already, so isEmpty() can be asked before the dialog is shown. The
// typed text feeds that search alone and is not copied into the name edit.
TempWaiterPicker::TempWaiterPicker(const QString& typed, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormdclsfwy"));
    setWindowTitle(QStringLiteral("Formdclsfwy"));
    m_nameEdit = MakeEdit(this, "Edit1");
    m_queryButton = MakeButton(this, "queryButton", QStringLiteral("查询"));
    m_okButton = MakeButton(this, "okButton", QStringLiteral("确定"));
    m_cancelButton = MakeButton(this, "cancelButton", QStringLiteral("取消"));
    m_model = new DisplayModel(this);
    m_model->setObjectName(QStringLiteral("qdcfw"));
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", m_model);
    auto* row = new QHBoxLayout;
    row->addWidget(MakeLabel(this, QStringLiteral("输入临时服务员姓名")));
    row->addWidget(m_nameEdit, 1);
    for (QPushButton* b : {m_queryButton, m_okButton, m_cancelButton}) {
        // Push buttons in a QDialog are auto-default, so Enter in the name edit would press one of
        // them. With this off, a search or a choice needs a deliberate press.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    auto* v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addWidget(m_grid, 1);
    connect(m_queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // A double click makes its row current first, so current() returns that row.
    connect(m_grid, &QTableView::doubleClicked, this, &QDialog::accept);
    read(typed);
    m_grid->setFocus();
}

// Matches names that begin with prefix: 王 becomes 王%, and an empty prefix becomes %, which puts no
// limit on the name.
void TempWaiterPicker::read(const QString& prefix)
{
    m_model->setStatement(QStringLiteral("select xm,sfzh,lxdh,iid from x_fwylsb where xm like :xm order by xm "),
        {{QStringLiteral("xm"), prefix + QLatin1Char('%')}}, {QStringLiteral("xm"), QStringLiteral("iid")});
    m_model->setHeaders(
        {QStringLiteral("姓名"), QStringLiteral("身份证号"), QStringLiteral("联系电话"), QStringLiteral("iid")});
    m_grid->setColumnHidden(3, true);
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

void TempWaiterPicker::query()
{
    read(m_nameEdit->text());
}

// Empty when no row is current, as after a search in the dialog that found nobody. 确定 can still be
// pressed then, and PickTempWaiter() returns the same as for a cancel.
std::optional<PickedWaiter> TempWaiterPicker::current() const
{
    const QModelIndex cur = m_grid->currentIndex();
    if (!cur.isValid())
        return std::nullopt;
    return PickedWaiter {m_model->rawValue(cur.row(), QStringLiteral("xm")).toString(),
        m_model->rawValue(cur.row(), QStringLiteral("sfzh")).toString(),
        m_model->rawValue(cur.row(), QStringLiteral("lxdh")).toString()};
}

bool TempWaiterPicker::isEmpty() const
{
    return m_model->rowCount() == 0;
}

std::optional<PickedWaiter> PickTempWaiter(QWidget* parent, const QString& typed)
{
    TempWaiterPicker picker(typed, parent);
    // Tested before RunModal(), so with no match the user gets the message and no empty picker.
    if (picker.isEmpty()) {
        InfoBox(QStringLiteral("没有查询到您需要的记录！"));
        return std::nullopt;
    }
    if (RunModal(&picker) != QDialog::Accepted)
        return std::nullopt;
    return picker.current();
}
