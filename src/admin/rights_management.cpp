// The rights screen: copies menu functions into an operator's rights, or removes them.
#include "admin/rights_management.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "admin/login.h"
#include "core/db.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Edits the rights rows in yhqxb for one operator. The main functions come from fcd, their sub
// functions from scd and the operator's present rights from yhqxb, each in its own list. m_active
// remembers the list last used, which sets the enabled buttons and tells grant() whether to take a
// whole main function or one sub function. Changes are written at once, and openRights() then
// reloads the rights list. Login matches the stored funcename values to menu object names.
QPointer<RightsWindow> rightsWindow;

namespace {
// Each list item carries two hidden values beside its caption: the function's name, used for
// granting, and the row key, used for revoking.
constexpr int KeyRole = Qt::UserRole;
constexpr int IidRole = Qt::UserRole + 1;

QListWidget* functionList(QWidget* parent, const char* name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// One list row for each row of the query: the caption shown, the component name and the key kept;
// the first row becomes the current one.
void fillList(QListWidget* list, Query& q, const char* captionColumn, const char* nameColumn)
{
    // Cleared before the query runs, so a failing query can't leave the rows of another selection
    // on show.
    list->clear();
    q.exec();
    while (q.next()) {
        // Given the list as parent, the item adds itself to it and is owned by it, so clear()
        // deletes it.
        auto* item = new QListWidgetItem(q.str(QLatin1String(captionColumn)), list);
        item->setData(KeyRole, q.str(QLatin1String(nameColumn)));
        item->setData(IidRole, q.toInt64(QStringLiteral("iid")));
    }
    // Making a row current also emits currentRowChanged, which is how filling the main list fills
    // the sub list.
    if (list->count() > 0)
        list->setCurrentRow(0);
}

// Runs two statements and opens no transaction itself; grantMain() puts one around all its calls.
void grantOne(const QString& code, const QString& function, const QString& caption)
{
    // Delete first, so an operator holds each right once.
    Exec(QStringLiteral("delete from yhqxb where loginuser= :loginuser and funcename= :funcename"),
        {{QStringLiteral("loginuser"), code}, {QStringLiteral("funcename"), function}});
    Exec(QStringLiteral("insert into yhqxb(loginuser,funcename,funccname) values(:loginuser,:funcename,:funccname)"),
        {{QStringLiteral("loginuser"), code}, {QStringLiteral("funcename"), function},
            {QStringLiteral("funccname"), caption}});
}

} // namespace

RightsWindow::RightsWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tyhsqglfm"));
    setWindowTitle(QStringLiteral("用户授权管理"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    m_codeCombo = new QComboBox(this);
    m_codeCombo->setObjectName(QStringLiteral("ComboBox1"));
    m_codeCombo->setEditable(false);
    m_codeCombo->setMinimumWidth(120);
    m_nameEdit = MakeEdit(this, "Edit1", true);
    top->addWidget(new QLabel(QStringLiteral("代号"), this));
    top->addWidget(m_codeCombo);
    top->addWidget(new QLabel(QStringLiteral("姓名"), this));
    top->addWidget(m_nameEdit);
    top->addStretch(1);
    v->addLayout(top);

    auto* grid = new QGridLayout();
    m_mainFunctionCaption = MakeLabel(this, QStringLiteral("主要功能"), "Label1");
    m_subFunctionCaption = MakeLabel(this, QStringLiteral("相关子功能"), "Label3");
    m_rightsCaption = MakeLabel(this, QStringLiteral("当前使用功能"), "Label2");
    m_mainFunctionList = functionList(this, "Look1");
    m_subFunctionList = functionList(this, "look3");
    m_rightsList = functionList(this, "Look2");
    grid->addWidget(m_mainFunctionCaption, 0, 0);
    grid->addWidget(m_subFunctionCaption, 0, 1);
    grid->addWidget(m_rightsCaption, 0, 3);
    grid->addWidget(m_mainFunctionList, 1, 0);
    grid->addWidget(m_subFunctionList, 1, 1);
    auto* buttons = new QVBoxLayout();
    m_grantButton = MakeButton(this, "SB1", QStringLiteral("&S  授 权 "));
    m_grantAllButton = MakeButton(this, "sb2", QStringLiteral("&A 全部授权"));
    m_revokeButton = MakeButton(this, "SB3", QStringLiteral(" 撤 消   &Q"));
    m_revokeAllButton = MakeButton(this, "SB4", QStringLiteral("全部撤消 &N"));
    m_closeButton = MakeButton(this, "BitBtn1", QStringLiteral("关闭[&C]"));
    buttons->addStretch(1);
    for (QPushButton* b : {m_grantButton, m_grantAllButton, m_revokeButton, m_revokeAllButton}) {
        // They start disabled because no operator is chosen yet; setActiveList() enables them
        // later.
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    buttons->addSpacing(20);
    buttons->addWidget(m_closeButton);
    buttons->addStretch(1);
    grid->addLayout(buttons, 1, 2);
    grid->addWidget(m_rightsList, 1, 3);
    v->addLayout(grid, 1);
    // The menu gets its rights from yhqxb during login, so the note asks for a new login.
    v->addWidget(new QLabel(QStringLiteral("注：权限设置好后，请重新登录系统！"), this));

    for (QListWidget* l : {m_mainFunctionList, m_subFunctionList, m_rightsList}) {
        // The filter notices focus reaching a list by keyboard; itemPressed covers a press in a
        // list that already has the focus.
        l->installEventFilter(this);
        connect(l, &QListWidget::itemPressed, this, [this, l] { setActiveList(l); });
    }
    // Connected before the main list is filled below, so selecting its first row already loads the
    // matching sub functions.
    connect(m_mainFunctionList, &QListWidget::currentRowChanged, this, &RightsWindow::fillSubFunctions);
    connect(m_mainFunctionList, &QListWidget::itemDoubleClicked, this, &RightsWindow::mainFunctionDoubleClicked);
    connect(m_subFunctionList, &QListWidget::itemDoubleClicked, this, &RightsWindow::subFunctionDoubleClicked);
    connect(m_codeCombo, &QComboBox::currentIndexChanged, this, &RightsWindow::operatorChosen);
    connect(m_grantButton, &QPushButton::clicked, this, &RightsWindow::grant);
    connect(m_grantAllButton, &QPushButton::clicked, this, &RightsWindow::grantAll);
    connect(m_revokeButton, &QPushButton::clicked, this, &RightsWindow::revoke);
    connect(m_revokeAllButton, &QPushButton::clicked, this, &RightsWindow::revokeAll);
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });

    Query mains(QStringLiteral("select * from fcd order by iid"));
    fillList(m_mainFunctionList, mains, "ownercname", "ownerename");

    Query operators(QStringLiteral("select loginuser, dm from userk order by iid"));
    operators.exec();
    // Adding the first entry to an empty combo box makes it current. Without the blocker this
    // would run operatorChosen() before anyone had picked an operator.
    const QSignalBlocker block(m_codeCombo);
    while (operators.next())
        m_codeCombo->addItem(operators.str(QStringLiteral("dm")));
    // Starts with no operator, so code() is empty and the user has to choose one first.
    m_codeCombo->setCurrentIndex(-1);
    setActiveList(m_mainFunctionList);
}

// An empty result means that no operator is chosen; the other methods rely on this as their test.
QString RightsWindow::code() const
{
    return m_codeCombo->currentIndex() >= 0 ? m_codeCombo->currentText() : QString();
}

bool RightsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto* l = qobject_cast<QListWidget*>(watched))
            setActiveList(l);
    // The event is only observed; passing it on lets the list handle its focus as usual.
    return QWidget::eventFilter(watched, event);
}

// Marks the active list by a red caption and sets the buttons to suit it: revoking for the rights
// list, granting for the two function lists.
void RightsWindow::setActiveList(QListWidget* list)
{
    m_active = list;
    const std::pair<QLabel*, QListWidget*> captions[] = {{m_mainFunctionCaption, m_mainFunctionList},
        {m_subFunctionCaption, m_subFunctionList}, {m_rightsCaption, m_rightsList}};
    for (const auto& [caption, captioned] : captions)
        caption->setStyleSheet(list == captioned ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
    const bool chosen = !code().isEmpty();
    if (list == m_rightsList) {
        m_grantButton->setEnabled(false);
        m_grantAllButton->setEnabled(false);
        m_revokeButton->setEnabled(true);
        m_revokeAllButton->setEnabled(true);
    } else if (chosen) {
        m_grantButton->setEnabled(true);
        m_grantAllButton->setEnabled(true);
        m_revokeButton->setEnabled(false);
        m_revokeAllButton->setEnabled(false);
    }
}

void RightsWindow::fillSubFunctions()
{
    // There is no current item when the main list is empty, and the sub list must then be empty
    // too.
    QListWidgetItem* main = m_mainFunctionList->currentItem();
    if (!main) {
        m_subFunctionList->clear();
        return;
    }
    Query q(QStringLiteral("select * from scd where ownerename= :ownerename order by iid"));
    // The name of the main function links the two tables: scd.ownerename repeats the fcd value
    // kept under KeyRole.
    q.bind(QStringLiteral("ownerename"), main->data(KeyRole).toString());
    fillList(m_subFunctionList, q, "funccname", "funcename");
}

void RightsWindow::openRights()
{
    Query q(QStringLiteral("select * from yhqxb where loginuser= :loginuser order by iid"));
    // The column loginuser of yhqxb takes the operator's code, not the name shown beside the combo
    // box.
    q.bind(QStringLiteral("loginuser"), code());
    fillList(m_rightsList, q, "funccname", "funcename");
}

void RightsWindow::operatorChosen()
{
    if (code().isEmpty())
        return;
    openRights();
    m_nameEdit->setText(Scalar(QStringLiteral("select loginuser from userk where dm= :dm"),
        {{QStringLiteral("dm"),
            code()}}).toString());
    // The active list hasn't changed, but an operator is chosen now, so the grant buttons can
    // open.
    setActiveList(m_active);
}

void RightsWindow::deleteRight(int flag)
{
    QListWidgetItem* item = flag == 1 ? m_subFunctionList->currentItem() : m_mainFunctionList->currentItem();
    if (!item)
        return;
    Exec(QStringLiteral("delete from yhqxb where loginuser= :loginuser and funcename= :funcename"),
        {{QStringLiteral("loginuser"), code()}, {QStringLiteral("funcename"), item->data(KeyRole).toString()}});
}

// Grants the current main function along with its subs, because login enables a top menu only by
// its own right. A main function with five subs gives six rows with allSubs, and two without it:
// the main one and the selected sub.
void RightsWindow::grantMain(bool allSubs)
{
    QListWidgetItem* main = m_mainFunctionList->currentItem();
    if (!main)
        return;
    const QString c = code();
    Transaction t;
    grantOne(c, main->data(KeyRole).toString(), main->text());
    if (allSubs) {
        // The sub list holds just the subs of the current main function, as fillSubFunctions()
        // refills it at each row change.
        for (int i = 0; i < m_subFunctionList->count(); ++i)
            grantOne(c, m_subFunctionList->item(i)->data(KeyRole).toString(), m_subFunctionList->item(i)->text());
    } else if (QListWidgetItem* sub = m_subFunctionList->currentItem()) {
        grantOne(c, sub->data(KeyRole).toString(), sub->text());
    }
    // All rows are committed together, so the main function and its subs are stored as one grant.
    t.commit();
}

void RightsWindow::grant()
{
    if (!codeChosen())
        return;
    // The button state is tested here too, since a slot can be called without the button being
    // pressed.
    if (m_mainFunctionList->count() == 0 || !m_grantButton->isEnabled())
        return;
    // From the main list the whole function is granted, from the sub list only the selected sub
    // with its main function. With the rights list active there is nothing to grant.
    if (m_active == m_mainFunctionList)
        grantMain(true);
    else if (m_active == m_subFunctionList)
        grantMain(false);
    else
        return;
    openRights();
}

bool RightsWindow::codeChosen()
{
    if (code().isEmpty()) {
        InfoBox(QStringLiteral("代号不能为空！"));
        return false;
    }
    return true;
}

// Common guard for both ways of revoking: an operator must be chosen, and admin's rights can't be
// taken away here.
bool RightsWindow::mayRevoke()
{
    if (!codeChosen())
        return false;
    if (IsAdminCode(code())) {
        InfoBox(QStringLiteral("超级用户不能修改!"));
        return false;
    }
    return true;
}

void RightsWindow::grantByDoubleClick(QListWidget* list)
{
    // Done first because it enables the grant button once an operator is chosen; the test below
    // depends on that.
    setActiveList(list);
    if (!codeChosen())
        return;
    if (m_mainFunctionList->count() == 0 || !m_grantButton->isEnabled()) {
        ErrorBox(QStringLiteral("没有选择权限等级，操作无效!"), QStringLiteral("提示"));
        return;
    }
    // A double click on a main function grants it with all its subs, one on a sub function only
    // that sub and its main function.
    grantMain(list == m_mainFunctionList);
    openRights();
}

void RightsWindow::mainFunctionDoubleClicked()
{
    grantByDoubleClick(m_mainFunctionList);
}

void RightsWindow::subFunctionDoubleClicked()
{
    grantByDoubleClick(m_subFunctionList);
}

void RightsWindow::revoke()
{
    if (!mayRevoke())
        return;
    QListWidgetItem* right = m_rightsList->currentItem();
    if (!right)
        return;
    // Deletes by the row key, so exactly the selected row goes even if another has the same
    // caption. The operator's code must match as well.
    Exec(QStringLiteral("delete from yhqxb where iid= :iid and loginuser= :loginuser"),
        {{QStringLiteral("iid"), right->data(IidRole).toLongLong()}, {QStringLiteral("loginuser"), code()}});
    openRights();
}

void RightsWindow::revokeAll()
{
    // The message and the reload below come only after the delete has run, and no question is
    // asked before it.
    if (!mayRevoke())
        return;
    Exec(QStringLiteral("delete from yhqxb where loginuser= :loginuser"), {{QStringLiteral("loginuser"), code()}});
    InfoBox(QStringLiteral("用户权限删除成功！"));
    openRights();
}

// Replaces the operator's rights with the full set: the old rows are deleted, then every row of
// fcd and scd is copied under the operator's code. With 4 main and 30 sub functions the operator
// ends up with 34 rows.
void RightsWindow::grantAll()
{
    if (!codeChosen())
        return;
    const QString c = code().trimmed();
    {
        // Delete and both inserts share one transaction, so the old rights don't disappear without
        // the new ones being stored.
        Transaction t;
        Exec(QStringLiteral("delete from yhqxb where loginuser= :loginuser"), {{QStringLiteral("loginuser"), c}});
        Exec(QStringLiteral("insert into yhqxb(loginuser,funcename,funccname) select :loginuser, ownerename, "
                            "ownercname from fcd order by iid"),
            {{QStringLiteral("loginuser"), c}});
        Exec(QStringLiteral("insert into yhqxb(loginuser,funcename,funccname) select :loginuser, funcename, funccname "
                            "from scd order by iid"),
            {{QStringLiteral("loginuser"), c}});
        t.commit();
    }
    // Runs after the block has ended the transaction, so the list shows the committed rows.
    openRights();
}
