// The opening dialog and the open-room edit.
#include "frontdesk/opening_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/routines.h"
#include "frontdesk/deposit_receipt.h"
#include "frontdesk/room_ops.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

namespace {

template <typename T>
T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLineEdit* Edit(const char* name, const QString& table = {}, const QString& column = {})
{
    auto* e = Named(new QLineEdit, name);
    if (!table.isEmpty()) {
        const int size = dataModule().ColumnSize(table, column);
        if (size > 0)
            e->setMaxLength(size);
    }
    return e;
}

} // namespace

QStringList StaffNames()
{
    QStringList names;
    Query q(QStringLiteral("select ygxm from fwydjb order by iid"));
    q.exec();
    while (q.next())
        names << q.str(QStringLiteral("ygxm"));
    return names;
}

OpeningDialog::OpeningDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormktgl"));
    setWindowTitle(QStringLiteral("开台管理"));
    Edit3 = Edit("Edit3");
    Edit3->setReadOnly(true);
    Edit1 = Edit("Edit1", QStringLiteral("ftb"), QStringLiteral("sgdh"));
    ComboBox1 = Named(new QComboBox, "ComboBox1");
    ComboBox1->setEditable(true);
    Edit4 = Edit("Edit4");
    NumericKeyFilter::install(Edit4);
    Edit2 = Edit("Edit2");
    Edit2->setReadOnly(true);
    dtrq = Named(new QDateEdit, "dtrq");
    dtrq->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtrq->setCalendarPopup(true);
    dtsj = Named(new QTimeEdit, "dtsj");
    dtsj->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    Edit7 = Edit("Edit7");
    NumericKeyFilter::install(Edit7);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("包厢名称"), Edit3);
    form->addRow(QStringLiteral("手工单号"), Edit1);
    form->addRow(QStringLiteral("业务员"), ComboBox1);
    auto* guests = new QHBoxLayout;
    guests->addWidget(Edit4);
    guests->addWidget(new QLabel(QStringLiteral("（可以不填）")));
    form->addRow(QStringLiteral("消费人数"), guests);
    form->addRow(QStringLiteral("结帐单号"), Edit2);
    form->addRow(QStringLiteral("开台日期"), dtrq);
    form->addRow(QStringLiteral("开台时间"), dtsj);
    form->addRow(QStringLiteral("押金或预收包厢费"), Edit7);

    spSkinButton5 = Named(new QPushButton(QStringLiteral("开台 (F7)")), "spSkinButton5");
    spSkinButton1 = Named(new QPushButton(QStringLiteral("返回 (F5)")), "spSkinButton1");
    spSkinButton2 = Named(new QPushButton(QStringLiteral("打印押金收据")), "spSkinButton2");
    for (QPushButton* b : {spSkinButton5, spSkinButton1, spSkinButton2})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(spSkinButton5);
    buttons->addWidget(spSkinButton2);
    buttons->addWidget(spSkinButton1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);

    connect(spSkinButton5, &QPushButton::clicked, this, [this] { Guarded([this] { spSkinButton5Click(); }); });
    connect(spSkinButton1, &QPushButton::clicked, this, &QDialog::reject);
    connect(spSkinButton2, &QPushButton::clicked, this, [this] { Guarded([this] { spSkinButton2Click(); }); });
    connect(new QShortcut(QKeySequence(Qt::Key_F7), this), &QShortcut::activated, spSkinButton5, &QPushButton::click);
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, spSkinButton1, &QPushButton::click);
    connect(Edit1, &QLineEdit::returnPressed, ComboBox1, [this] { ComboBox1->setFocus(); });
    connect(ComboBox1->lineEdit(), &QLineEdit::returnPressed, Edit4, [this] { Edit4->setFocus(); });
    connect(Edit4, &QLineEdit::returnPressed, spSkinButton5, [this] { spSkinButton5->setFocus(); });
}

void OpeningDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    prepare();
}

void OpeningDialog::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    Edit2->setText(NextBillSerial());
    ComboBox1->clear();
    ComboBox1->addItems(StaffNames());
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    Edit1->clear();
    Edit4->clear();
    const QDateTime now = Clock::now();
    dtrq->setDate(now.date());
    dtsj->setTime(now.time());
    Edit1->setFocus();
}

void OpeningDialog::spSkinButton5Click()
{
    OpeningInput in;
    in.fjh = RoomNumberOf(Edit3->text());
    in.guests = Edit4->text();
    in.ticket = Edit1->text();
    in.salesman = ComboBox1->currentText();
    in.deposit = Edit7->text();
    in.billNumber = Edit2->text();
    try {
        const OpeningResult r = OpenRoom(in);
        Edit2->setText(r.billNumber);
    } catch (const FrontdeskRefusal& e) {
        InfoBox(e.text());
        return;
    }
    m_opened = true;
    if (AskYesNo(QStringLiteral("您确定是否需要打印！")))
        Guarded([this] { PrintDepositReceipt(DepositReceiptFrom(this), false); });
    accept();
}

void OpeningDialog::spSkinButton2Click()
{
    PrintDepositReceipt(DepositReceiptFrom(this), true);
}

OpenRoomEditDialog::OpenRoomEditDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormktxg"));
    setWindowTitle(QStringLiteral("信息修改"));
    Edit1 = Edit("Edit1", QStringLiteral("ftb"), QStringLiteral("sgdh"));
    Edit2 = Edit("Edit2");
    Edit2->setReadOnly(true);
    Edit3 = Edit("Edit3");
    Edit3->setReadOnly(true);
    Edit4 = Edit("Edit4");
    NumericKeyFilter::install(Edit4);
    ComboBox1 = Named(new QComboBox, "ComboBox1");
    ComboBox1->setEditable(true);
    Edit7 = Edit("Edit7");
    NumericKeyFilter::install(Edit7);
    Edit5 = Edit("Edit5");
    Edit6 = Edit("Edit6");
    dtrq = Named(new QDateEdit, "dtrq");
    dtsj = Named(new QTimeEdit, "dtsj");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("手工单号"), Edit1);
    form->addRow(QStringLiteral("自动流水号"), Edit2);
    form->addRow(QStringLiteral("餐名称"), Edit3);
    form->addRow(QStringLiteral("消费人数"), Edit4);
    form->addRow(QStringLiteral("服务员"), ComboBox1);
    form->addRow(QStringLiteral("押金或预收包厢费"), Edit7);
    BitBtn1 = Named(new QPushButton(QStringLiteral("确定")), "BitBtn1");
    BitBtn2 = Named(new QPushButton(QStringLiteral("返回")), "BitBtn2");
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    for (QWidget* hidden : std::initializer_list<QWidget*>{Edit5, Edit6, dtrq, dtsj}) {
        hidden->setParent(this);
        hidden->hide();
    }
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void OpenRoomEditDialog::loadRoom(const QString& fjh)
{
    Query q(QStringLiteral("select * from ftb where fjh= :fjh"));
    q.bind(QStringLiteral("fjh"), fjh);
    if (!q.exec().first())
        return;
    ComboBox1->clear();
    ComboBox1->addItems(StaffNames());
    Edit1->setText(q.str(QStringLiteral("sgdh")));
    Edit2->setText(q.str(QStringLiteral("zdlsh")));
    Edit3->setText(q.str(QStringLiteral("fjmc")));
    Edit4->setText(q.str(QStringLiteral("xhrs")));
    ComboBox1->setEditText(q.str(QStringLiteral("fwy")));
    Edit7->setText(q.money(QStringLiteral("yjjez")).toShortText());
    Edit5->setText(fjh);
    Edit6->setText(q.str(QStringLiteral("sc")));
    dtrq->setDate(q.date(QStringLiteral("rq")));
    dtsj->setTime(q.dateTime(QStringLiteral("djsj")).time());
}

void OpenRoomEditDialog::BitBtn1Click()
{
    OpenRoomChange c;
    c.fjh = Edit5->text();
    c.guests = Edit4->text();
    c.ticket = Edit1->text();
    c.salesman = ComboBox1->currentText();
    c.deposit = Edit7->text();
    try {
        UpdateOpenRoom(c);
    } catch (const FrontdeskRefusal& e) {
        InfoBox(e.text());
        return;
    }
    accept();
}
