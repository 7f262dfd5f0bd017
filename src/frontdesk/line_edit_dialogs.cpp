// The new-quantity and new-price dialogs of consumption entry.
#include "frontdesk/line_edit_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/routines.h"

LineValueDialog::LineValueDialog(const QString& title, const QString& oldCaption, const QString& newCaption, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    m_itemEdit = new QLineEdit;
    m_itemEdit->setObjectName(QStringLiteral("Edit1"));
    m_itemEdit->setReadOnly(true);
    m_oldValueEdit = new QLineEdit;
    m_oldValueEdit->setObjectName(QStringLiteral("Edit2"));
    m_oldValueEdit->setReadOnly(true);
    m_newValueEdit = new QLineEdit;
    m_newValueEdit->setObjectName(QStringLiteral("Edit3"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("项目名称"), m_itemEdit);
    form->addRow(oldCaption, m_oldValueEdit);
    form->addRow(newCaption, m_newValueEdit);
    m_okButton = new QPushButton(QStringLiteral("确定"));
    m_okButton->setObjectName(QStringLiteral("BitBtn1"));
    m_cancelButton = new QPushButton(QStringLiteral("取肖"));
    m_cancelButton->setObjectName(QStringLiteral("BitBtn2"));
    m_cancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_newValueEdit, &QLineEdit::returnPressed, m_okButton, &QPushButton::click);
}

QuantityEditDialog::QuantityEditDialog(QWidget* parent) : LineValueDialog(QStringLiteral("修改数量"), QStringLiteral("原数量"), QStringLiteral("现数量"), parent)
{
    NumericKeyFilter::install(m_newValueEdit);
}

PriceEditDialog::PriceEditDialog(QWidget* parent) : LineValueDialog(QStringLiteral("修改单价"), QStringLiteral("原单价"), QStringLiteral("现单价"), parent) {}
