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
#include "platform/widgets/form_builders.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

namespace {

// The dialogs' buttons do not take Enter from the edits.
QPushButton* dialogButton(QWidget* parent, const char* name, const QString& caption)
{
    QPushButton* b = MakeButton(parent, name, caption);
    // A button inside a QDialog is auto-default from the start, so without this Enter in a line
    // edit would click one of them.
    b->setAutoDefault(false);
    return b;
}

// The row has no parent until the caller adds it to a layout, which then owns it. The leading
// stretch keeps both buttons at the right edge.
QHBoxLayout* buttonRow(QPushButton* a, QPushButton* b)
{
    auto* h = new QHBoxLayout();
    h->addStretch();
    h->addWidget(a);
    h->addWidget(b);
    return h;
}

// Loads the remembered reasons of one kind and leaves none chosen. A combo makes its first item
// current as it is filled, and that text would be stored as the reason if the operator typed
// nothing.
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
    // Returning true swallows the key press before the edit sees it. Keys without text, such as
    // the arrows, pass, and so do Return, Enter and Tab, whose text is a control character that
    // the digit test would refuse. A typed 5 goes through, a typed point or minus sign beeps and
    // is dropped. This only guides typing: lineops::AddPackage parses and range-checks the count
    // itself.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const QString t = k->text();
            if (!t.isEmpty() && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter && k->key() != Qt::Key_Tab) {
                const QChar c = t.at(0);
                // 8 and 27 are the control characters of Backspace and Escape. Escape has to pass
                // so that it can still close the dialog.
                if (!IsAsciiDigit(c) && c.unicode() != 8 && c.unicode() != 27) {
                    QApplication::beep();
                    return true;
                }
            }
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace

// ---- return and give-away ----

LineReasonDialog::LineReasonDialog(const QString& title, const QString& itemCaption, const QString& reasonCaption,
    const QString& reasonKind, bool quantityEditable, QWidget* parent)
    : QDialog(parent)
{
    // Builds the form for both subclasses but connects only the back button; each subclass
    // connects the OK button to its own confirm.
    setWindowTitle(title);
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout();
    m_itemEdit = MakeEdit(this, "Edit1", true);
    m_priceEdit = MakeEdit(this, "Edit2", true);
    // The flag is turned round because the last argument of MakeEdit asks for a read-only box: a
    // give-away passes false here and shows its quantity fixed.
    m_quantityEdit = MakeEdit(this, "Edit3", !quantityEditable);
    if (quantityEditable)
        NumericKeyFilter::install(m_quantityEdit);
    m_reasonCombo = new QComboBox(this);
    m_reasonCombo->setObjectName(QStringLiteral("ComboBox1"));
    // Must come before the next line, since a combo has no line edit until it is editable. The
    // length limit is that of the bz column in which the reason is stored.
    m_reasonCombo->setEditable(true);
    m_reasonCombo->lineEdit()->setMaxLength(dataModule().ColumnSize(QStringLiteral("ftxhmxlsb"), QStringLiteral("bz")));
    f->addRow(itemCaption, m_itemEdit);
    f->addRow(QStringLiteral("单价"), m_priceEdit);
    f->addRow(QStringLiteral("数量"), m_quantityEdit);
    f->addRow(reasonCaption, m_reasonCombo);
    v->addLayout(f);
    m_okButton = dialogButton(this, "BitBtn1", QStringLiteral("确定"));
    m_backButton = dialogButton(this, "BitBtn2", QStringLiteral("返回"));
    v->addLayout(buttonRow(m_okButton, m_backButton));
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);
    fillReasons(m_reasonCombo, reasonKind);
}

// Keeps the room and iid that identify the line for confirm. The name and price are only for
// display, because the operation reads the line again by its iid.
void LineReasonDialog::setLineFields(
    const QString& room, qint64 iid, const QString& name, const QString& priceText, const QString& quantityText)
{
    m_room = room;
    m_iid = iid;
    m_itemEdit->setText(name);
    m_priceEdit->setText(priceText);
    m_quantityEdit->setText(quantityText);
}

// The quantity is open to typing because part of a line may be returned.
ReturnDialog::ReturnDialog(QWidget* parent)
    : LineReasonDialog(QStringLiteral("退单管理"), QStringLiteral("退单项目名称"), QStringLiteral("退单原因"),
        QStringLiteral("T"), true, parent)
{
    setObjectName(QStringLiteral("TFormtdgl"));
    connect(m_okButton, &QPushButton::clicked, this, &ReturnDialog::confirm);
    m_quantityEdit->setFocus();
}

// Call this before the dialog is shown, since confirm works on the room and iid set here.
void ReturnDialog::setLine(const QString& room, qint64 iid, const QString& billNumber, const QString& name,
    const QString& priceText, const QString& quantityText)
{
    setLineFields(room, iid, name, priceText, quantityText);
    m_quantityEdit->selectAll(); // a typed quantity replaces it
    m_billNumber = billNumber;
}

// Passes the texts as typed to lineops::ReturnLine, which does the checking and answers with an
// empty text on success. After a refusal the dialog stays open with its input kept and the
// quantity focused, so the operator can correct it. accept therefore means that the return has
// been written.
void ReturnDialog::confirm()
{
    const QString refused = lineops::ReturnLine(m_room, m_iid, m_quantityEdit->text(), m_reasonCombo->currentText());
    if (!refused.isEmpty()) {
        InfoBox(refused);
        m_quantityEdit->setFocus();
        return;
    }
    InfoBox(QStringLiteral("退单成功！"));
    accept();
}

// The quantity is fixed because a line is given away whole. That leaves the reason as the only
// input, so it gets the focus.
GiveAwayDialog::GiveAwayDialog(QWidget* parent)
    : LineReasonDialog(QStringLiteral("赠送"), QStringLiteral("赠送项目名称"), QStringLiteral("赠送原因"),
        QStringLiteral("Z"), false, parent)
{
    setObjectName(QStringLiteral("TFormzsgl"));
    connect(m_okButton, &QPushButton::clicked, this, &GiveAwayDialog::confirm);
    m_reasonCombo->setFocus();
}

void GiveAwayDialog::setLine(
    const QString& room, qint64 iid, const QString& name, const QString& priceText, const QString& quantityText)
{
    setLineFields(room, iid, name, priceText, quantityText);
}

// Sends no quantity, as the stored line's own quantity is used. A refusal leaves the dialog open
// with the typed reason kept.
void GiveAwayDialog::confirm()
{
    const QString refused = lineops::GiveAwayLine(m_room, m_iid, m_reasonCombo->currentText());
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
    setObjectName(QStringLiteral("TFormtc"));
    setWindowTitle(QStringLiteral("套餐"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout();
    m_packageCombo = new QComboBox(this);
    m_packageCombo->setObjectName(QStringLiteral("ComboBox1"));
    m_countEdit = MakeEdit(this, "Edit1");
    m_countEdit->setText(QStringLiteral("1"));
    // The filter has the edit as its parent, so it lives exactly as long as the box it watches.
    m_countEdit->installEventFilter(new DigitsOnly(m_countEdit));
    f->addRow(QStringLiteral("请选择套餐名称"), m_packageCombo);
    f->addRow(QStringLiteral("数量"), m_countEdit);
    v->addLayout(f);
    // Both radio buttons have the dialog as parent, which makes them exclude each other without a
    // button group.
    m_replaceRadio = new QRadioButton(QStringLiteral("覆盖原餐台的消费记录"), this);
    m_replaceRadio->setObjectName(QStringLiteral("RadioButton1"));
    m_appendRadio = new QRadioButton(QStringLiteral("添加在原餐台消费后面"), this);
    m_appendRadio->setObjectName(QStringLiteral("RadioButton2"));
    // Adding is the safe choice; replacing deletes the room's lines and asks first.
    m_appendRadio->setChecked(true);
    v->addWidget(m_replaceRadio);
    v->addWidget(m_appendRadio);
    m_okButton = dialogButton(this, "BitBtn1", QStringLiteral("确定"));
    m_backButton = dialogButton(this, "BitBtn2", QStringLiteral("返回"));
    v->addLayout(buttonRow(m_okButton, m_backButton));
    connect(m_okButton, &QPushButton::clicked, this, &PackageDialog::confirm);
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);
    Query q(QStringLiteral("select * from tcmlb order by iid"));
    q.exec();
    while (q.next())
        m_packageCombo->addItem(q.str(QStringLiteral("tcmc")));
    // Undoes the choice of the first item that the combo makes while it is filled, so that confirm
    // can tell an untouched list by its index of -1.
    m_packageCombo->setCurrentIndex(-1);
}

// The question about deleting lines comes only after a package is chosen, and answering no keeps
// the dialog open with its choices. Nothing is deleted here: AddPackage does that inside its
// transaction, so a refusal from it leaves the old lines in place.
void PackageDialog::confirm()
{
    if (m_packageCombo->currentIndex() < 0) {
        InfoBox(QStringLiteral("请先选择套餐！"));
        return;
    }
    const bool replace = m_replaceRadio->isChecked();
    if (replace && !AskYesNo(QStringLiteral("覆盖原餐台的消费记录将删除此餐台现有的全部消费记录，您确定吗？")))
        return;
    const QString refused = lineops::AddPackage(m_room, m_packageCombo->currentText(), m_countEdit->text(), replace);
    if (!refused.isEmpty()) {
        InfoBox(refused);
        return;
    }
    accept();
}

// ---- item search ----

ItemSearchDialog::ItemSearchDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormdcxm"));
    setWindowTitle(QStringLiteral("信息查询"));
    resize(560, 420);
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout();
    h->addWidget(new QLabel(QStringLiteral("输入拼音检索码或名称"), this));
    m_searchEdit = MakeEdit(this, "Edit1");
    h->addWidget(m_searchEdit);
    m_searchButton = dialogButton(this, "BitBtn3", QStringLiteral("查询"));
    h->addWidget(m_searchButton);
    v->addLayout(h);
    m_model = new DisplayModel(this);
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", m_model);
    m_grid->setToolTip(QStringLiteral("双击可以新增消费"));
    v->addWidget(m_grid);
    m_okButton = dialogButton(this, "BitBtn1", QStringLiteral("确定"));
    m_backButton = dialogButton(this, "BitBtn2", QStringLiteral("返回"));
    v->addLayout(buttonRow(m_okButton, m_backButton));
    connect(m_searchButton, &QPushButton::clicked, this, [this] { search(m_searchEdit->text()); });
    // Enter in the search box goes through the button, so both ways of searching share one
    // handler.
    connect(m_searchEdit, &QLineEdit::returnPressed, m_searchButton, &QPushButton::click);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);
    // The mouse and the keyboard both choose an item by way of the OK button, so the dialog is
    // accepted in the same manner as by a click on it.
    connect(m_grid, &QTableView::doubleClicked, m_okButton, &QPushButton::click);
    connect(m_grid, &QTableView::activated, m_okButton, &QPushButton::click);
}

// Serves the search button as well as an opener that already has a text. The text may stand
// anywhere in the quick code or the name: "ab" is searched as "%ab%". An empty text becomes "%%",
// which matches every value that is not null and so lists the items without narrowing them.
// Setting the box does not start a second search, since only Enter and the button are connected.
void ItemSearchDialog::search(const QString& text)
{
    if (m_searchEdit->text() != text)
        m_searchEdit->setText(text);
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    m_model->setStatement(QStringLiteral("select pyjsm, xmmc, yhhdj, dw from   sfxmb where pyjsm like :pyjsm or xmmc "
                                         "like :xmmc  order by xmmc collate gbk "),
        {{QStringLiteral("pyjsm"), pattern}, {QStringLiteral("xmmc"), pattern}}, {QStringLiteral("xmmc collate gbk"), QStringLiteral("iid")});
    m_model->setHeaders(
        {QStringLiteral("检索码"), QStringLiteral("项目名称"), QStringLiteral("销售单价"), QStringLiteral("单位")});
    // selectRow also moves the current index, so chosenItem has an answer when OK is pressed
    // straight after a search.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

// Reads the name from the current row, whichever of its cells was clicked. It can still be called
// after the dialog is closed, as long as the object lives.
QString ItemSearchDialog::chosenItem() const
{
    const QModelIndex i = m_grid->currentIndex();
    if (!i.isValid())
        return {};
    return m_model->rawValue(i.row(), QStringLiteral("xmmc")).toString();
}

// ---- staged line edit ----

StagedLineEditDialog::StagedLineEditDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormxgxh"));
    setWindowTitle(QStringLiteral("修改信息"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout();
    m_itemEdit = MakeEdit(this, "Edit1", true);
    m_quantityEdit = MakeEdit(this, "Edit2");
    m_priceEdit = MakeEdit(this, "Edit3");
    NumericKeyFilter::install(m_quantityEdit);
    NumericKeyFilter::install(m_priceEdit);
    f->addRow(QStringLiteral("拼音检索码/名称"), m_itemEdit);
    f->addRow(QStringLiteral("消费数量"), m_quantityEdit);
    f->addRow(QStringLiteral("单价"), m_priceEdit);
    v->addLayout(f);
    m_okButton = dialogButton(this, "BitBtn1", QStringLiteral("确定"));
    m_cancelButton = dialogButton(this, "BitBtn2", QStringLiteral("取消"));
    v->addLayout(buttonRow(m_okButton, m_cancelButton));
    // OK accepts without checking anything, so the opener receives texts that have not been parsed
    // yet and may be empty.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void StagedLineEditDialog::setup(const QString& item, const QString& quantity, const QString& price, bool priceEditable)
{
    m_itemEdit->setText(item);
    m_quantityEdit->setText(quantity);
    m_priceEdit->setText(price);
    // Set in both directions, so a dialog used for a second line does not keep the permission
    // given for the first.
    m_priceEdit->setReadOnly(!priceEditable);
}

QString StagedLineEditDialog::quantity() const
{
    return m_quantityEdit->text();
}

QString StagedLineEditDialog::price() const
{
    return m_priceEdit->text();
}
