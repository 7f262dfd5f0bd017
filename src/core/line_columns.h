// The consumption line layout shared by the open, checkout-work, settled and later-payment line tables.
#pragma once

#include <QString>
#include <QStringList>

// The 35 columns of ftxhmxlsb, ftjzmxlsb, ftxhmxb and ftqdbj, in table order.
const QStringList& LineColumns();
// The first 32 of them: the columns of ftxhmxlsb2.
const QStringList& StagingLineColumns();
// "iid,xh,fjh,..." for statements.
QString LineColumnList();
QString StagingLineColumnList();

// "insert into <target> (cols) select cols from <source> where <where> order by iid": a row copy that
// keeps iid and names every column, so the two tables can never be matched by position by mistake.
// Table names are the program's own, never typed text; the condition carries its own :parameters.
QString LineCopySql(const QString& target, const QString& source, const QString& where);

// A new key from the open-line sequence, for a line written straight into a work table, so that
// a line keeps one iid, unique over all four tables. Call it inside the transaction that writes the line.
qint64 DrawLineId();
