// The new-quantity and new-price dialogs of consumption entry.
#include "frontdesk/line_edit_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/routines.h"
#include "platform/widgets/key_filter.h"

LineValueDialog::LineValueDialog(const QString& title, const QString& oldCaption, const QString& newCaption, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    Edit3 = new QLineEdit;
    Edit3->setObjectName(QStringLiteral("Edit3"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("项目名称"), Edit1);
    form->addRow(oldCaption, Edit2);
    form->addRow(newCaption, Edit3);
    BitBtn1 = new QPushButton(QStringLiteral("确定"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取肖"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit3, &QLineEdit::returnPressed, BitBtn1, &QPushButton::click);
}

QuantityEditDialog::QuantityEditDialog(QWidget* parent) : LineValueDialog(QStringLiteral("修改数量"), QStringLiteral("原数量"), QStringLiteral("现数量"), parent)
{
    NumericKeyFilter::install(Edit3);
}

PriceEditDialog::PriceEditDialog(QWidget* parent) : LineValueDialog(QStringLiteral("修改单价"), QStringLiteral("原单价"), QStringLiteral("现单价"), parent) {}
