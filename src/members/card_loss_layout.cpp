// The frame that the card loss, reissue, password and refund screens share.
#include "members/card_loss_layout.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/settings.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/help_guide.h"
#include "platform/widgets/task_windows.h"

void LayOutCardScreen(QWidget* screen, QFormLayout* fields, const QList<QPushButton*>& buttons, QPushButton* back,
    QPushButton* help, int helpTopic, const QList<QWidget*>& above, const QList<QWidget*>& below)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons) {
        b->setAutoDefault(true); // Enter on a focused button presses it (Enter in the fields leads there)
        row->addWidget(b);
    }
    row->addStretch();
    auto* v = new QVBoxLayout(screen);
    for (QWidget* w : above)
        v->addWidget(w);
    // The fields keep a readable width instead of running across a maximised window.
    for (int i = 0; i < fields->rowCount(); ++i)
        if (QLayoutItem* item = fields->itemAt(i, QFormLayout::FieldRole); item && item->widget())
            item->widget()->setMinimumWidth(360);
    auto* h = new QHBoxLayout;
    h->addLayout(fields);
    h->addStretch();
    v->addLayout(h);
    for (QWidget* w : below)
        v->addWidget(w);
    v->addLayout(row);
    v->addStretch();
    QObject::connect(back, &QPushButton::clicked, screen, [screen] { CloseTaskWindow(screen); });
    QObject::connect(help, &QPushButton::clicked, screen, [helpTopic] { OpenHelpGuide(helpTopic); });
}

QLineEdit* MakeCardNumberEdit(QWidget* parent, const char* objectName)
{
    QLineEdit* e = MakeEdit(parent, objectName);
    const int size = dataModule().ColumnSize(QStringLiteral("fkb"), QStringLiteral("khkh"));
    e->setMaxLength(size > 0 ? size : 20);
    return e;
}
