// Reaching what has no given name of its own: a radio by its caption, a grid's model through the grid.
#pragma once

#include <QRadioButton>
#include <QTableView>

#include "fixture.h"

// The window's radio button with this caption; the test stops when there is none.
inline QRadioButton* RadioByCaption(const QObject* window, const QString& caption)
{
    for (QRadioButton* r : window->findChildren<QRadioButton*>())
        if (r->text() == caption)
            return r;
    qFatal("no radio captioned %s", qPrintable(caption));
    return nullptr;
}

// The model behind the window's grid "DBGrid1".
template <typename M> M* GridModel(const QObject* window)
{
    auto* model = qobject_cast<M*>(Control<QTableView>(window, "DBGrid1")->model());
    if (!model)
        qFatal("the grid shows another model");
    return model;
}
