// The merge window "合并餐台" and the room-change window "换包厢".
#include "frontdesk/room_move_screens.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/money.h"
#include "core/notifier.h"
#include "frontdesk/room_moves.h"
#include "frontdesk/room_ops.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Two front-desk windows that move a party from an occupied room to another one. The shared base
// builds the widgets, fills both lists by room state and, once a source is picked, shows its lines
// and their sum. Picking a name looks up the room number kept in m_source or m_target. Each
// subclass's move() then checks the choices, asks the user and hands both numbers to MergeRooms or
// ChangeRoom. A refused move leaves the choices as they were.
QPointer<RoomMergeWindow> roomMergeWindow;
// Both pointers turn null when their window is destroyed, which WA_DeleteOnClose brings about on
// closing.
QPointer<RoomChangeWindow> roomChangeWindow;

namespace {

void FillRooms(QComboBox* list, const QString& state)
{
    list->clear();
    Query q(QStringLiteral("select * from ftb where fjzt= :fjzt order by iid"));
    q.bind(QStringLiteral("fjzt"), state).exec();
    while (q.next())
        list->addItem(q.str(QStringLiteral("fjmc")));
    // Adding to an empty combo box makes its first item current; -1 undoes that, so ready() stays
    // false until the user picks a room.
    list->setCurrentIndex(-1);
}

// The lists show fjmc, while consumption lines and room moves are keyed by fjh.
QString RoomOfName(const QString& roomName)
{
    return Scalar(QStringLiteral("select fjh from ftb where fjmc= :fjmc"), {{QStringLiteral("fjmc"), roomName}})
        .toString();
}

} // namespace

RoomMoveWindow::RoomMoveWindow(const char* objectName, const QString& caption, const QString& targetCaption,
    const QString& buttonCaption, const QString& targetState)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    m_sourceList = new QComboBox(this);
    m_sourceList->setObjectName(QStringLiteral("ComboBox1"));
    m_sourceList->setMinimumWidth(180);
    m_targetList = new QComboBox(this);
    m_targetList->setObjectName(QStringLiteral("ComboBox2"));
    m_targetList->setMinimumWidth(180);
    m_totalCaption = MakeLabel(this, QString(), "Label3");
    m_totalLabel = MakeLabel(this, QString(), "lhj");
    m_moveButton = MakeButton(this, "spSkinButton1", buttonCaption);
    QPushButton* exitButton = MakeButton(this, "spSkinButton2", QStringLiteral("退出"));
    auto* top = new QHBoxLayout();
    top->addWidget(MakeLabel(this, QStringLiteral("包厢号")));
    top->addWidget(m_sourceList);
    top->addWidget(MakeLabel(this, targetCaption));
    top->addWidget(m_targetList);
    top->addWidget(m_moveButton);
    top->addWidget(exitButton);
    top->addSpacing(20);
    top->addWidget(m_totalCaption);
    top->addWidget(m_totalLabel);
    top->addStretch();
    m_model = new DisplayModel(this);
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", m_model);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(m_grid, 1);

    // activated fires on the user's pick but not on setCurrentIndex, so filling or clearing the
    // lists runs no lookup.
    connect(m_sourceList, &QComboBox::activated, this, [this] { Guarded([this] { sourceChosen(); }); });
    connect(m_targetList, &QComboBox::activated, this, [this] { Guarded([this] { targetChosen(); }); });
    connect(m_moveButton, &QPushButton::clicked, this, [this] { Guarded([this] { move(); }); });
    connect(exitButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });

    // Qualified because this class's own move() hides QWidget::move.
    QWidget::move(ChildFormLeft, ChildFormTop);
    FillRooms(m_sourceList, RoomStateWord(RoomState::Occupied));
    FillRooms(m_targetList, targetState);
}

RoomMoveWindow::~RoomMoveWindow()
{
    // Sent whenever the window goes, whether or not anything was moved.
    Q_EMIT notifier().roomStatesChanged();
}

void RoomMoveWindow::sourceChosen()
{
    m_source = RoomOfName(m_sourceList->currentText());
    m_totalCaption->setText(QStringLiteral("合计金额："));
    const Money total
        = Money::fromVariant(Scalar(QStringLiteral("select sum(xsje) as expr1001 from ftxhmxlsb where fjh= :fjh"),
            {{QStringLiteral("fjh"), m_source}}));
    m_totalLabel->setText(total.format(2));
    m_model->setStatement(
        QStringLiteral("select xh,xmmcbz,dw,sl,yfhdj,xsje,djsj,fwy,czy from ftxhmxlsb where fjh= :fjh order by iid"),
        {{QStringLiteral("fjh"), m_source}}, {QStringLiteral("iid")});
    // The nine titles follow the column order of the select above; a column added or moved there
    // needs the same change here.
    m_model->setHeaders({QStringLiteral("序号"), QStringLiteral("项目名称"), QStringLiteral("单位"),
        QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("消费金额"), QStringLiteral("登记时间"),
        QStringLiteral("服务员"), QStringLiteral("操作员")});
    m_grid->resizeColumnsToContents();
}

void RoomMoveWindow::targetChosen()
{
    m_target = RoomOfName(m_targetList->currentText());
}

bool RoomMoveWindow::ready() const
{
    // m_target is filled only by a pick in the target list, so this is false at first and again
    // after clearChoices().
    return !m_target.isEmpty() && m_sourceList->currentIndex() >= 0 && m_targetList->currentIndex() >= 0;
}

bool RoomMoveWindow::linesShown() const
{
    // Columns are counted, not rows, so a chosen room without any lines still passes.
    return m_model->columnCount() > 0;
}

void RoomMoveWindow::clearChoices()
{
    m_model->clear();
    m_sourceList->setCurrentIndex(-1);
    m_targetList->setCurrentIndex(-1);
    m_totalCaption->clear();
    m_totalLabel->clear();
    // Resetting the lists ran no slot, so the kept numbers must be emptied by hand or they would
    // outlive the visible choice.
    m_source.clear();
    m_target.clear();
}

RoomMergeWindow::RoomMergeWindow(QWidget* parent)
    : RoomMoveWindow("TFormhbzh", QStringLiteral("合并餐台"), QStringLiteral("合并到"), QStringLiteral("合并"),
        RoomStateWord(RoomState::Occupied))
{
    setParent(parent);
}

void RoomMergeWindow::move()
{
    if (!ready())
        return;
    // Both lists hold occupied rooms, so one room can be picked on both sides. MergeRooms repeats
    // the test on the room numbers.
    if (m_sourceList->currentText() == m_targetList->currentText()) {
        InfoBox(QStringLiteral("两个餐台号相同不能合并！"));
        return;
    }
    if (!linesShown()) {
        InfoBox(QStringLiteral("请您先选择台号！"));
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要合并包厢吗？")))
        return;
    const RoomMoveResult r = MergeRooms(m_source, m_target);
    if (!r.ok) {
        InfoBox(r.message);
        return;
    }
    clearChoices();
    InfoBox(QStringLiteral("合并包厢成功！"));
}

RoomChangeWindow::RoomChangeWindow(QWidget* parent)
    : RoomMoveWindow("TFormhct", QStringLiteral("换包厢"), QStringLiteral("换到"), QStringLiteral("换包厢"),
        RoomStateWord(RoomState::Free))
{
    setParent(parent);
}

// Needs no test for equal rooms: the source list holds occupied rooms and the target list free
// ones, and ChangeRoom refuses equal numbers itself.
void RoomChangeWindow::move()
{
    if (!ready())
        return;
    if (!linesShown()) {
        InfoBox(QStringLiteral("请您先选择台号！"));
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要换台吗？")))
        return;
    const RoomMoveResult r = ChangeRoom(m_source, m_target);
    if (!r.ok) {
        InfoBox(r.message);
        return;
    }
    // A party without lines moves only its occupation; it gets the other message and the choices
    // stay on screen.
    if (r.movedLines) {
        clearChoices();
        InfoBox(QStringLiteral("换餐台成功！"));
    } else {
        InfoBox(QStringLiteral("换台成功！"));
    }
}
