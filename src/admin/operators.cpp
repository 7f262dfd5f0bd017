// The operator screen: adds, edits and deletes operators, sets their passwords, protects admin.
#include "admin/operators.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "admin/admin_commands.h"
#include "admin/login.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "platform/password/password.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/password_dialogs.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Maintains the operators in userk: a grid shows the rows, three boxes show the current one, and
// the buttons add, edit, delete or set a password. m_mode decides what the boxes mean: Browse
// mirrors the grid row, Insert and Edit hold unsaved input, and save() does nothing in Browse.
// m_chosenCode keeps the chosen row's code in capitals for the admin guards and must be renewed
// after each reload. Rights in yhqxb are tied to the operator's code, so renaming or deleting an
// operator also changes those rows in the same transaction.
QPointer<OperatorsWindow> operatorsWindow;

OperatorsWindow::OperatorsWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tuserfm"));
    setWindowTitle(QStringLiteral("用户管理"));
    auto* v = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout();
    m_addButton = MakeButton(this, "BitBtn1", QStringLiteral("新增"));
    m_editButton = MakeButton(this, "BitBtn2", QStringLiteral("修改"));
    m_deleteButton = MakeButton(this, "BitBtn3", QStringLiteral("删除"));
    m_cancelButton = MakeButton(this, "BitBtn4", QStringLiteral("取消"));
    m_saveButton = MakeButton(this, "BitBtn5", QStringLiteral("保存"));
    m_passwordButton = MakeButton(this, "BitBtn6", QStringLiteral("密码修改"));
    m_closeButton = MakeButton(this, "BitBtn7", QStringLiteral("返回"));
    for (QPushButton* b :
        {m_addButton, m_editButton, m_deleteButton, m_cancelButton, m_saveButton, m_passwordButton, m_closeButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    v->addLayout(buttons);

    auto* form = new QFormLayout();
    m_codeEdit = MakeEdit(this, "DBEdit1");
    // The three length limits come from the table's own columns, so they follow a change of the
    // column sizes.
    m_codeEdit->setMaxLength(dataModule().ColumnSize(QStringLiteral("userk"), QStringLiteral("dm")));
    m_nameEdit = MakeEdit(this, "DBEdit2");
    m_nameEdit->setMaxLength(dataModule().ColumnSize(QStringLiteral("userk"), QStringLiteral("loginuser")));
    m_idEdit = MakeEdit(this, "DBEdit3");
    m_idEdit->setMaxLength(dataModule().ColumnSize(QStringLiteral("userk"), QStringLiteral("userid")));
    CharKeyFilter::install(m_idEdit, IsAsciiDigit);
    form->addRow(QStringLiteral("用户代号:"), m_codeEdit);
    form->addRow(QStringLiteral("用户姓名:"), m_nameEdit);
    form->addRow(QStringLiteral("用户ID"), m_idEdit);
    v->addLayout(form);
    for (const char* hint : {"注：用户ID号不能有重复！", "admin用户是系统默认用户不能删除和更改，可以修改密码！",
             "输入用户ID后请直接回车或点击上面的“保存”按钮", "新增操作员请先点击“新增”按钮"})
        v->addWidget(new QLabel(QString::fromUtf8(hint), this));

    m_model = new DisplayModel(this);
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", m_model);
    v->addWidget(m_grid, 1);

    auto* popup = new QAction(QStringLiteral("密码修改"), this);
    popup->setObjectName(QStringLiteral("N1"));
    addAction(popup);
    // With this policy the window's own actions, here the one just added, form its context menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(popup, &QAction::triggered, this, &OperatorsWindow::changePassword);

    connect(m_addButton, &QPushButton::clicked, this, &OperatorsWindow::add);
    connect(m_editButton, &QPushButton::clicked, this, &OperatorsWindow::edit);
    connect(m_deleteButton, &QPushButton::clicked, this, &OperatorsWindow::remove);
    connect(m_cancelButton, &QPushButton::clicked, this, &OperatorsWindow::cancel);
    connect(m_saveButton, &QPushButton::clicked, this, &OperatorsWindow::save);
    connect(m_passwordButton, &QPushButton::clicked, this, &OperatorsWindow::changePassword);
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    // The box reached by Enter has its text selected, so an edited name or id is typed over the old one.
    for (auto [from, to] : {std::pair {m_codeEdit, m_nameEdit}, std::pair {m_nameEdit, m_idEdit}})
        connect(from, &QLineEdit::returnPressed, to, [to] {
            to->setFocus();
            to->selectAll();
        });
    // In Browse mode this Enter has no effect, as save() returns at once.
    connect(m_idEdit, &QLineEdit::returnPressed, m_saveButton, &QPushButton::click);
    // textChanged also fires for setText(), so the admin lock is tested when a row is loaded as
    // well as while typing.
    connect(m_codeEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty())
            protectCode();
    });
    // The id box is always open: typing into it edits the shown row.
    connect(m_idEdit, &QLineEdit::textEdited, this, [this] {
        if (m_mode == Mode::Browse && currentIid() >= 0)
            m_mode = Mode::Edit;
    });

    // Two signals are needed: clicked also reports a click on the row that is already current, and
    // currentRowChanged covers moves by keyboard or code.
    connect(m_grid, &QTableView::clicked, this, &OperatorsWindow::rowChosen);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &OperatorsWindow::rowChosen);

    refresh();
    setEditing(false);
}

// Reloads the grid and picks the row to show: the one with the given key, else the first, else
// none when the table is empty. The default -1 means no wanted key.
void OperatorsWindow::refresh(qint64 selectIid)
{
    m_model->setStatement(QStringLiteral("select iid, dm, loginuser, userid from userk order by iid"), {}, {QStringLiteral("iid")});
    m_model->setHeaders(
        {QStringLiteral("iid"), QStringLiteral("用户代码"), QStringLiteral("用户姓名"), QStringLiteral("用户ID")});
    m_grid->setColumnHidden(0, true);
    int row = selectIid >= 0 ? m_model->rowOf(QStringLiteral("iid"), QVariant::fromValue(selectIid)) : -1;
    if (row < 0 && m_model->rowCount() > 0)
        row = 0;
    if (row >= 0)
        m_grid->selectRow(row);
    // Called directly because the selection signal may not come, for example with an empty table,
    // and then the boxes would keep their old text.
    loadCurrent();
}

void OperatorsWindow::selectRow(qint64 iid)
{
    const int row = m_model->rowOf(QStringLiteral("iid"), QVariant::fromValue(iid));
    if (row >= 0) {
        m_grid->selectRow(row);
        // Selecting the row that is already current sends no change signal, so the boxes and
        // m_chosenCode are renewed by hand. An unknown key leaves everything as it was.
        rowChosen();
    }
}

qint64 OperatorsWindow::currentIid() const
{
    const QModelIndex i = m_grid->currentIndex();
    // -1 stands for "no row"; callers test for a value below 0.
    return i.isValid() ? m_model->rawValue(i.row(), QStringLiteral("iid")).toLongLong() : -1;
}

QString OperatorsWindow::currentCode() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? m_model->rawValue(i.row(), QStringLiteral("dm")).toString() : QString();
}

void OperatorsWindow::loadCurrent()
{
    const QModelIndex i = m_grid->currentIndex();
    // Set before the texts: filling the code box calls protectCode(), which in Insert or Edit
    // would unlock the box. It also means that loading a row ends an edit in progress.
    m_mode = Mode::Browse;
    if (!i.isValid()) {
        m_codeEdit->clear();
        m_nameEdit->clear();
        m_idEdit->clear();
        return;
    }
    m_codeEdit->setText(m_model->rawValue(i.row(), QStringLiteral("dm")).toString());
    m_nameEdit->setText(m_model->rawValue(i.row(), QStringLiteral("loginuser")).toString());
    m_idEdit->setText(m_model->rawValue(i.row(), QStringLiteral("userid")).toString());
}

// Switches the code and name boxes between locked and open; the id box isn't touched. The grid is
// disabled during editing so the current row stays the one save() will write.
void OperatorsWindow::setEditing(bool on)
{
    m_codeEdit->setReadOnly(!on);
    m_nameEdit->setReadOnly(!on);
    m_grid->setEnabled(!on);
    // Comes after the unlocking above, so that the admin code is locked again.
    if (on)
        protectCode();
}

// Has three outcomes: the admin code locks the box, another code opens it during Insert or Edit,
// and in Browse another code leaves the lock as it is.
void OperatorsWindow::protectCode()
{
    if (IsAdminCode(m_codeEdit->text()))
        m_codeEdit->setReadOnly(true);
    else if (m_mode != Mode::Browse)
        m_codeEdit->setReadOnly(false);
}

void OperatorsWindow::rowChosen()
{
    // Keeps typed but unsaved text from being overwritten when the current row changes.
    if (m_mode != Mode::Browse)
        return;
    loadCurrent();
    // Trimmed and in capitals, so the guards can compare with "ADMIN" directly: a stored "admin "
    // becomes "ADMIN".
    m_chosenCode = currentCode().trimmed().toUpper();
    m_codeEdit->setReadOnly(true);
}

void OperatorsWindow::add()
{
    // The old grid row stays current during an insert, so save() must go by the mode and not by
    // the grid to know that the row is new.
    m_mode = Mode::Insert;
    m_codeEdit->clear();
    m_nameEdit->clear();
    m_idEdit->clear();
    setEditing(true);
    m_codeEdit->setFocus();
}

void OperatorsWindow::edit()
{
    // Tests both the shown text and the chosen row, so either one being admin is enough to refuse.
    if (IsAdminCode(m_codeEdit->text()) || m_chosenCode == QLatin1String("ADMIN")) {
        m_codeEdit->setReadOnly(true);
        InfoBox(QStringLiteral("超级用户不能修改！"));
        return;
    }
    if (currentIid() < 0)
        return;
    m_mode = Mode::Edit;
    setEditing(true);
}

void OperatorsWindow::cancel()
{
    // The mode goes back first, then the boxes are locked and the current row is loaded over the
    // typed text.
    m_mode = Mode::Browse;
    setEditing(false);
    loadCurrent();
}

// Checks run from cheap to costly: empty boxes, id format, the admin guard, then two duplicate
// queries. The password is asked only when all of them pass, and nothing is written before that.
// Each refusal puts the cursor into the box at fault and keeps the mode, so the input can be
// corrected.
void OperatorsWindow::save()
{
    const QString code = m_codeEdit->text().trimmed();
    const QString name = m_nameEdit->text().trimmed();
    const QString id = m_idEdit->text().trimmed();
    const auto refuse = [](QLineEdit* box, const char* text) {
        InfoBox(QString::fromUtf8(text));
        box->setFocus();
    };
    if (m_mode == Mode::Browse)
        return;
    if (code.isEmpty())
        return refuse(m_codeEdit, "请输入用户代号!");
    if (name.isEmpty())
        return refuse(m_nameEdit, "请输入用户姓名!");
    if (id.isEmpty())
        return refuse(m_idEdit, "请输入用户ID号!");
    // Exactly three digits, handled as text: "007" is accepted, "7" and "0007" are not.
    if (id.size() != 3)
        return refuse(m_idEdit, "输入用户ID号长度应为3位!");
    if (!std::all_of(id.begin(), id.end(), IsAsciiDigit))
        return refuse(m_idEdit, "用户ID号只能是数字!");
    // The duplicate queries leave out this key. Editing row 5 without changing its id therefore
    // finds no duplicate, while an insert passes -1, the "no row" value, to be compared with the
    // existing rows.
    const qint64 iid = m_mode == Mode::Edit ? currentIid() : -1;
    // Kept untrimmed, exactly as stored, because the rights rows are found by it when the code
    // changes.
    const QString oldCode = m_mode == Mode::Edit ? currentCode() : QString();
    // admin is changed only through its password.
    if (m_mode == Mode::Edit && (m_chosenCode == QLatin1String("ADMIN") || IsAdminCode(oldCode)))
        return refuse(m_codeEdit, "超级用户不能修改！");
    if (Scalar(QStringLiteral("select count(*) from userk where userid= :userid and iid<> :iid"),
            {{QStringLiteral("userid"), id}, {QStringLiteral("iid"), iid}})
            .toInt()
        > 0)
        return refuse(m_idEdit, "用户ID不能重复！");
    if (Scalar(QStringLiteral("select count(*) from userk where dm= :dm and iid<> :iid"),
            {{QStringLiteral("dm"), code}, {QStringLiteral("iid"), iid}})
            .toInt()
        > 0)
        return refuse(m_codeEdit, "用户重复，请重新输入!");

    // Each save sets a password, even an edit that changes only the name, since the update below
    // always writes pd.
    const std::optional<QString> password = AskNumberPassword(this);
    if (!password)
        return; // 取消 saves nothing
    // One to seven digits, the same limit as in changePassword(). The mode and the boxes stay as
    // they are, so saving can be tried again.
    if (!IsNumericPassword(*password) || password->size() > 7) {
        InfoBox(QStringLiteral("密码必须为数字值！"));
        return;
    }

    qint64 saved = iid;
    try {
        // Hashed before the transaction opens, so the transaction covers only the writes.
        const QString hash = HashPassword(*password);
        Transaction t;
        if (m_mode == Mode::Insert) {
            Query q(QStringLiteral("insert into userk(dm,loginuser,pd,userid) values(:dm,:loginuser,:pd,:userid)"));
            q.bind(QStringLiteral("dm"), code).bind(QStringLiteral("loginuser"), name);
            q.bind(QStringLiteral("pd"), hash).bind(QStringLiteral("userid"), id);
            q.exec();
            // The new key lets refresh() select the row just added.
            saved = q.lastInsertId();
        } else {
            Query q(QStringLiteral(
                "update userk set dm= :dm,loginuser= :loginuser,pd= :pd,userid= :userid where iid= :iid"));
            q.bind(QStringLiteral("dm"), code).bind(QStringLiteral("loginuser"), name);
            q.bind(QStringLiteral("pd"), hash).bind(QStringLiteral("userid"), id).bind(QStringLiteral("iid"), iid);
            q.exec();
            // Renaming A01 to A02 must move the rights rows from A01 to A02 too, or the operator
            // would have none at the next login. The shared transaction keeps both changes
            // together.
            if (oldCode != code) {
                Query r(QStringLiteral("update yhqxb set loginuser= :loginuser where loginuser= :old"));
                r.bind(QStringLiteral("loginuser"), code).bind(QStringLiteral("old"), oldCode);
                r.exec();
            }
        }
        t.commit();
    } catch (const DbError&) {
        // Every posting error keeps the duplicate's text; the cause, when known, says what it really was.
        InfoBox(
            FailureText(QStringLiteral("用户重复，请重新输入!"), std::current_exception(), lcAdmin, "operator save"));
        // Leaves the mode and the typed text in place for another try.
        return;
    }
    // Must be Browse before refresh(), or rowChosen() would ignore the selection made there.
    m_mode = Mode::Browse;
    setEditing(false);
    refresh(saved);
    // Set explicitly because refresh() itself calls only loadCurrent(), which doesn't touch
    // m_chosenCode.
    m_chosenCode = currentCode().trimmed().toUpper();
}

void OperatorsWindow::remove()
{
    if (m_chosenCode == QLatin1String("ADMIN")) {
        m_codeEdit->setReadOnly(true);
        InfoBox(QStringLiteral("超级用户不能修改！"));
        return;
    }
    // The last operator can't be deleted. An empty table gives 0, passes this test and gets the
    // "no record" message below.
    if (Scalar(QStringLiteral("select count(*) from userk")).toInt() == 1) {
        InfoBox(QStringLiteral("系统至少要有一条用户登录记录!"));
        return;
    }
    if (currentIid() < 0) {
        InfoBox(QStringLiteral("没有数据记录可删除了!"));
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除该记录吗？!"), QStringLiteral("提示")))
        return;
    const QString code = currentCode();
    // A second admin test, this time on the code read from the grid row and not on m_chosenCode.
    if (IsAdminCode(code)) {
        InfoBox(QStringLiteral("超级用户，不能删除!"));
        return;
    }
    {
        Transaction t;
        // The rights go with the operator; left behind, they would pass to a later operator given
        // the same code.
        Exec(QStringLiteral("delete from yhqxb where loginuser= :loginuser"), {{QStringLiteral("loginuser"), code}});
        Exec(QStringLiteral("delete from userk where iid= :iid"), {{QStringLiteral("iid"), currentIid()}});
        t.commit();
    }
    m_mode = Mode::Browse;
    setEditing(false);
    // The deleted key is gone, so the first row is selected, and m_chosenCode has to be renewed
    // from it.
    refresh();
    m_chosenCode = currentCode().trimmed().toUpper();
}

// Works on the code shown in the box and also serves admin, whose row can't be edited otherwise.
// Only pd is written, and the mode stays unchanged.
void OperatorsWindow::changePassword()
{
    const QString code = m_codeEdit->text();
    ChangePasswordDialog dialog(this);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    Query q(QStringLiteral("select * from userk where dm= :dm"));
    q.bind(QStringLiteral("dm"), code);
    q.exec();
    // A code without a row gets the same answer as a wrong old password.
    if (!q.next() || !VerifyPassword(q.str(QStringLiteral("pd")), dialog.oldPassword())) {
        InfoBox(QStringLiteral("原密码输入不对！"));
        return;
    }
    const QString password = dialog.password();
    if (!IsNumericPassword(password) || password.size() > 7) {
        InfoBox(QStringLiteral("密码必须为数字值！"));
        return;
    }
    const QString hash = HashPassword(password);
    Exec(QStringLiteral("update userk set pd= :pd where dm= :dm"),
        {{QStringLiteral("pd"), hash}, {QStringLiteral("dm"), code}});
    InfoBox(QStringLiteral("密码成功更改！"));
}
