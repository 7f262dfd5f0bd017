// Driving the catalogue screens in tests: clicks, typing and choices by object name.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

#include "catalogue/bound_grid.h"
#include "catalogue/catalogue_input.h"
#include "core/data_module.h"
#include "support/fixture.h"

// The result list of a screen with the item filter panel.
inline DisplayModel* ItemList(QWidget* w)
{
    return qobject_cast<DisplayModel*>(Control<QTableView>(w, "DBGrid1")->model());
}

// A list grid of a screen, found by its name.
inline CatalogueListView* ListGrid(const QWidget* w, const char* grid)
{
    return Control<CatalogueListView>(w, grid);
}

// The rows a list grid shows, behind its sorting when it sorts them.
inline CatalogueListModel* ListRows(const QWidget* w, const char* grid)
{
    QAbstractItemModel* shown = ListGrid(w, grid)->model();
    if (auto* sorting = qobject_cast<QSortFilterProxyModel*>(shown))
        shown = sorting->sourceModel();
    return qobject_cast<CatalogueListModel*>(shown);
}

// A set-up screen's editable grid "DBGrid1" and the rows it edits.
inline BoundGridView* SetupGrid(const QWidget* w)
{
    return Control<BoundGridView>(w, "DBGrid1");
}
inline BoundGridModel* SetupRows(const QWidget* w)
{
    return SetupGrid(w)->gridModel();
}

inline void click(QWidget* w, const char* name)
{
    auto* b = w->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

inline void type(QWidget* w, const char* name, const QString& text)
{
    auto* e = w->findChild<QLineEdit*>(QLatin1String(name));
    QVERIFY2(e, name);
    e->clear();
    // The test keyboard types only ASCII; Chinese text arrives as an input method would put it.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(e, text);
    else
        e->insert(text);
}

inline void choose(QWidget* w, const char* name, const QString& text)
{
    auto* b = w->findChild<QComboBox*>(QLatin1String(name));
    QVERIFY2(b, name);
    if (b->isEditable())
        b->setCurrentText(text);
    else
        SelectText(b, text);
}
