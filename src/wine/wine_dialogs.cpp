// The small dialogs of the wine windows: text-field dialogs, the customer and card-number pickers,
// the deposit query conditions and the deposit state.
#include "wine/wine_dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "wine/wine_grid.h"
#include "wine/wine_records.h"

namespace {

// Enter or a double click in a picker's list takes the row, as 确定 does.
class EnterAccepts : public QObject {
public:
    // The grid becomes the parent and deletes this object with itself, so callers can create it
    // with new and keep no pointer. The button has to live as long as the grid; in the pickers
    // both belong to the same dialog.
    EnterAccepts(QTableView* grid, QPushButton* ok) : QObject(grid), m_ok(ok)
    {
        grid->installEventFilter(this);
        connect(grid, &QTableView::doubleClicked, ok, &QPushButton::click);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Qt reports the main key as Return and the one on the number pad as Enter, so both
            // are tested.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_ok->click();
                // The key is used up here and does not also reach the table.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton* m_ok;
};

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    // The stretch comes first and pushes the buttons to the right edge.
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

} // namespace

DateField* MakeWineDateField(QWidget* parent, const char* editName, const char* buttonName)
{
    auto* f = new DateField(parent, QStringLiteral(">>>"));
    // The field and the edit inside it get the same object name, so a lookup by name needs the
    // type as well to tell them apart.
    f->setObjectName(QString::fromLatin1(editName));
    f->edit()->setObjectName(QString::fromLatin1(editName));
    f->button()->setObjectName(QString::fromLatin1(buttonName));
    return f;
}

void ShowRefusal(const WineRefused& refusal, const QList<QPair<QString, QWidget*>>& boxes)
{
    // The message comes before the focus change, so the operator ends up in the box that was
    // refused. A refusal without a field key moves no focus, and if two boxes share the key the
    // later one gets it.
    InfoBox(refusal.text());
    for (const auto& b : boxes)
        if (!refusal.field().isEmpty() && b.first == refusal.field())
            b.second->setFocus();
}

// ---- text-field dialogs ----

WineFieldsDialog::WineFieldsDialog(const char* objectName, const QString& caption, const QList<Field>& fields,
    const char* acceptName, const QString& acceptCaption, const char* backName, QWidget* parent)
    : QDialog(parent), m_fields(fields)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    auto* form = new QFormLayout;
    for (const Field& f : fields) {
        QLineEdit* e = MakeEdit(this, f.objectName);
        // A size of zero or less sets no limit and leaves the line edit's own default; a size of
        // 20 stops typing after 20 characters.
        if (const int size = dataModule().ColumnSize(f.table, f.column); size > 0)
            e->setMaxLength(size);
        form->addRow(f.label, e);
        // Boxes are added in the order of the fields, so one index serves both lists. text(),
        // setText() and attempt() depend on that.
        m_boxes.append(e);
    }
    m_acceptButton = MakeButton(this, acceptName, acceptCaption);
    m_backButton = MakeButton(this, backName, QStringLiteral("返回"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttonRow({m_acceptButton, m_backButton}));
    connect(m_acceptButton, &QPushButton::clicked, this, [this] {
        // The handler is looked up at each click, so it can be set after construction. Once one is
        // set, the click only runs it, and nothing here closes the dialog.
        if (!m_handler)
            accept();
        else
            Guarded([this] { m_handler(); });
    });
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);
    // Enter walks the boxes and, in the last one, presses the accept button.
    m_acceptButton->setAutoDefault(false);
    m_backButton->setAutoDefault(false);
    for (int i = 0; i < m_boxes.size(); ++i) {
        QLineEdit* box = m_boxes.at(i);
        // With three boxes, Enter goes from 0 to 1, from 1 to 2, and in box 2 presses the accept
        // button. A single box presses it at once.
        if (i + 1 < m_boxes.size())
            connect(box, &QLineEdit::returnPressed, m_boxes.at(i + 1), qOverload<>(&QWidget::setFocus));
        else
            connect(box, &QLineEdit::returnPressed, m_acceptButton, &QPushButton::click);
    }
}

QString WineFieldsDialog::text(int i) const
{
    // The index counts from 0 in the order of the fields given to the constructor and must be in
    // range.
    return m_boxes.at(i)->text();
}

void WineFieldsDialog::setText(int i, const QString& text)
{
    m_boxes.at(i)->setText(text);
}

void WineFieldsDialog::clearBoxes()
{
    for (QLineEdit* e : m_boxes)
        e->clear();
    // first() needs a non-empty list, so a dialog built without fields is skipped.
    if (!m_boxes.isEmpty())
        m_boxes.first()->setFocus();
}

bool WineFieldsDialog::attempt(const std::function<void()>& work)
{
    // Only a WineRefused becomes a message and false. Other exceptions leave this method, and
    // reach Guarded when the work runs from the accept handler.
    try {
        work();
        return true;
    } catch (const WineRefused& r) {
        QList<QPair<QString, QWidget*>> boxes;
        // Each key is paired with its box by index, so the refusal's field key can be matched to
        // the box to focus.
        for (int i = 0; i < m_fields.size(); ++i)
            boxes.append({m_fields.at(i).key, m_boxes.at(i)});
        ShowRefusal(r, boxes);
        return false;
    }
}

// ---- pickers ----

WinePickerDialog::WinePickerDialog(const Names& names, const QList<QPair<QString, QString>>& columns, QWidget* parent)
    : QDialog(parent)
{
    // No rows are loaded during construction, because search() is pure virtual at this level.
    // Whoever creates a picker calls search() before showing it.
    setObjectName(QString::fromLatin1(names.objectName));
    setWindowTitle(names.caption);
    m_searchEdit = MakeEdit(this, "Edit1");
    m_findButton = MakeButton(this, names.find, QStringLiteral("查询"));
    m_okButton = MakeButton(this, names.ok, QStringLiteral("确定"));
    m_cancelButton = MakeButton(this, names.cancel, QStringLiteral("取消"));
    m_rows = new WineRowsModel(columns, this);
    m_grid = MakeWineGrid(this, m_rows);
    // Kept as a member so that a derived picker can append its own button to the row.
    m_searchRow = new QHBoxLayout;
    m_searchRow->addWidget(MakeLabel(this, names.prompt));
    m_searchRow->addWidget(m_searchEdit, 1);
    m_searchRow->addWidget(m_findButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(m_searchRow);
    v->addWidget(m_grid, 1);
    v->addLayout(buttonRow({m_okButton, m_cancelButton}));
    resize(420, 360);
    new EnterAccepts(m_grid, m_okButton);
    // Enter in the search box searches; no button is pressed by an Enter meant for a box.
    for (QPushButton* b : {m_findButton, m_okButton, m_cancelButton})
        b->setAutoDefault(false);
    connect(m_searchEdit, &QLineEdit::returnPressed, this, [this] { Guarded([this] { find(); }); });
    connect(m_findButton, &QPushButton::clicked, this, [this] { Guarded([this] { find(); }); });
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void WinePickerDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The list gets the focus, so Enter takes the selected row straight away without a step
    // through the search box.
    m_grid->setFocus();
}

int WinePickerDialog::rowCount() const
{
    return m_rows->rowCount();
}

QString WinePickerDialog::selectedValue(const QString& column) const
{
    const int row = SelectedRowIndex(m_grid);
    return row < 0 ? QString() : m_rows->value(row, column).toString();
}

void WinePickerDialog::find()
{
    // Runs the derived picker's query with the text in the box. A text passed directly to search()
    // is not copied into that box.
    search(m_searchEdit->text());
}

CustomerPickerDialog::CustomerPickerDialog(QWidget* parent)
    : WinePickerDialog({"TFormdckhxm", QStringLiteral("信息查询"), QStringLiteral("请输入联系方式或姓名"), "BitBtn3",
                           "BitBtn1", "BitBtn2"},
        {{QStringLiteral("khxm"), QStringLiteral("姓名")}, {QStringLiteral("lxdh"), QStringLiteral("联系方式")}},
        parent)
{
    m_rows->setNumbered(false);
    m_deleteButton = MakeButton(this, "BitBtn4", QStringLiteral("删除"));
    m_searchRow->addWidget(m_deleteButton);
    m_deleteButton->setAutoDefault(false); // Enter in the search box must never reach 删除
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { Guarded([this] { deleteCustomer(); }); });
}

void CustomerPickerDialog::search(const QString& text)
{
    // The same prefix is tried on both columns: 138 becomes 138% and finds names or phones that
    // start with 138. An empty text becomes a bare % and matches every row in which either column
    // is not null. The sorting needs a collation named gbk in the database.
    m_rows->open(
        QStringLiteral("select * from x_cjrb where khxm like :khxm or lxdh like :lxdh order by khxm collate gbk"),
        {{QStringLiteral("khxm"), text + QLatin1Char('%')}, {QStringLiteral("lxdh"), text + QLatin1Char('%')}});
    // The first row is selected so that 确定 or Enter has a row to take.
    SelectRow(m_grid, 0);
}

void CustomerPickerDialog::deleteCustomer()
{
    const int row = SelectedRowIndex(m_grid);
    if (!m_rows->isOpen() || row < 0)
        return;
    if (!AskYesNo(QStringLiteral("您确定要删除您选择的这条记录吗？")))
        return;
    DeleteWineCustomer(m_rows->value(row, QStringLiteral("iid")).toLongLong());
    // The list is filled again from the search box, not from the text the picker was opened with.
    // If nothing was typed in the box, all customers are listed after the deletion.
    find();
}

std::optional<WineCustomer> CustomerPickerDialog::chosen() const
{
    const int row = SelectedRowIndex(m_grid);
    // No row can be selected on 确定, for instance after a search in the dialog that found nothing.
    if (row < 0)
        return std::nullopt;
    return WineCustomer {
        m_rows->value(row, QStringLiteral("khxm")).toString(), m_rows->value(row, QStringLiteral("lxdh")).toString()};
}

std::optional<WineCustomer> PickWineCustomer(QWidget* parent, const QString& text)
{
    CustomerPickerDialog picker(parent);
    // Searched before the dialog is shown, so an empty result can be answered with a message
    // alone. Callers get nothing both then and on cancel, and cannot tell the two apart.
    picker.search(text);
    if (picker.rowCount() == 0) {
        InfoBox(QStringLiteral("没有查询到您需要的记录，直接输入就可以了"));
        return std::nullopt;
    }
    if (RunModal(&picker) != QDialog::Accepted)
        return std::nullopt;
    // The values are copied out while the picker and its model still exist.
    return picker.chosen();
}

CardNumberPickerDialog::CardNumberPickerDialog(QWidget* parent)
    : WinePickerDialog(
        {"TFormdcjkxx", QStringLiteral("酒卡记录查询"), QStringLiteral("输入酒卡号"), "BitBtn1", "BitBtn2", "BitBtn3"},
        {{QStringLiteral("jkbh"), QStringLiteral("酒卡号")}, {QStringLiteral("bzsm"), QStringLiteral("备注说明")}},
        parent)
{
}

void CardNumberPickerDialog::search(const QString& text)
{
    // Only the card number is compared, from its start: A1 finds A1 and A105 but not BA1. An empty
    // text lists all rows with a number.
    m_rows->open(QStringLiteral("select * from x_jkb where jkbh like :jkbh order by jkbh"),
        {{QStringLiteral("jkbh"), text + QLatin1Char('%')}});
    SelectRow(m_grid, 0);
}

std::optional<QString> PickWineCardNumber(QWidget* parent, const QString& text)
{
    CardNumberPickerDialog picker(parent);
    picker.search(text);
    if (RunModal(&picker) != QDialog::Accepted)
        return std::nullopt;
    // With no row selected this is an empty string inside a filled optional, which differs from
    // the cancelled case above.
    return picker.selectedValue(QStringLiteral("jkbh"));
}

// ---- deposit query conditions ----

QString DepositQueryDialog::cardNo() const
{
    return m_cardEdit->text();
}

QString DepositQueryDialog::phone() const
{
    return m_phoneEdit->text();
}

QString DepositQueryDialog::name() const
{
    return m_nameEdit->text();
}

DepositQueryDialog::DepositQueryDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormcxtjxx"));
    setWindowTitle(QStringLiteral("查询条件"));
    m_cardEdit = MakeEdit(this, "Edit1");
    m_phoneEdit = MakeEdit(this, "Edit3");
    m_nameEdit = MakeEdit(this, "Edit2");
    m_cardButton = MakeButton(this, "BitBtn3", QStringLiteral(">>>"));
    m_phoneButton = MakeButton(this, "BitBtn4", QStringLiteral(">>>"));
    m_okButton = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
    m_backButton = MakeButton(this, "BitBtn2", QStringLiteral("返回"));
    auto* form = new QFormLayout;
    auto withButton = [this](QLineEdit* e, QPushButton* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(e, 1);
        h->addWidget(b);
        return h;
    };
    form->addRow(QStringLiteral("卡号/编号"), withButton(m_cardEdit, m_cardButton));
    form->addRow(QStringLiteral("联系电话"), withButton(m_phoneEdit, m_phoneButton));
    form->addRow(QStringLiteral("客户姓名"), m_nameEdit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttonRow({m_okButton, m_backButton}));
    connect(m_cardButton, &QPushButton::clicked, this, [this] { Guarded([this] { pickCard(); }); });
    connect(m_phoneButton, &QPushButton::clicked, this, [this] { Guarded([this] { pickPhone(); }); });
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);
}

void DepositQueryDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Cleared at each show and not on closing, so the caller can still read the conditions after
    // 确定. Text set before the dialog is shown is lost.
    m_cardEdit->clear();
    m_phoneEdit->clear();
    m_nameEdit->clear();
}

void DepositQueryDialog::pickCard()
{
    // Cancel leaves the box alone, but 确定 without a selected row returns an empty string and
    // clears it.
    if (const auto number = PickWineCardNumber(this, m_cardEdit->text()))
        m_cardEdit->setText(*number);
}

void DepositQueryDialog::pickPhone()
{
    // Searched by the name typed; only the phone is taken.
    if (const auto customer = PickWineCustomer(this, m_nameEdit->text()))
        m_phoneEdit->setText(customer->phone);
}

// ---- deposit state ----

DepositStateDialog::DepositStateDialog(const QString& current, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormcjzt"));
    setWindowTitle(QStringLiteral("状态信息"));
    m_stateBox = new QComboBox(this);
    m_stateBox->setObjectName(QStringLiteral("ComboBox1"));
    // Editable so that a stored state outside the two items can be shown; a fixed list would
    // ignore such a text in setCurrentText(). It also creates the line edit used below, so it has
    // to come before the length limit.
    m_stateBox->setEditable(true);
    m_stateBox->addItems({kNotTakenOut, kTakenOut});
    // The limit follows the column that holds the state; an unknown or zero size leaves the length
    // open.
    if (const int size = dataModule().ColumnSize(QStringLiteral("x_cqjb"), QStringLiteral("zt")); size > 0)
        m_stateBox->lineEdit()->setMaxLength(size);
    m_okButton = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
    m_cancelButton = MakeButton(this, "BitBtn2", QStringLiteral("取消"));
    auto* h = new QHBoxLayout;
    h->addWidget(MakeLabel(this, QStringLiteral("当前状态")));
    h->addWidget(m_stateBox, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(h);
    v->addLayout(buttonRow({m_okButton, m_cancelButton}));
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    m_stateBox->setCurrentText(current);
}

QString DepositStateDialog::state() const
{
    // This is the text as it stands in the box, which may be neither item. takeOut() passes it to
    // SetDepositState(), which can refuse it.
    return m_stateBox->currentText();
}
