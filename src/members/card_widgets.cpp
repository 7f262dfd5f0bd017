// What the card and recharge windows share on screen.
#include "members/card_widgets.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/prompts.h"

void LayOutCardWindow(QWidget* window, QGridLayout* fields, std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons) {
        b->setAutoDefault(true); // Enter on a focused button presses it (Enter in the fields leads there)
        row->addWidget(b);
    }
    row->addStretch();
    auto* v = new QVBoxLayout(window);
    // The fields keep a readable width instead of running across a maximised window.
    fields->setColumnMinimumWidth(1, 360);
    auto* h = new QHBoxLayout;
    h->addLayout(fields);
    h->addStretch();
    v->addLayout(h);
    v->addLayout(row);
    v->addStretch();
}

QString AskNumber(QWidget* parent, const QString& title, const QString& label)
{
    QInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(label);
    box.setTextValue(QString());
    box.setOkButtonText(QStringLiteral("确定"));
    box.setCancelButtonText(QStringLiteral("取消"));
    if (RunModal(&box) != QDialog::Accepted)
        return {};
    return box.textValue();
}

QAction* AddReprintAction(QWidget* window)
{
    auto* action = new QAction(QStringLiteral("重打凭证"), window);
    action->setObjectName(QStringLiteral("N1"));
    window->addAction(action);
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
    return action;
}
