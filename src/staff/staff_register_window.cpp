// "业务员/服务员登记": the staff register's list, and its edit dialog "业务员编辑".
#include "staff/staff_register_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/pinyin.h"
#include "core/routines.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/grid_export.h"
#include "staff/screen_parts.h"
#include "staff/staff_register.h"

// Lists the rows of fwydjb in a grid and edits them in a modal dialog. The window opens
// StaffEditDialog to add or change a member; the dialog gathers its fields into a StaffMember,
// hands it to SaveStaffMember() and calls reload() through this global pointer, so the list
// follows while the dialog is still open. Deleting and exporting start from the grid itself. The
// window deletes itself on close, and the QPointer then turns null by itself.
QPointer<StaffRegisterWindow> staffRegisterWindow;

StaffEditDialog::StaffEditDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormxzywy"));
    setWindowTitle(QStringLiteral("业务员编辑"));
    m_nameEdit = MakeEdit(this, "ygxm");
    m_sexBox = MakeComboBox(this, "ygxb", true);
    m_ageEdit = MakeEdit(this, "nl");
    m_positionBox = MakeComboBox(this, "gw", true);
    m_departmentBox = MakeComboBox(this, "bmmc", true);
    m_contactEdit = MakeEdit(this, "lxfs");
    m_idNumberEdit = MakeEdit(this, "sfzh");
    m_addressEdit = MakeEdit(this, "jtzz");
    m_pinyinEdit = MakeEdit(this, "pyjsm");
    // An empty percent passes the validator too, and save() turns it into 0. 12.5 can be typed,
    // while the minus of -5 is refused.
    m_percentEdit = MakeEdit(this, "tcbfb");
    // Digits and the point only: a commission percent is never negative.
    m_percentEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_percentEdit));
    // Pairs the free-text edits with their columns in fwydjb. The percent is not among them; its
    // validator governs what can be typed.
    LimitToColumns(QStringLiteral("fwydjb"),
        {{m_nameEdit, "ygxm"}, {m_ageEdit, "nl"}, {m_contactEdit, "lxfs"}, {m_idNumberEdit, "sfzh"},
            {m_addressEdit, "jtzz"}, {m_pinyinEdit, "pyjsm"}});
    m_clearButton = MakeButton(this, "clearButton", QStringLiteral("重填"));
    m_saveButton = MakeButton(this, "saveButton", QStringLiteral("保存"));
    m_closeButton = MakeButton(this, "closeButton", QStringLiteral("返回"));

    auto* g = new QGridLayout;
    const FieldGrid fields {this, g};
    fields.put(0, 0, QStringLiteral("姓名"), m_nameEdit);
    fields.put(0, 1, QStringLiteral("性别"), m_sexBox);
    fields.put(0, 2, QStringLiteral("年龄"), m_ageEdit);
    fields.put(1, 0, QStringLiteral("岗位"), m_positionBox);
    fields.put(1, 1, QStringLiteral("部门名称"), m_departmentBox);
    fields.put(1, 2, QStringLiteral("联系方式"), m_contactEdit);
    fields.put(2, 0, QStringLiteral("身份证号"), m_idNumberEdit);
    fields.put(2, 1, QStringLiteral("住址"), m_addressEdit);
    fields.put(3, 0, QStringLiteral("拼音助记符"), m_pinyinEdit);
    fields.put(3, 1, QStringLiteral("提成百分比"), m_percentEdit);
    g->addWidget(MakeLabel(this, QStringLiteral("%")), 3, 4);
    LayOutDialog(this, g, {m_clearButton, m_saveButton, m_closeButton});

    // The code follows the name on each change, whether typed or set by the program: GetPyHead()
    // computes it anew, and an empty name empties it. A code corrected by hand is therefore
    // overwritten when the name changes afterwards.
    connect(m_nameEdit, &QLineEdit::textChanged, this,
        [this](const QString& name) { m_pinyinEdit->setText(name.isEmpty() ? QString() : GetPyHead(name)); });
    connect(m_clearButton, &QPushButton::clicked, this, [this] { Guarded([this] { clearFields(); }); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    clearFields();
}

// Runs at construction, from 重填 and after a member has been added. The choices are read from the
// table anew, so a position or department saved a moment ago is offered for the next member.
void StaffEditDialog::clearFields()
{
    for (QLineEdit* e :
        {m_nameEdit, m_ageEdit, m_contactEdit, m_idNumberEdit, m_addressEdit, m_pinyinEdit, m_percentEdit})
        e->clear();
    // Adding items to an empty box makes Qt select the first one, so 男 would stand there unasked;
    // the empty edit text leaves the sex open.
    m_sexBox->clear();
    m_sexBox->addItems({QStringLiteral("男"), QStringLiteral("女")});
    m_sexBox->setEditText(QString());
    FillChoices(m_positionBox, QStringLiteral("select distinct gw from fwydjb order by gw "));
    FillChoices(m_departmentBox, QStringLiteral("select distinct bmmc from fwydjb order by bmmc "));
}

void StaffEditDialog::fillFrom(qint64 iid)
{
    Query q(QStringLiteral("select * from fwydjb where iid= :iid"));
    q.bind(QStringLiteral("iid"), iid);
    m_clearButton->hide(); // an edited member is not filled in anew
    // When the row no longer exists, the fields keep the blank state that the constructor left.
    if (!q.exec().first())
        return;
    m_nameEdit->setText(q.str(QStringLiteral("ygxm")));
    m_sexBox->setEditText(q.str(QStringLiteral("ygxb")));
    m_ageEdit->setText(q.str(QStringLiteral("nl")));
    m_positionBox->setEditText(q.str(QStringLiteral("gw")));
    m_departmentBox->setEditText(q.str(QStringLiteral("bmmc")));
    m_contactEdit->setText(q.str(QStringLiteral("lxfs")));
    m_idNumberEdit->setText(q.str(QStringLiteral("sfzh")));
    m_addressEdit->setText(q.str(QStringLiteral("jtzz")));
    m_pinyinEdit->setText(q.str(QStringLiteral("pyjsm"))); // after the name: a stored code is kept
    m_percentEdit->setText(FormatNumber(q.dbl(QStringLiteral("tcbfb"))));
}

// The dialog keeps no iid: SaveStaffMember() gets the fields alone and reports whether it modified
// a row or added one. A refusal leaves the dialog open with the typed values in place.
void StaffEditDialog::save()
{
    StaffMember m;
    m.name = m_nameEdit->text();
    m.sex = m_sexBox->currentText();
    m.age = m_ageEdit->text();
    m.position = m_positionBox->currentText();
    m.department = m_departmentBox->currentText();
    m.address = m_addressEdit->text();
    m.contact = m_contactEdit->text();
    m.idNumber = m_idNumberEdit->text();
    m.pinyin = m_pinyinEdit->text();
    // Written back into the edit, so the user sees the 0 that is saved.
    if (m_percentEdit->text().isEmpty())
        m_percentEdit->setText(QStringLiteral("0"));
    m.percent = m_percentEdit->text();
    const StaffSaveResult r = SaveStaffMember(m);
    if (!r.refusal.isEmpty()) {
        InfoBox(r.refusal);
        return;
    }
    // Null when there is no list window, or when it has been destroyed.
    if (staffRegisterWindow)
        staffRegisterWindow->reload();
    // A modification ends the dialog. After an addition it stays open for the next member, and
    // clearFields() runs before the message, so the fields behind it are already blank.
    if (r.modified) {
        InfoBox(QStringLiteral("修改成功！"));
        accept();
    } else {
        clearFields();
        InfoBox(QStringLiteral("新增成功！"));
        m_nameEdit->setFocus(); // the next member is typed straight in
    }
}

StaffRegisterWindow::StaffRegisterWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormfwydj"));
    setWindowTitle(QStringLiteral("业务员/服务员登记"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_addButton = MakeButton(this, "addButton", QStringLiteral("新增"));
    m_deleteButton = MakeButton(this, "deleteButton", QStringLiteral("删除"));
    m_editButton = MakeButton(this, "editButton", QStringLiteral("修改"));
    m_queryButton = MakeButton(this, "queryButton", QStringLiteral("查询"));
    m_queryButton->hide();
    m_exportButton = MakeButton(this, "exportButton", QStringLiteral("导出Excel"));
    m_closeButton = MakeButton(this, "closeButton", QStringLiteral("返回"));
    m_model = new DisplayModel(this);
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", m_model);
    m_grid->verticalHeader()->hide();

    auto* row = new QHBoxLayout;
    for (QPushButton* b : {m_addButton, m_deleteButton, m_editButton, m_queryButton, m_exportButton, m_closeButton})
        row->addWidget(b);
    row->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addWidget(m_grid, 1);

    connect(m_addButton, &QPushButton::clicked, this, [this] { Guarded([this] { addMember(); }); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { Guarded([this] { deleteMember(); }); });
    connect(m_editButton, &QPushButton::clicked, this, [this] { Guarded([this] { editMember(); }); });
    connect(m_exportButton, &QPushButton::clicked, this, [this] { Guarded([this] { exportToExcel(); }); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
}

void StaffRegisterWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    move(ChildFormLeft, ChildFormTop);
    // The list is read again on each show, so changes made while the window was hidden appear.
    Guarded([this] { reload(); });
}

// Puts the selection back on the first row, whichever row was current before. The headers follow
// the select list by position: a column added there needs its header at the same place and may
// shift the hidden one.
void StaffRegisterWindow::reload()
{
    m_model->setStatement(
        QStringLiteral("select ygxm,ygxb,nl,gw,bmmc,lxfs,sfzh,tcbfb,pyjsm,jtzz,iid from fwydjb order by iid"), {}, {QStringLiteral("iid")});
    m_model->setHeaders({QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("年龄"), QStringLiteral("岗位"),
        QStringLiteral("部门名称"), QStringLiteral("联系方式"), QStringLiteral("身份证号"),
        QStringLiteral("提成百分比%"), QStringLiteral("拼音检索码"), QStringLiteral("家庭住址"),
        QStringLiteral("iid")});
    // iid is the eleventh column, index 10: hidden from the user but still read by currentIid().
    m_grid->setColumnHidden(10, true);
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

// 0 stands for no current row, which editMember() and deleteMember() take as nothing to do.
qint64 StaffRegisterWindow::currentIid() const
{
    const QModelIndex cur = m_grid->currentIndex();
    return cur.isValid() ? m_model->rawValue(cur.row(), QStringLiteral("iid")).toLongLong() : 0;
}

// The dialog can add several members before it closes. The reload runs however it ends.
void StaffRegisterWindow::addMember()
{
    StaffEditDialog d(this);
    RunModal(&d);
    reload();
}

void StaffRegisterWindow::editMember()
{
    const qint64 iid = currentIid();
    if (m_model->rowCount() == 0 || iid == 0)
        return;
    StaffEditDialog d(this);
    d.fillFrom(iid);
    RunModal(&d);
    reload();
}

void StaffRegisterWindow::deleteMember()
{
    const qint64 iid = currentIid();
    if (m_model->rowCount() == 0 || iid == 0)
        return;
    // The name serves the question alone; DeleteStaffMember() gets the iid.
    const QString name = m_model->rawValue(m_grid->currentIndex().row(), QStringLiteral("ygxm")).toString();
    if (!AskYesNo(QStringLiteral("您确定要删除服务员姓名为：") + name + QStringLiteral("的记录吗？")))
        return;
    DeleteStaffMember(iid);
    reload();
}

void StaffRegisterWindow::exportToExcel()
{
    if (m_model->rowCount() > 0)
        ExportDBGridToXls(m_grid);
}
