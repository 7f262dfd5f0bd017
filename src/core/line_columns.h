// The consumption line layout shared by the open, checkout-work, settled and later-payment line tables.
#pragma once

#include <QString>
#include <QStringList>

// The 36 columns of ftxhmxlsb, ftjzmxlsb, ftxhmxb and ftqdbj, in table order.
const QStringList& LineColumns();
// The first 32 of them and the kind mxlx: the line columns of ftxhmxlsb2.
const QStringList& StagingLineColumns();

// The kind of a line (mxlx), set when the line is made and carried by every copy, so that renaming its display
// name xmmcbz in the grid never turns a return or a give-away into a sale.
inline const QString kLineSold = QStringLiteral("X");
inline const QString kLineReturn = QStringLiteral("T"); // a return not yet in the returns log
inline const QString kLineLoggedReturn = QStringLiteral("R"); // a return its bill's checkout logged
inline const QString kLineGiveAway = QStringLiteral("Z");
inline bool IsReturnKind(const QString& kind)
{
    return kind.compare(kLineReturn, Qt::CaseInsensitive) == 0
        || kind.compare(kLineLoggedReturn, Qt::CaseInsensitive) == 0;
}
inline bool IsGiveAwayKind(const QString& kind)
{
    return kind.compare(kLineGiveAway, Qt::CaseInsensitive) == 0;
}
// SQL conditions on a kind column ("mxlx", "l.mxlx").
QString ReturnKindSql(const QString& column = QStringLiteral("mxlx"));
QString GiveAwayKindSql(const QString& column = QStringLiteral("mxlx"));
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
