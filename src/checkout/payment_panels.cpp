// The company and member-card panels of the payment dialogs.
#include "checkout/payment_panels.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/widgets/form_builders.h"

// Builds the two payment panels as framed grids and hands back plain structs of pointers to their
// widgets. The fields, labels and grid belong to the frame, and the frame to the given parent, so
// the pointers hold only while those live. Nothing is connected, filled or placed in the parent's
// layout here: the calling dialog does that through the struct.
CompanyPanel MakeCompanyPanel(QWidget* parent)
{
    CompanyPanel p;
    p.frame = new QFrame(parent);
    p.frame->setObjectName(QStringLiteral("pqd"));
    p.company = new QComboBox(p.frame);
    p.company->setObjectName(QStringLiteral("ComboBox2"));
    p.due = MakeEdit(p.frame, "Edit13", true);
    p.grid = new QGridLayout(p.frame);
    p.grid->addWidget(MakeLabel(p.frame, QStringLiteral("签单单位")), 0, 0);
    p.grid->addWidget(p.company, 0, 1);
    p.grid->addWidget(MakeLabel(p.frame, QStringLiteral("折扣后总金额")), 1, 0);
    p.grid->addWidget(p.due, 1, 1);
    return p;
}

// The labels whose pointers are returned are those of the amount and the change, so a dialog can
// recaption or hide them later. Hiding the frame hides the whole panel.
CardPanel MakeCardPanel(
    QWidget* parent, const char* amountLabelName, const QString& amountCaption, const QString& holderCaption)
{
    CardPanel p;
    p.frame = new QFrame(parent);
    p.frame->setObjectName(QStringLiteral("fy"));
    p.cardNo = MakeEdit(p.frame, "Edit8");
    p.password = MakeEdit(p.frame, "Edit9");
    p.password->setEchoMode(QLineEdit::Password);
    p.holder = MakeEdit(p.frame, "Edit10", true);
    p.amountLabel = MakeLabel(p.frame, amountCaption, amountLabelName);
    p.amount = MakeEdit(p.frame, "Edit11");
    p.due = MakeEdit(p.frame, "Edit12", true);
    p.changeLabel = MakeLabel(p.frame, QStringLiteral("应找"), "Label14");
    p.change = MakeEdit(p.frame, "edit14", true);
    p.grid = new QGridLayout(p.frame);
    p.grid->addWidget(MakeLabel(p.frame, QStringLiteral("会员卡号")), 0, 0);
    p.grid->addWidget(p.cardNo, 0, 1);
    p.grid->addWidget(MakeLabel(p.frame, QStringLiteral("会员密码")), 1, 0);
    p.grid->addWidget(p.password, 1, 1);
    // Without a caption the holder keeps row 2, column 1, so the rows below stay where they are.
    if (!holderCaption.isEmpty())
        p.grid->addWidget(MakeLabel(p.frame, holderCaption), 2, 0);
    p.grid->addWidget(p.holder, 2, 1);
    p.grid->addWidget(p.amountLabel, 3, 0);
    p.grid->addWidget(p.amount, 3, 1);
    p.grid->addWidget(MakeLabel(p.frame, QStringLiteral("折扣后总金额")), 4, 0);
    p.grid->addWidget(p.due, 4, 1);
    p.grid->addWidget(p.changeLabel, 5, 0);
    p.grid->addWidget(p.change, 5, 1);
    return p;
}
