// Driving the catalogue screens in tests: clicks, typing and choices by object name.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "catalogue/catalogue_input.h"
#include "core/data_module.h"
#include "support/fixture.h"

// The result list of a screen with the item filter panel.
inline DisplayModel* ItemList(QWidget* w)
{
    return qobject_cast<DisplayModel*>(Control<QTableView>(w, "DBGrid1")->model());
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
