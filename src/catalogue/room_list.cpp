// The room list "包厢信息" with its add and edit dialogs.
#include "catalogue/room_list.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "catalogue/catalogue_input.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/grid_export.h"

QPointer<RoomListWindow> Formftszr;

namespace {
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

const char* kRoomListSql = "select fjh,fjmc,fjzt,ftlx,edrs,zdje,qxssl,xsfy,yjje,iid from ftb order by iid ";
} // namespace

// ---- room list ----

RoomListWindow::RoomListWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormftszr"));
    setWindowTitle(QStringLiteral("包厢信息"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    auto* add = button(this, "spSkinButton2", QStringLiteral("新增包厢"));
    auto* edit = button(this, "spSkinButton6", QStringLiteral("修改包厢"));
    auto* exp = button(this, "spSkinButton3", QStringLiteral("导出Excel"));
    auto* back = button(this, "spSkinButton4", QStringLiteral("返回"));
    for (auto* b : {add, edit, exp, back})
        bar->addWidget(b);
    bar->addStretch();
    layout->addLayout(bar);
    m_list = new CatalogueListModel(this);
    m_grid = new CatalogueListView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_list);
    layout->addWidget(m_grid);
    connect(add, &QPushButton::clicked, this, &RoomListWindow::spSkinButton2Click);
    connect(edit, &QPushButton::clicked, this, &RoomListWindow::spSkinButton6Click);
    connect(exp, &QPushButton::clicked, this, &RoomListWindow::spSkinButton3Click);
    connect(back, &QPushButton::clicked, this, [this] { if (parentWidget()) parentWidget()->close(); else close(); });
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& i) {
        CurIid = m_list->rawValue(i.row(), QStringLiteral("iid")).toLongLong();
    });
    FormShow();
}

void RoomListWindow::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // Rooms may have changed: the room board shows them again.
    PressTaskButton("TFormftgl", QStringLiteral("BitBtn1"));
}

void RoomListWindow::FormShow()
{
    move(ChildFormLeft, ChildFormTop);
    m_list->setStatement(QString::fromUtf8(kRoomListSql));
    m_list->setHeaders({QStringLiteral("包厢号"), QStringLiteral("名称"), QStringLiteral("状态"), QStringLiteral("包厢类型"),
                        QStringLiteral("额定人数"), QStringLiteral("小于指定小时包厢金额"), QStringLiteral("指定小时数"),
                        QStringLiteral("超过指定小时后每小时包厢费用"), QStringLiteral("押金或预收包厢费")});
    m_grid->setColumnHidden(9, true);
}

void RoomListWindow::reload()
{
    m_list->refresh();
    m_grid->locate(QStringLiteral("iid"), CurIid);
}

void RoomListWindow::spSkinButton2Click()
{
    RoomAddDialog dialog(this);
    RunModal(&dialog);
}

void RoomListWindow::spSkinButton6Click()
{
    const int row = m_grid->currentRowIndex();
    if (m_list->rowCount() == 0 || row < 0)
        return;
    RoomEditDialog dialog(this);
    dialog.loadRoom(m_list->rawValue(row, QStringLiteral("iid")).toLongLong());
    RunModal(&dialog);
    reload();
}

void RoomListWindow::spSkinButton3Click()
{
    if (m_list->rowCount() == 0)
        return;
    ExportDBGridToXls(m_grid);
}

// ---- the dialogs' fields ----

RoomDialogBase::RoomDialogBase(const QString& title, const QString& stateLabel, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    m_layout = new QVBoxLayout(this);
    m_form = new QFormLayout();
    m_layout->addLayout(m_form);
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    auto box = [this](const char* name) {
        auto* b = new QComboBox(this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Edit1 = edit("Edit1");
    LimitToColumn(Edit1, QStringLiteral("ftb"), QStringLiteral("fjh"));
    Edit2 = edit("Edit2");
    ComboBox1 = box("ComboBox1");
    ComboBox1->addItems({QStringLiteral("空闲"), QStringLiteral("占用"), QStringLiteral("预订")});
    ComboBox2 = box("ComboBox2");
    Edit3 = edit("Edit3");
    ComboBox3 = box("ComboBox3");
    ComboBox3->addItems({QStringLiteral("是"), QStringLiteral("否")});
    Edit4 = edit("Edit4");
    Edit5 = edit("Edit5");
    Edit6 = edit("Edit6");
    egdje = edit("egdje");
    ezdxs = edit("ezdxs");
    m_form->addRow(QStringLiteral("包厢编号"), Edit1);
    m_form->addRow(QStringLiteral("包厢名称"), Edit2);
    m_form->addRow(stateLabel, ComboBox1);
    m_form->addRow(QStringLiteral("包厢类型"), ComboBox2);
    m_form->addRow(QString(), new QLabel(QStringLiteral("提示：如果没有您需要的包厢类型，请到基础数据里的其它参数设置，进行设置"), this));
    m_form->addRow(QStringLiteral("额定人数"), Edit3);
    m_form->addRow(QStringLiteral("包厢是否计时收费"), ComboBox3);
    m_form->addRow(QStringLiteral("每分钟包厢费用"), Edit4);
    m_form->addRow(QStringLiteral("押金或预收包厢费"), Edit5);
    auto* hoursRow = new QHBoxLayout();
    hoursRow->addWidget(Edit6);
    hoursRow->addWidget(new QLabel(QStringLiteral("(超过过15分钟按小时计算)"), this));
    m_form->addRow(QStringLiteral("超过指定小时后每小时包厢费用"), hoursRow);
    m_form->addRow(QStringLiteral("小于指定小时包厢金额"), egdje);
    auto* fixedRow = new QHBoxLayout();
    fixedRow->addWidget(ezdxs);
    fixedRow->addWidget(new QLabel(QStringLiteral("(填小时数)"), this));
    m_form->addRow(QStringLiteral("指定小时数"), fixedRow);
    m_form->setRowVisible(ComboBox3, false);
    m_form->setRowVisible(Edit4, false);
    FillFromTable(ComboBox2, QStringLiteral("ftlxb"), QStringLiteral("ftlx"));
}

bool RoomDialogBase::readFields(RoomValues& v, const QString& noun)
{
    const struct {
        QWidget* field;
        bool empty;
        const char* what;
    } required[] = {
        // A number or name of blanks only would store a room nobody can address.
        {Edit1, Edit1->text().trimmed().isEmpty(), "编号不能为空！"},
        {Edit2, Edit2->text().trimmed().isEmpty(), "名称不能为空！"},
        {ComboBox1, ComboBox1->currentText().isEmpty(), "状态不能为空！"},
        {ComboBox2, ComboBox2->currentText().isEmpty(), "类型不能为空！"},
    };
    for (const auto& r : required) {
        if (r.empty) {
            InfoBox(noun + QString::fromUtf8(r.what));
            r.field->setFocus();
            return false;
        }
    }
    if (Edit3->text().isEmpty())
        Edit3->setText(QStringLiteral("4"));
    for (QLineEdit* e : {Edit4, Edit5, Edit6, egdje, ezdxs})
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    v.fjh = Edit1->text().trimmed();
    v.fjmc = v.fjh + QLatin1Char(' ') + Edit2->text().trimmed();
    v.fjzt = ComboBox1->currentText();
    v.ftlx = ComboBox2->currentText();
    const struct {
        QLineEdit* edit;
        const char* label;
        Money* target;
    } amounts[] = {
        {Edit4, "每分钟包厢费用", &v.bxfy},
        {Edit5, "押金或预收包厢费", &v.yjje},
        {Edit6, "超过指定小时后每小时包厢费用", &v.xsfy},
        {egdje, "小于指定小时包厢金额", &v.zdje},
    };
    if (!ReadIntegerField(Edit3->text(), QStringLiteral("额定人数"), &v.edrs)) {
        Edit3->setFocus();
        return false;
    }
    for (const auto& a : amounts) {
        if (!ReadMoneyField(a.edit->text(), QString::fromUtf8(a.label), a.target)) {
            a.edit->setFocus();
            return false;
        }
    }
    if (!ReadNumberField(ezdxs->text(), QStringLiteral("指定小时数"), &v.qxssl)) {
        ezdxs->setFocus();
        return false;
    }
    if (!FitsColumn(QStringLiteral("ftb"), QStringLiteral("fjmc"), v.fjmc, QStringLiteral("包厢名称")))
        return false;
    return true;
}

void RoomDialogBase::fillFrom(const QVariantMap& room)
{
    Edit1->setText(room.value(QStringLiteral("fjh")).toString());
    Edit2->setText(RoomNamePart(room.value(QStringLiteral("fjmc")).toString()));
    SelectText(ComboBox1, room.value(QStringLiteral("fjzt")).toString());
    SelectText(ComboBox2, room.value(QStringLiteral("ftlx")).toString());
    SelectText(ComboBox3, room.value(QStringLiteral("sfjf")).toInt() != 0 ? QStringLiteral("是") : QStringLiteral("否"));
    Edit3->setText(room.value(QStringLiteral("edrs")).toString());
    Edit4->setText(Money::fromVariant(room.value(QStringLiteral("bxfy"))).toShortText());
    Edit5->setText(Money::fromVariant(room.value(QStringLiteral("yjje"))).toShortText());
    Edit6->setText(Money::fromVariant(room.value(QStringLiteral("xsfy"))).toShortText());
    egdje->setText(Money::fromVariant(room.value(QStringLiteral("zdje"))).toShortText());
    ezdxs->setText(FormatNumber(room.value(QStringLiteral("qxssl")).toDouble()));
}

namespace {
QVariantMap roomRow(const QString& sql, const QVariantMap& params = {})
{
    Query q(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindVariant(it.key(), it.value());
    q.exec();
    QVariantMap row;
    bool any = false;
    while (q.next()) {  // the last row counts
        any = true;
        const QSqlRecord rec = q.raw().record();
        for (int i = 0; i < rec.count(); ++i)
            row.insert(rec.fieldName(i).toLower(), rec.value(i));
    }
    return any ? row : QVariantMap();
}

void bindRoom(Query& q, const RoomValues& v)
{
    q.bind(QStringLiteral("fjh"), v.fjh);
    q.bind(QStringLiteral("fjmc"), v.fjmc);
    q.bind(QStringLiteral("fjzt"), v.fjzt);
    q.bind(QStringLiteral("ftlx"), v.ftlx);
    q.bind(QStringLiteral("edrs"), v.edrs);
    q.bind(QStringLiteral("sfjf"), true);
    q.bind(QStringLiteral("xybxs"), 30);
    q.bind(QStringLiteral("dybxs"), 60);
    q.bind(QStringLiteral("bxfy"), v.bxfy);
    q.bind(QStringLiteral("xh"), 1);
    q.bind(QStringLiteral("yjje"), v.yjje);
    q.bind(QStringLiteral("xsfy"), v.xsfy);
    q.bind(QStringLiteral("zdje"), v.zdje);
    q.bind(QStringLiteral("qxssl"), v.qxssl);
}
} // namespace

// ---- add dialog ----

RoomAddDialog::RoomAddDialog(QWidget* parent) : RoomDialogBase(QStringLiteral("新增"), QStringLiteral("    状态"), parent)
{
    setObjectName(QStringLiteral("TFormxzft"));
    m_layout->addWidget(new QLabel(QStringLiteral("为了方便录入包厢，可以点击“复制上一条记录”按钮，点击后，只要修改"), this));
    m_layout->addWidget(new QLabel(QStringLiteral("餐台编号和名称包厢就可以了！"), this));
    auto* bar = new QHBoxLayout();
    auto* copy = button(this, "spSkinButton1", QStringLiteral("复制上一条记录"));
    auto* save = button(this, "spSkinButton2", QStringLiteral("保存"));
    auto* back = button(this, "spSkinButton3", QStringLiteral("返回"));
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn1->hide();
    bar->addWidget(copy);
    bar->addWidget(save);
    bar->addWidget(back);
    m_layout->addLayout(bar);
    connect(copy, &QPushButton::clicked, this, &RoomAddDialog::spSkinButton1Click);
    connect(save, &QPushButton::clicked, this, &RoomAddDialog::spSkinButton2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &RoomAddDialog::BitBtn1Click);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    EnterMovesTo(Edit1, Edit2);
    EnterMovesTo(Edit2, ComboBox1);
    EnterMovesTo(ComboBox1, ComboBox2);
    EnterMovesTo(ComboBox2, Edit3);
    EnterMovesTo(Edit3, Edit5);
    AcceptDigitsOnly(Edit3, false);
    for (QLineEdit* e : {Edit5, Edit6, egdje})
        AcceptDigitsOnly(e, true);
    FormShow();
}

void RoomAddDialog::FormShow()
{
    ComboBox2->setCurrentIndex(-1);
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
        e->clear();
    SelectText(ComboBox1, QStringLiteral("空闲"));
    SelectText(ComboBox3, QStringLiteral("否"));
    ezdxs->setText(QStringLiteral("2"));
    Edit1->setFocus();
}

void RoomAddDialog::spSkinButton2Click()
{
    BitBtn1->click();
}

void RoomAddDialog::BitBtn1Click()
{
    RoomValues v;
    if (!readFields(v, QStringLiteral("台")))
        return;
    if (Scalar(QStringLiteral("select count(*) as expr1001 from ftb where fjh= :fjh"), {{QStringLiteral("fjh"), v.fjh}}).toInt() > 0) {
        InfoBox(QStringLiteral("台号相同不能保存！"));
        return;
    }
    Query q(QStringLiteral("insert into ftb(fjh,fjmc,fjzt,ftlx,edrs,sfjf,xybxs,dybxs,bxfy,xh,yjje,xsfy,zdje,qxssl) "
                           "values(:fjh,:fjmc,:fjzt,:ftlx,:edrs,:sfjf,:xybxs,:dybxs,:bxfy,:xh,:yjje,:xsfy,:zdje,:qxssl)"));
    bindRoom(q, v);
    q.exec();
    CurIid = q.lastInsertId();
    if (Formftszr)
        Formftszr->reload();
    resetForNext();
}

void RoomAddDialog::resetForNext()
{
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        e->clear();
    SelectText(ComboBox1, QStringLiteral("空闲"));
    ComboBox2->setCurrentIndex(-1);
    SelectText(ComboBox3, QStringLiteral("否"));
    egdje->setText(QStringLiteral("0"));
    ezdxs->setText(QStringLiteral("2"));
    Edit1->setFocus();
}

void RoomAddDialog::spSkinButton1Click()
{
    const QVariantMap last = roomRow(QStringLiteral("select * from ftb order by iid   "));
    if (last.isEmpty()) {
        egdje->setText(QStringLiteral("0"));
        ezdxs->setText(QStringLiteral("0"));
    } else {
        fillFrom(last);
    }
    Edit1->setFocus();
}

// ---- edit dialog ----

RoomEditDialog::RoomEditDialog(QWidget* parent) : RoomDialogBase(QStringLiteral("修改包厢"), QStringLiteral("包厢状态"), parent)
{
    setObjectName(QStringLiteral("TFormxgft"));
    Edit1->setReadOnly(true);
    auto* bar = new QHBoxLayout();
    auto* save = button(this, "spSkinButton2", QStringLiteral("保存"));
    auto* back = button(this, "spSkinButton3", QStringLiteral("返回"));
    bar->addWidget(save);
    bar->addWidget(back);
    m_layout->addLayout(bar);
    connect(save, &QPushButton::clicked, this, &RoomEditDialog::spSkinButton2Click);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
}

void RoomEditDialog::loadRoom(qint64 iid)
{
    fillFrom(roomRow(QStringLiteral("select * from ftb where iid= :iid"), {{QStringLiteral("iid"), iid}}));
}

void RoomEditDialog::spSkinButton2Click()
{
    RoomValues v;
    if (!readFields(v, QStringLiteral("餐台")))
        return;
    Query q(QStringLiteral("update ftb set fjmc= :fjmc,fjzt= :fjzt,ftlx= :ftlx,edrs= :edrs,sfjf= :sfjf,xybxs= :xybxs,"
                           "dybxs= :dybxs,bxfy= :bxfy,xh= :xh,yjje= :yjje,xsfy= :xsfy,zdje= :zdje,qxssl= :qxssl where fjh= :fjh "));
    bindRoom(q, v);
    q.exec();
    if (Formftszr)
        Formftszr->reload();
    InfoBox(QStringLiteral("修改成功！"));
    accept();
}
