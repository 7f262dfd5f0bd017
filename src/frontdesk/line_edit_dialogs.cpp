// The new-quantity and new-price dialogs of consumption entry.
#include "frontdesk/line_edit_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/routines.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/key_filter.h"

// Shows an item with its old value and takes a new one, as a quantity form and a price form built
// on one base. The base constructor builds the widgets and the connections; the derived ones
// supply captions and an object name, and the quantity form adds a numeric key filter. An opener
// calls setup, runs the dialog and reads newValue once it is accepted. Nothing is checked or
// stored here.
LineValueDialog::LineValueDialog(
    const QString& title, const QString& oldCaption, const QString& newCaption, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    m_itemEdit = MakeEdit(nullptr, "Edit1", true);
    m_oldValueEdit = MakeEdit(nullptr, "Edit2", true);
    m_newValueEdit = MakeEdit(nullptr, "Edit3");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("项目名称"), m_itemEdit);
    form->addRow(oldCaption, m_oldValueEdit);
    form->addRow(newCaption, m_newValueEdit);
    m_okButton = MakeButton(nullptr, "BitBtn1", QStringLiteral("确定"));
    m_cancelButton = MakeButton(nullptr, "BitBtn2", QStringLiteral("取肖"));
    m_cancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    // This layout belongs to the dialog, so adding the two inner layouts to it makes the dialog
    // the parent and owner of the widgets created with nullptr above.
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_newValueEdit, &QLineEdit::returnPressed, m_okButton, &QPushButton::click);
}

// Leaves the new value box alone, so on a fresh dialog it starts empty and is not filled with the
// old value.
void LineValueDialog::setup(const QString& item, const QString& oldValue)
{
    m_itemEdit->setText(item);
    m_oldValueEdit->setText(oldValue);
}

QString LineValueDialog::newValue() const
{
    return m_newValueEdit->text();
}

QuantityEditDialog::QuantityEditDialog(QWidget* parent)
    : LineValueDialog(QStringLiteral("修改数量"), QStringLiteral("原数量"), QStringLiteral("现数量"), parent)
{
    setObjectName(QStringLiteral("TFormxgsl"));
    // The base constructor has already run, so the edit exists and can take the filter.
    NumericKeyFilter::install(m_newValueEdit);
}

PriceEditDialog::PriceEditDialog(QWidget* parent)
    : LineValueDialog(QStringLiteral("修改单价"), QStringLiteral("原单价"), QStringLiteral("现单价"), parent)
{
    setObjectName(QStringLiteral("TFormxgdj"));
}
