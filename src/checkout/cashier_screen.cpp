// "前台收银管理": the waiting rooms, the rooms chosen for one bill, their lines and the checkout.
#include "checkout/cashier_screen.h"

#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "checkout/cashier.h"
#include "checkout/checkout_dialog.h"
#include "checkout/checkout_rates.h"
#include "platform/widgets/grid_wheel.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/routines.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/task_windows.h"

QPointer<CashierWindow> Formsygl;

namespace {

// The work lines: returns, give-aways and zero amounts in red.
class WorkLinesModel : public DisplayModel {
public:
    using DisplayModel::DisplayModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::ForegroundRole) {
            const double sl = rawValue(index.row(), QStringLiteral("sl")).toDouble();
            const Money xsje = Money::fromVariant(rawValue(index.row(), QStringLiteral("xsje")));
            return sl > 0 && xsje > Money() ? QColor(96, 89, 74) : QColor(Qt::red);
        }
        return DisplayModel::data(index, role);
    }
};

QTableView* makeGrid(QWidget* parent, const char* name, QAbstractItemModel* model)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setModel(model);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    GridWheelRows::install(g);
    return g;
}

QString currentValue(QTableView* grid, DisplayModel* model, const QString& column)
{
    const QModelIndex cur = grid->currentIndex();
    const int row = cur.isValid() ? cur.row() : 0;
    return model->rawValue(row, column).toString();
}

} // namespace

CashierWindow::CashierWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormsygl"));
    setWindowTitle(QStringLiteral("前台收银管理"));
    setAttribute(Qt::WA_DeleteOnClose);

    qdxcx = new DisplayModel(this);
    qzb = new DisplayModel(this);
    qqd = new WorkLinesModel(this);
    DBGrid1 = makeGrid(this, "DBGrid1", qdxcx);
    DBGrid2 = makeGrid(this, "DBGrid2", qzb);
    DBGrid3 = makeGrid(this, "DBGrid3", qqd);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    spSkinButton5 = new QPushButton(QStringLiteral("确定"), this);
    spSkinButton5->setObjectName(QStringLiteral("spSkinButton5"));
    spSkinButton2 = new QPushButton(QStringLiteral("结帐 (F7)"), this);
    spSkinButton2->setObjectName(QStringLiteral("spSkinButton2"));
    spSkinButton3 = new QPushButton(QStringLiteral("返回 (F5)"), this);
    spSkinButton3->setObjectName(QStringLiteral("spSkinButton3"));
    lhj = new QLabel(QStringLiteral("合计金额："), this);
    lhj->setObjectName(QStringLiteral("lhj"));

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("待选包厢"), this));
    left->addWidget(new QLabel(QStringLiteral("提示：请双击列表中的记录！"), this));
    left->addWidget(DBGrid1, 1);
    auto* byNo = new QHBoxLayout;
    byNo->addWidget(new QLabel(QStringLiteral("包厢号"), this));
    byNo->addWidget(Edit1, 1);
    byNo->addWidget(spSkinButton5);
    left->addLayout(byNo);
    left->addWidget(new QLabel(QStringLiteral("准备结帐包厢"), this));
    left->addWidget(new QLabel(QStringLiteral("提示：请双击列表中的记录！"), this));
    left->addWidget(DBGrid2, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("消费清单"), this));
    right->addWidget(DBGrid3, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lhj);
    bottom->addStretch();
    bottom->addWidget(spSkinButton2);
    bottom->addWidget(spSkinButton3);
    right->addLayout(bottom);

    auto* lay = new QHBoxLayout(this);
    lay->addLayout(left, 1);
    lay->addLayout(right, 3);

    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { Guarded([this] { DBGrid1DblClick(); }); });
    connect(DBGrid2, &QTableView::doubleClicked, this, [this] { Guarded([this] { DBGrid2DblClick(); }); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Guarded([this] { spSkinButton5Click(); }); });
    connect(spSkinButton5, &QPushButton::clicked, this, [this] { Guarded([this] { spSkinButton5Click(); }); });
    connect(spSkinButton2, &QPushButton::clicked, this, [this] { Guarded([this] { spSkinButton2Click(); }); });
    connect(spSkinButton3, &QPushButton::clicked, this, &CashierWindow::spSkinButton3Click);
    auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
    f7->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f7, &QShortcut::activated, spSkinButton2, &QPushButton::click);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, spSkinButton3, &QPushButton::click);
}

CashierWindow::~CashierWindow()
{
    PressTaskButton("TFormftgl", QStringLiteral("BitBtn1"));
}

void CashierWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    Guarded([this] { FormShow(); });
}

void CashierWindow::FormShow()
{
    move(ChildFormLeft, ChildFormTop);
    RebuildWaitingRooms();
    openChosen();
    openLines(false);
    showTotal();
    openWaiting();
    QTimer::singleShot(600, this, [this] { Edit1->setFocus(); });
}

void CashierWindow::openWaiting(const QString& fjh)
{
    if (fjh.isNull()) {
        qdxcx->setStatement(QStringLiteral("select fjh,fjmc,iid from dxjzfjb order by iid"));
    } else {
        qdxcx->setStatement(QStringLiteral("select fjh,fjmc,iid from dxjzfjb where fjh= :fjh "), {{QStringLiteral("fjh"), fjh}});
    }
    qdxcx->setHeaders({QStringLiteral("包厢号"), QStringLiteral("包厢名称")});
    DBGrid1->setColumnHidden(2, true);
}

void CashierWindow::openChosen()
{
    qzb->setStatement(QStringLiteral("select fjh,fjmc,iid from zbjzfjb order by iid"));
    qzb->setHeaders({QStringLiteral("房间号"), QStringLiteral("房间名称")});
    DBGrid2->setColumnHidden(2, true);
}

void CashierWindow::openLines(bool byRoom)
{
    qqd->setStatement(QStringLiteral("select xh,fjh,xmmcbz,sl,yfhdj,xsje,djsj,bz,czy,iid from ftjzmxlsb order by ")
                      + (byRoom ? QStringLiteral("fjh,iid") : QStringLiteral("iid")));
    const bool minutes = AppSettings().str_bxjsfs == QStringLiteral("分钟");
    qqd->setHeaders({QStringLiteral("序号"), QStringLiteral("包厢号"), QStringLiteral("项目名称"),
                     minutes ? QStringLiteral("数量/分钟") : QStringLiteral("数量/小时"), QStringLiteral("单价"),
                     QStringLiteral("金额"), QStringLiteral("登记时间"), QStringLiteral("备注"), QStringLiteral("记帐人")});
    DBGrid3->setColumnHidden(9, true);
    // Times and remarks are wider than the default column.
    DBGrid3->resizeColumnsToContents();
}

void CashierWindow::showTotal()
{
    lhj->setText(QStringLiteral("合计金额：") + WorkLinesTotal().format(2));
}

void CashierWindow::chooseRoom(const QString& fjh, const QString& fjmc)
{
    bool chosen = false;
    try {
        chosen = ChooseRoomForCheckout(fjh, fjmc);
    } catch (const std::exception&) {
        chosen = false;
    }
    if (!chosen) {
        InfoBox(CashierFailureText());
        return;
    }
    openChosen();
    openLines(true);
    openWaiting();
    showTotal();
}

void CashierWindow::DBGrid1DblClick()
{
    if (qdxcx->rowCount() == 0)
        return;
    chooseRoom(currentValue(DBGrid1, qdxcx, QStringLiteral("fjh")), currentValue(DBGrid1, qdxcx, QStringLiteral("fjmc")));
}

void CashierWindow::spSkinButton5Click()
{
    const QString fjh = Edit1->text();
    if (fjh.isEmpty()) {
        InfoBox(QStringLiteral("请输入餐台号！"));
        return;
    }
    openWaiting(fjh);
    if (qdxcx->rowCount() == 0) {
        InfoBox(QStringLiteral("没有找到此餐台的消费记录！"));
        return;
    }
    chooseRoom(qdxcx->rawValue(0, QStringLiteral("fjh")).toString(), qdxcx->rawValue(0, QStringLiteral("fjmc")).toString());
    openWaiting();
}

void CashierWindow::DBGrid2DblClick()
{
    if (qzb->rowCount() == 0)
        return;
    try {
        GiveRoomBack(currentValue(DBGrid2, qzb, QStringLiteral("fjh")), currentValue(DBGrid2, qzb, QStringLiteral("fjmc")));
    } catch (const std::exception&) {
        InfoBox(CashierFailureText());
        return;
    }
    openWaiting();
    openLines(false);
    openChosen();
    showTotal();
}

void CashierWindow::spSkinButton2Click()
{
    showTotal();
    if (Scalar(QStringLiteral("select count(*) from ftjzmxlsb")).toInt() == 0)
        return;
    // The staff reminder waits while the cashier settles; the INI file is not written for it.
    struct ReminderOff {
        bool restore = AppSettings().strtsp == QStringLiteral("1");
        ReminderPause pause;
        ReminderOff()
        {
            if (restore)
                AppSettings().strtsp = QStringLiteral("0");
        }
        ~ReminderOff()
        {
            if (restore)
                AppSettings().strtsp = QStringLiteral("1");
        }
    } reminderOff;
    const Money deposit = ChosenRoomsDeposit();
    LeadingRoom lead;
    FirstChosenRoom(&lead);
    {
        CheckoutDialog dialog(this);
        dialog.Edit4->setText(lead.fjmc);
        dialog.Edit6->setText(lead.fjh);
        dialog.Edit5->setText(WorkLinesTotal().format(2));
        dialog.Edit16->setText(FormatNumber(deposit.toDouble()));
        dialog.Edit1->clear();
        dialog.Edit2->clear();
        RunModal(&dialog);
    }
    // A rate previewed and left behind by a dialog that did not settle goes back to full price.
    ResetWorkLineRates();
    lhj->setText(QStringLiteral("合计金额："));
    openChosen();
    openLines(false);
    openWaiting();
}

void CashierWindow::spSkinButton3Click()
{
    if (parentWidget())
        parentWidget()->close();
    else
        close();
}

