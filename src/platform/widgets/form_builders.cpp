// The controls every screen builds.
#include "platform/widgets/form_builders.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    return b;
}

QLineEdit* MakeEdit(QWidget* parent, const char* objectName, bool readOnly)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setReadOnly(readOnly);
    return e;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const char* objectName)
{
    auto* l = new QLabel(text, parent);
    if (objectName)
        l->setObjectName(QString::fromLatin1(objectName));
    return l;
}

QTableView* MakeReadOnlyGrid(QWidget* parent, const char* objectName, QAbstractItemModel* model)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(objectName));
    if (model)
        g->setModel(model);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Widths fitted to contents look at the rows in view and a few more, not at a long list's every cell.
    g->horizontalHeader()->setResizeContentsPrecision(kGridWidthSampleRows);
    return g;
}
