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

#include "core/db.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

QPointer<RightsWindow> yhsqglfm;

namespace {
constexpr int KeyRole = Qt::UserRole;
constexpr int IidRole = Qt::UserRole + 1;

QListWidget* list(QWidget* parent, const char* name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

void grantOne(const QString& code, const QString& function, const QString& caption)
{
    // Delete first, so an operator holds each right once.
    Exec(QStringLiteral("delete from yhqxb where loginuser= :loginuser and funcename= :funcename"),
         {{QStringLiteral("loginuser"), code}, {QStringLiteral("funcename"), function}});
    Exec(QStringLiteral("insert into yhqxb(loginuser,funcename,funccname) values(:loginuser,:funcename,:funccname)"),
         {{QStringLiteral("loginuser"), code}, {QStringLiteral("funcename"), function}, {QStringLiteral("funccname"), caption}});
}

bool isAdmin(const QString& code)
{
    return code.trimmed().compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0;
}
} // namespace

RightsWindow::RightsWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tyhsqglfm"));
    setWindowTitle(QStringLiteral("用户授权管理"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setMinimumWidth(120);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    top->addWidget(new QLabel(QStringLiteral("代号"), this));
    top->addWidget(ComboBox1);
    top->addWidget(new QLabel(QStringLiteral("姓名"), this));
    top->addWidget(Edit1);
    top->addStretch(1);
    v->addLayout(top);

    auto* grid = new QGridLayout();
    Label1 = new QLabel(QStringLiteral("主要功能"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label3 = new QLabel(QStringLiteral("相关子功能"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label2 = new QLabel(QStringLiteral("当前使用功能"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Look1 = list(this, "Look1");
    look3 = list(this, "look3");
    Look2 = list(this, "Look2");
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label3, 0, 1);
    grid->addWidget(Label2, 0, 3);
    grid->addWidget(Look1, 1, 0);
    grid->addWidget(look3, 1, 1);
    auto* buttons = new QVBoxLayout();
    SB1 = button(this, "SB1", "&S  授 权 ");
    sb2 = button(this, "sb2", "&A 全部授权");
    SB3 = button(this, "SB3", " 撤 消   &Q");
    SB4 = button(this, "SB4", "全部撤消 &N");
    BitBtn1 = button(this, "BitBtn1", "关闭[&C]");
    buttons->addStretch(1);
    for (QPushButton* b : {SB1, sb2, SB3, SB4}) {
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    buttons->addSpacing(20);
    buttons->addWidget(BitBtn1);
    buttons->addStretch(1);
    grid->addLayout(buttons, 1, 2);
    grid->addWidget(Look2, 1, 3);
    v->addLayout(grid, 1);
    v->addWidget(new QLabel(QStringLiteral("注：权限设置好后，请重新登录系统！"), this));

    for (QListWidget* l : {Look1, look3, Look2}) {
        l->installEventFilter(this);
        connect(l, &QListWidget::itemPressed, this, [this, l] { setActiveList(l); });
    }
    connect(Look1, &QListWidget::currentRowChanged, this, &RightsWindow::fillSubFunctions);
    connect(Look1, &QListWidget::itemDoubleClicked, this, &RightsWindow::Look1DblClick);
    connect(look3, &QListWidget::itemDoubleClicked, this, &RightsWindow::look3DblClick);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &RightsWindow::ComboBox1Change);
    connect(SB1, &QPushButton::clicked, this, &RightsWindow::SB1Click);
    connect(sb2, &QPushButton::clicked, this, &RightsWindow::sb2Click);
    connect(SB3, &QPushButton::clicked, this, &RightsWindow::SB3Click);
    connect(SB4, &QPushButton::clicked, this, &RightsWindow::SB4Click);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });

    Query f(QStringLiteral("select * from fcd order by iid"));
    f.exec();
    while (f.next()) {
        auto* item = new QListWidgetItem(f.str(QStringLiteral("ownercname")), Look1);
        item->setData(KeyRole, f.str(QStringLiteral("ownerename")));
    }
    if (Look1->count() > 0)
        Look1->setCurrentRow(0);

    Query u(QStringLiteral("select loginuser, dm from userk order by iid"));
    u.exec();
    const QSignalBlocker block(ComboBox1);
    while (u.next())
        ComboBox1->addItem(u.str(QStringLiteral("dm")));
    ComboBox1->setCurrentIndex(-1);
    setActiveList(Look1);
}

QString RightsWindow::code() const
{
    return ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
}

bool RightsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto* l = qobject_cast<QListWidget*>(watched))
            setActiveList(l);
    return QWidget::eventFilter(watched, event);
}

void RightsWindow::setActiveList(QListWidget* list)
{
    m_active = list;
    Label1->setStyleSheet(list == Look1 ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
    Label3->setStyleSheet(list == look3 ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
    Label2->setStyleSheet(list == Look2 ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
    const bool chosen = !code().isEmpty();
    if (list == Look2) {
        SB1->setEnabled(false);
        sb2->setEnabled(false);
        SB3->setEnabled(true);
        SB4->setEnabled(true);
    } else if (chosen) {
        SB1->setEnabled(true);
        sb2->setEnabled(true);
        SB3->setEnabled(false);
        SB4->setEnabled(false);
    }
}

void RightsWindow::fillSubFunctions()
{
    look3->clear();
    QListWidgetItem* main = Look1->currentItem();
    if (!main)
        return;
    Query q(QStringLiteral("select * from scd where ownerename= :ownerename order by iid"));
    q.bind(QStringLiteral("ownerename"), main->data(KeyRole).toString());
    q.exec();
    while (q.next()) {
        auto* item = new QListWidgetItem(q.str(QStringLiteral("funccname")), look3);
        item->setData(KeyRole, q.str(QStringLiteral("funcename")));
    }
    if (look3->count() > 0)
        look3->setCurrentRow(0);
}

void RightsWindow::openRights()
{
    Look2->clear();
    Query q(QStringLiteral("select * from yhqxb where loginuser= :loginuser order by iid"));
    q.bind(QStringLiteral("loginuser"), code());
    q.exec();
    while (q.next()) {
        auto* item = new QListWidgetItem(q.str(QStringLiteral("funccname")), Look2);
        item->setData(KeyRole, q.str(QStringLiteral("funcename")));
        item->setData(IidRole, q.toInt64(QStringLiteral("iid")));
    }
    if (Look2->count() > 0)
        Look2->setCurrentRow(0);
}

void RightsWindow::ComboBox1Change()
{
    if (code().isEmpty())
        return;
    openRights();
    Edit1->setText(Scalar(QStringLiteral("select loginuser from userk where dm= :dm"), {{QStringLiteral("dm"), code()}}).toString());
    setActiveList(m_active);
}

void RightsWindow::scjl(int flag)
{
    QListWidgetItem* item = flag == 1 ? look3->currentItem() : Look1->currentItem();
    if (!item)
        return;
    Exec(QStringLiteral("delete from yhqxb where loginuser= :loginuser and funcename= :funcename"),
         {{QStringLiteral("loginuser"), code()}, {QStringLiteral("funcename"), item->data(KeyRole).toString()}});
}

void RightsWindow::grantMain(bool allSubs)
{
    QListWidgetItem* main = Look1->currentItem();
    if (!main)
        return;
    const QString c = code();
    Transaction t;
    grantOne(c, main->data(KeyRole).toString(), main->text());
    if (allSubs) {
        for (int i = 0; i < look3->count(); ++i)
            grantOne(c, look3->item(i)->data(KeyRole).toString(), look3->item(i)->text());
    } else if (QListWidgetItem* sub = look3->currentItem()) {
        grantOne(c, sub->data(KeyRole).toString(), sub->text());
    }
    t.commit();
}

void RightsWindow::SB1Click()
{
    if (!codeChosen())
        return;
    if (Look1->count() == 0 || !SB1->isEnabled())
        return;
    if (m_active == Look1)
        grantMain(true);
    else if (m_active == look3)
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

bool RightsWindow::mayRevoke()
{
    if (!codeChosen())
        return false;
    if (isAdmin(code())) {
        InfoBox(QStringLiteral("超级用户不能修改!"));
        return false;
    }
    return true;
}

void RightsWindow::grantByDoubleClick(QListWidget* list)
{
    setActiveList(list);
    if (!codeChosen())
        return;
    if (Look1->count() == 0 || !SB1->isEnabled()) {
        ErrorBox(QStringLiteral("没有选择权限等级，操作无效!"), QStringLiteral("提示"));
        return;
    }
    grantMain(list == Look1);
    openRights();
}

void RightsWindow::Look1DblClick()
{
    grantByDoubleClick(Look1);
}

void RightsWindow::look3DblClick()
{
    grantByDoubleClick(look3);
}

void RightsWindow::SB3Click()
{
    if (!mayRevoke())
        return;
    QListWidgetItem* right = Look2->currentItem();
    if (!right)
        return;
    Exec(QStringLiteral("delete from yhqxb where iid= :iid and loginuser= :loginuser"),
         {{QStringLiteral("iid"), right->data(IidRole).toLongLong()}, {QStringLiteral("loginuser"), code()}});
    openRights();
}

void RightsWindow::SB4Click()
{
    if (!mayRevoke())
        return;
    Exec(QStringLiteral("delete from yhqxb where loginuser= :loginuser"), {{QStringLiteral("loginuser"), code()}});
    InfoBox(QStringLiteral("用户权限删除成功！"));
    openRights();
}

void RightsWindow::sb2Click()
{
    if (!codeChosen())
        return;
    const QString c = code().trimmed();
    {
        Transaction t;
        Exec(QStringLiteral("delete from yhqxb where loginuser= :loginuser"), {{QStringLiteral("loginuser"), c}});
        Exec(QStringLiteral("insert into yhqxb(loginuser,funcename,funccname) select :loginuser, ownerename, ownercname from fcd order by iid"),
             {{QStringLiteral("loginuser"), c}});
        Exec(QStringLiteral("insert into yhqxb(loginuser,funcename,funccname) select :loginuser, funcename, funccname from scd order by iid"),
             {{QStringLiteral("loginuser"), c}});
        t.commit();
    }
    openRights();
}
