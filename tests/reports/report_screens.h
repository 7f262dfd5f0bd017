// Driving the report screens in tests: their buttons, date boxes, grids, sums and print forms.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QTableView>
#include <QTest>

#include "platform/report/report.h"
#include "support/fixture.h"

inline void ClickButton(QWidget* w, const char* name)
{
    QTest::mouseClick(Control<QPushButton>(w, name), Qt::LeftButton);
}

// Fills the two date boxes and clicks the query button.
inline void RunQuery(QWidget* w, const QString& from, const QString& to, const char* button = "spSkinButton2",
    const char* fromBox = "Edit1", const char* toBox = "Edit2")
{
    Control<QLineEdit>(w, fromBox)->setText(from);
    Control<QLineEdit>(w, toBox)->setText(to);
    ClickButton(w, button);
}

// The text of a status-bar panel.
inline QString Panel(QWidget* w, int n, const char* bar = "StatusBar1")
{
    return Control<QLabel>(Control<QStatusBar>(w, bar), QStringLiteral("panel%1").arg(n).toLatin1())->text();
}

// The grid's rows, each as its first columns' texts joined by '='.
inline QStringList GridTexts(QWidget* w, int columns, const char* grid = "DBGrid1")
{
    QAbstractItemModel* m = Control<QTableView>(w, grid)->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << m->index(r, c).data().toString();
        out << cells.join('=');
    }
    return out;
}

inline int GridRows(QWidget* w)
{
    return Control<QTableView>(w, "DBGrid1")->model()->rowCount();
}

// What the print form previewed by the button would print; empty when nothing was previewed.
inline QStringList PrintedLines(
    QWidget* w, const char* button = "spSkinButton1", const std::function<void(BandedReport&)>& also = {})
{
    QStringList lines;
    SetReportHook([&](BandedReport& r, ReportOutput) {
        lines = r.textLines();
        if (also)
            also(r);
        return true;
    });
    ClickButton(w, button);
    SetReportHook({});
    return lines;
}
