// The small dialogs of consumption entry.
#include "frontdesk/line_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "frontdesk/line_operations.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

namespace {

QLineEdit* makeEdit(QWidget* parent, const char* name, bool readOnly = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* buttonRow(QPushButton* a, QPushButton* b)
{
    auto* h = new QHBoxLayout();
    h->addStretch();
    h->addWidget(a);
    h->addWidget(b);
    return h;
}

void fillReasons(QComboBox* box, const QString& kind)
{
    box->clear();
    Query q(QStringLiteral("select * from tdyyb where bz= :bz "));
    q.bind(QStringLiteral("bz"), kind).exec();
    while (q.next())
        box->addItem(q.str(QStringLiteral("nr")));
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

// Digits, Backspace and Escape only; anything else is dropped with a beep.
class DigitsOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const QString t = k->text();
            if (!t.isEmpty() && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter && k->key() != Qt::Key_Tab) {
                const QChar c = t.at(0);
                if (!c.isDigit() && c.unicode() != 8 && c.unicode() != 27) {
                    QApplication::beep();
                    return true;
                }
            }
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace

// ---- return ----

ReturnDialog::ReturnDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("退单管理"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout();
    Edit1 = makeEdit(this, "Edit1", true);
    Edit2 = makeEdit(this, "Edit2", true);
    Edit3 = makeEdit(this, "Edit3");
    NumericKeyFilter::install(Edit3);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->lineEdit()->setMaxLength(dataModule().ColumnSize(QStringLiteral("ftxhmxlsb"), QStringLiteral("bz")));
    f->addRow(QStringLiteral("退单项目名称"), Edit1);
    f->addRow(QStringLiteral("单价"), Edit2);
    f->addRow(QStringLiteral("数量"), Edit3);
    f->addRow(QStringLiteral("退单原因"), ComboBox1);
    v->addLayout(f);
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("返回"));
    v->addLayout(buttonRow(BitBtn1, BitBtn2));
    connect(BitBtn1, &QPushButton::clicked, this, &ReturnDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    fillReasons(ComboBox1, QStringLiteral("T"));
    Edit3->setFocus();
}

void ReturnDialog::setLine(const QString& room, qint64 iid, const QString& reallsh, const QString& name, const QString& priceText)
{
    m_room = room;
    m_iid = iid;
    m_reallsh = reallsh;
    Edit1->setText(name);
    Edit2->setText(priceText);
}

void ReturnDialog::BitBtn1Click()
{
    const QString refused = lineops::ReturnLine(m_room, m_iid, Edit3->text(), ComboBox1->currentText());
    if (!refused.isEmpty()) {
        InfoBox(refused);
        Edit3->setFocus();
        return;
    }
    InfoBox(QStringLiteral("退单成功！"));
    accept();
}

// ---- give-away ----

GiveAwayDialog::GiveAwayDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("赠送"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout();
    Edit1 = makeEdit(this, "Edit1", true);
    Edit2 = makeEdit(this, "Edit2", true);
    Edit3 = makeEdit(this, "Edit3", true);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->lineEdit()->setMaxLength(dataModule().ColumnSize(QStringLiteral("ftxhmxlsb"), QStringLiteral("bz")));
    f->addRow(QStringLiteral("赠送项目名称"), Edit1);
    f->addRow(QStringLiteral("单价"), Edit2);
    f->addRow(QStringLiteral("数量"), Edit3);
    f->addRow(QStringLiteral("赠送原因"), ComboBox1);
    v->addLayout(f);
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("返回"));
    v->addLayout(buttonRow(BitBtn1, BitBtn2));
    connect(BitBtn1, &QPushButton::clicked, this, &GiveAwayDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    fillReasons(ComboBox1, QStringLiteral("Z"));
    ComboBox1->setFocus();
}

void GiveAwayDialog::setLine(const QString& room, qint64 iid, const QString& name, const QString& priceText, const QString& quantityText)
{
    m_room = room;
    m_iid = iid;
    Edit1->setText(name);
    Edit2->setText(priceText);
    Edit3->setText(quantityText);
}

void GiveAwayDialog::BitBtn1Click()
{
    const QString refused = lineops::GiveAwayLine(m_room, m_iid, ComboBox1->currentText());
    if (!refused.isEmpty()) {
        InfoBox(refused);
        return;
    }
    InfoBox(QStringLiteral("赠送成功！"));
    accept();
}

// ---- package ----

PackageDialog::PackageDialog(const QString& room, QWidget* parent) : QDialog(parent), m_room(room)
{
    setWindowTitle(QStringLiteral("套餐"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout();
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    Edit1 = makeEdit(this, "Edit1");
    Edit1->setText(QStringLiteral("1"));
    Edit1->installEventFilter(new DigitsOnly(Edit1));
    f->addRow(QStringLiteral("请选择套餐名称"), ComboBox1);
    f->addRow(QStringLiteral("数量"), Edit1);
    v->addLayout(f);
    RadioButton1 = new QRadioButton(QStringLiteral("覆盖原餐台的消费记录"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("添加在原餐台消费后面"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    // Adding is the safe choice; replacing deletes the room's lines and asks first.
    RadioButton2->setChecked(true);
    v->addWidget(RadioButton1);
    v->addWidget(RadioButton2);
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("返回"));
    v->addLayout(buttonRow(BitBtn1, BitBtn2));
    connect(BitBtn1, &QPushButton::clicked, this, &PackageDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    Query q(QStringLiteral("select * from tcmlb order by iid"));
    q.exec();
    while (q.next())
        ComboBox1->addItem(q.str(QStringLiteral("tcmc")));
    ComboBox1->setCurrentIndex(-1);
    PackageCommission = 0;
}

void PackageDialog::BitBtn1Click()
{
    if (ComboBox1->currentIndex() < 0) {
        InfoBox(QStringLiteral("请先选择套餐！"));
        return;
    }
    const bool replace = RadioButton1->isChecked();
    if (replace && !AskYesNo(QStringLiteral("覆盖原餐台的消费记录将删除此餐台现有的全部消费记录，您确定吗？")))
        return;
    const QString refused = lineops::AddPackage(m_room, ComboBox1->currentText(), Edit1->text(), replace);
    if (!refused.isEmpty()) {
        InfoBox(refused);
        return;
    }
    accept();
}

// ---- item search ----

ItemSearchDialog::ItemSearchDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("信息查询"));
    resize(560, 420);
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout();
    h->addWidget(new QLabel(QStringLiteral("输入拼音检索码或名称"), this));
    Edit1 = makeEdit(this, "Edit1");
    h->addWidget(Edit1);
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("查询"));
    h->addWidget(BitBtn3);
    v->addLayout(h);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setToolTip(QStringLiteral("双击可以新增消费"));
    m_model = new DisplayModel(this);
    DBGrid1->setModel(m_model);
    v->addWidget(DBGrid1);
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("返回"));
    v->addLayout(buttonRow(BitBtn1, BitBtn2));
    connect(BitBtn3, &QPushButton::clicked, this, [this] { search(Edit1->text()); });
    connect(Edit1, &QLineEdit::returnPressed, BitBtn3, &QPushButton::click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableView::doubleClicked, BitBtn1, &QPushButton::click);
    connect(DBGrid1, &QTableView::activated, BitBtn1, &QPushButton::click);
}

void ItemSearchDialog::search(const QString& text)
{
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    m_model->setStatement(QStringLiteral("select pyjsm, xmmc, yhhdj, dw from   sfxmb where pyjsm like :pyjsm or xmmc like :xmmc  order by xmmc "),
                          {{QStringLiteral("pyjsm"), pattern}, {QStringLiteral("xmmc"), pattern}});
    m_model->setHeaders({QStringLiteral("检索码"), QStringLiteral("项目名称"), QStringLiteral("销售单价"), QStringLiteral("单位")});
    if (m_model->rowCount() > 0)
        DBGrid1->selectRow(0);
}

QString ItemSearchDialog::chosenItem() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return {};
    return m_model->rawValue(i.row(), QStringLiteral("xmmc")).toString();
}

// ---- staged line edit ----

StagedLineEditDialog::StagedLineEditDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("修改信息"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout();
    Edit1 = makeEdit(this, "Edit1", true);
    Edit2 = makeEdit(this, "Edit2");
    Edit3 = makeEdit(this, "Edit3");
    NumericKeyFilter::install(Edit2);
    NumericKeyFilter::install(Edit3);
    f->addRow(QStringLiteral("拼音检索码/名称"), Edit1);
    f->addRow(QStringLiteral("消费数量"), Edit2);
    f->addRow(QStringLiteral("单价"), Edit3);
    v->addLayout(f);
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("取消"));
    v->addLayout(buttonRow(BitBtn1, BitBtn2));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}
