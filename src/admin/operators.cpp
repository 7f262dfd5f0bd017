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

#include "admin/login.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "platform/password/password.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/password_dialogs.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

QPointer<OperatorsWindow> userfm;

namespace {
bool isAdminCode(const QString& code)
{
    return code.trimmed().toUpper() == QLatin1String("ADMIN");
}

QPushButton* button(QWidget* parent, QHBoxLayout* row, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}
} // namespace

OperatorsWindow::OperatorsWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tuserfm"));
    setWindowTitle(QStringLiteral("用户管理"));
    auto* v = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout();
    BitBtn1 = button(this, buttons, "BitBtn1", "新增");
    BitBtn2 = button(this, buttons, "BitBtn2", "修改");
    BitBtn3 = button(this, buttons, "BitBtn3", "删除");
    BitBtn4 = button(this, buttons, "BitBtn4", "取消");
    BitBtn5 = button(this, buttons, "BitBtn5", "保存");
    BitBtn6 = button(this, buttons, "BitBtn6", "密码修改");
    BitBtn7 = button(this, buttons, "BitBtn7", "返回");
    buttons->addStretch(1);
    v->addLayout(buttons);

    auto* form = new QFormLayout();
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setMaxLength(dataModule().ColumnSize(QStringLiteral("userk"), QStringLiteral("dm")));
    DBEdit2 = new QLineEdit(this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setMaxLength(dataModule().ColumnSize(QStringLiteral("userk"), QStringLiteral("loginuser")));
    DBEdit3 = new QLineEdit(this);
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    DBEdit3->setMaxLength(dataModule().ColumnSize(QStringLiteral("userk"), QStringLiteral("userid")));
    NumericKeyFilter::install(DBEdit3);
    form->addRow(QStringLiteral("用户代号:"), DBEdit1);
    form->addRow(QStringLiteral("用户姓名:"), DBEdit2);
    form->addRow(QStringLiteral("用户ID"), DBEdit3);
    v->addLayout(form);
    for (const char* hint : {"注：用户ID号不能有重复！", "admin用户是系统默认用户不能删除和更改，可以修改密码！",
                             "输入用户ID后请直接回车或点击上面的“保存”按钮", "新增操作员请先点击“新增”按钮"})
        v->addWidget(new QLabel(QString::fromUtf8(hint), this));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new DisplayModel(this);
    DBGrid1->setModel(m_model);
    v->addWidget(DBGrid1, 1);

    auto* popup = new QAction(QStringLiteral("密码修改"), this);
    popup->setObjectName(QStringLiteral("N1"));
    addAction(popup);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(popup, &QAction::triggered, this, &OperatorsWindow::PasswordClick);

    connect(BitBtn1, &QPushButton::clicked, this, &OperatorsWindow::AddClick);
    connect(BitBtn2, &QPushButton::clicked, this, &OperatorsWindow::EditClick);
    connect(BitBtn3, &QPushButton::clicked, this, &OperatorsWindow::DeleteClick);
    connect(BitBtn4, &QPushButton::clicked, this, &OperatorsWindow::CancelClick);
    connect(BitBtn5, &QPushButton::clicked, this, &OperatorsWindow::SaveClick);
    connect(BitBtn6, &QPushButton::clicked, this, &OperatorsWindow::PasswordClick);
    connect(BitBtn7, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    connect(DBEdit1, &QLineEdit::returnPressed, DBEdit2, qOverload<>(&QWidget::setFocus));
    connect(DBEdit2, &QLineEdit::returnPressed, DBEdit3, qOverload<>(&QWidget::setFocus));
    connect(DBEdit3, &QLineEdit::returnPressed, BitBtn5, &QPushButton::click);
    connect(DBEdit1, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty())
            protectCode();
    });
    // The id box is always open: typing into it edits the shown row.
    connect(DBEdit3, &QLineEdit::textEdited, this, [this] {
        if (m_mode == Mode::Browse && currentIid() >= 0)
            m_mode = Mode::Edit;
    });

    connect(DBGrid1, &QTableView::clicked, this, &OperatorsWindow::DBGrid1CellClick);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &OperatorsWindow::DBGrid1CellClick);

    refresh();
    setEditing(false);
}

void OperatorsWindow::refresh(qint64 selectIid)
{
    m_model->setStatement(QStringLiteral("select iid, dm, loginuser, userid from userk order by iid"));
    m_model->setHeaders({QStringLiteral("iid"), QStringLiteral("用户代码"), QStringLiteral("用户姓名"), QStringLiteral("用户ID")});
    DBGrid1->setColumnHidden(0, true);
    int row = selectIid >= 0 ? m_model->rowOf(QStringLiteral("iid"), QVariant::fromValue(selectIid)) : -1;
    if (row < 0 && m_model->rowCount() > 0)
        row = 0;
    if (row >= 0)
        DBGrid1->selectRow(row);
    loadCurrent();
}

void OperatorsWindow::selectRow(qint64 iid)
{
    const int row = m_model->rowOf(QStringLiteral("iid"), QVariant::fromValue(iid));
    if (row >= 0) {
        DBGrid1->selectRow(row);
        DBGrid1CellClick();
    }
}

qint64 OperatorsWindow::currentIid() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? m_model->rawValue(i.row(), QStringLiteral("iid")).toLongLong() : -1;
}

QString OperatorsWindow::currentCode() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? m_model->rawValue(i.row(), QStringLiteral("dm")).toString() : QString();
}

void OperatorsWindow::loadCurrent()
{
    const QModelIndex i = DBGrid1->currentIndex();
    m_mode = Mode::Browse;
    if (!i.isValid()) {
        DBEdit1->clear();
        DBEdit2->clear();
        DBEdit3->clear();
        return;
    }
    DBEdit1->setText(m_model->rawValue(i.row(), QStringLiteral("dm")).toString());
    DBEdit2->setText(m_model->rawValue(i.row(), QStringLiteral("loginuser")).toString());
    DBEdit3->setText(m_model->rawValue(i.row(), QStringLiteral("userid")).toString());
}

void OperatorsWindow::setEditing(bool on)
{
    DBEdit1->setReadOnly(!on);
    DBEdit2->setReadOnly(!on);
    DBGrid1->setEnabled(!on);
    if (on)
        protectCode();
}

void OperatorsWindow::protectCode()
{
    if (isAdminCode(DBEdit1->text()))
        DBEdit1->setReadOnly(true);
    else if (m_mode != Mode::Browse)
        DBEdit1->setReadOnly(false);
}

void OperatorsWindow::DBGrid1CellClick()
{
    if (m_mode != Mode::Browse)
        return;
    loadCurrent();
    UserGridCode = currentCode().trimmed().toUpper();
    DBEdit1->setReadOnly(true);
}

void OperatorsWindow::AddClick()
{
    m_mode = Mode::Insert;
    DBEdit1->clear();
    DBEdit2->clear();
    DBEdit3->clear();
    setEditing(true);
    DBEdit1->setFocus();
}

void OperatorsWindow::EditClick()
{
    if (isAdminCode(DBEdit1->text()) || UserGridCode == QLatin1String("ADMIN")) {
        DBEdit1->setReadOnly(true);
        InfoBox(QStringLiteral("超级用户不能修改！"));
        return;
    }
    if (currentIid() < 0)
        return;
    m_mode = Mode::Edit;
    setEditing(true);
}

void OperatorsWindow::CancelClick()
{
    m_mode = Mode::Browse;
    setEditing(false);
    loadCurrent();
}

void OperatorsWindow::SaveClick()
{
    const QString code = DBEdit1->text().trimmed();
    const QString name = DBEdit2->text().trimmed();
    const QString id = DBEdit3->text().trimmed();
    const auto refuse = [](QLineEdit* box, const char* text) {
        InfoBox(QString::fromUtf8(text));
        box->setFocus();
    };
    if (m_mode == Mode::Browse)
        return;
    if (code.isEmpty())
        return refuse(DBEdit1, "请输入用户代号!");
    if (name.isEmpty())
        return refuse(DBEdit2, "请输入用户姓名!");
    if (id.isEmpty())
        return refuse(DBEdit3, "请输入用户ID号!");
    if (id.size() != 3)
        return refuse(DBEdit3, "输入用户ID号长度应为3位!");
    const qint64 iid = m_mode == Mode::Edit ? currentIid() : -1;
    const QString oldCode = m_mode == Mode::Edit ? currentCode() : QString();
    // admin is changed only through its password.
    if (m_mode == Mode::Edit && (UserGridCode == QLatin1String("ADMIN") || isAdminCode(oldCode)))
        return refuse(DBEdit1, "超级用户不能修改！");
    if (Scalar(QStringLiteral("select count(*) from userk where userid= :userid and iid<> :iid"),
               {{QStringLiteral("userid"), id}, {QStringLiteral("iid"), iid}}).toInt() > 0)
        return refuse(DBEdit3, "用户ID不能重复！");
    if (Scalar(QStringLiteral("select count(*) from userk where dm= :dm and iid<> :iid"),
               {{QStringLiteral("dm"), code}, {QStringLiteral("iid"), iid}}).toInt() > 0)
        return refuse(DBEdit1, "用户重复，请重新输入!");

    const std::optional<QString> password = AskNumberPassword(this);
    if (!password)
        return;  // 取消 saves nothing
    DialogPassword = *password;
    if (!IsNumericPassword(DialogPassword) || DialogPassword.size() > 7) {
        InfoBox(QStringLiteral("密码必须为数字值！"));
        return;
    }

    qint64 saved = iid;
    try {
        const QString hash = HashPassword(DialogPassword);
        Transaction t;
        if (m_mode == Mode::Insert) {
            Query q(QStringLiteral("insert into userk(dm,loginuser,pd,userid) values(:dm,:loginuser,:pd,:userid)"));
            q.bind(QStringLiteral("dm"), code).bind(QStringLiteral("loginuser"), name);
            q.bind(QStringLiteral("pd"), hash).bind(QStringLiteral("userid"), id);
            q.exec();
            saved = q.lastInsertId();
        } else {
            Query q(QStringLiteral("update userk set dm= :dm,loginuser= :loginuser,pd= :pd,userid= :userid where iid= :iid"));
            q.bind(QStringLiteral("dm"), code).bind(QStringLiteral("loginuser"), name);
            q.bind(QStringLiteral("pd"), hash).bind(QStringLiteral("userid"), id).bind(QStringLiteral("iid"), iid);
            q.exec();
            if (oldCode != code) {
                Query r(QStringLiteral("update yhqxb set loginuser= :dm where loginuser= :old"));
                r.bind(QStringLiteral("dm"), code).bind(QStringLiteral("old"), oldCode);
                r.exec();
            }
        }
        t.commit();
    } catch (const DbError&) {
        InfoBox(QStringLiteral("用户重复，请重新输入!"));
        return;
    }
    m_mode = Mode::Browse;
    setEditing(false);
    refresh(saved);
    UserGridCode = currentCode().trimmed().toUpper();
}

void OperatorsWindow::DeleteClick()
{
    if (UserGridCode == QLatin1String("ADMIN")) {
        DBEdit1->setReadOnly(true);
        InfoBox(QStringLiteral("超级用户不能修改！"));
        return;
    }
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
    if (isAdminCode(code)) {
        InfoBox(QStringLiteral("超级用户，不能删除!"));
        return;
    }
    {
        Transaction t;
        Exec(QStringLiteral("delete from yhqxb where loginuser= :dm"), {{QStringLiteral("dm"), code}});
        Exec(QStringLiteral("delete from userk where iid= :iid"), {{QStringLiteral("iid"), currentIid()}});
        t.commit();
    }
    m_mode = Mode::Browse;
    setEditing(false);
    refresh();
    UserGridCode = currentCode().trimmed().toUpper();
}

void OperatorsWindow::PasswordClick()
{
    const QString code = DBEdit1->text();
    EnteredPassword.clear();
    ConfirmedPassword.clear();
    ChangePasswordDialog dialog(this);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    Query q(QStringLiteral("select * from userk where dm= :dm"));
    q.bind(QStringLiteral("dm"), code);
    q.exec();
    if (!q.next() || !VerifyPassword(q.str(QStringLiteral("pd")), EnteredPassword)) {
        InfoBox(QStringLiteral("原密码输入不对！"));
        return;
    }
    if (!IsNumericPassword(ConfirmedPassword) || ConfirmedPassword.size() > 7) {
        InfoBox(QStringLiteral("密码必须为数字值！"));
        return;
    }
    const QString hash = HashPassword(ConfirmedPassword);
    Exec(QStringLiteral("update userk set pd= :pd where dm= :dm"), {{QStringLiteral("pd"), hash}, {QStringLiteral("dm"), code}});
    if (CurLoginCode.compare(code, Qt::CaseInsensitive) == 0)
        CurLoginPassword = hash;
    InfoBox(QStringLiteral("密码成功更改！"));
}
