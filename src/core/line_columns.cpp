// The consumption line layout and the row copies between the line tables.
#include "core/line_columns.h"

#include "core/db.h"

const QStringList& LineColumns()
{
    // The order matters beyond the SQL text: StagingLineColumns cuts this list by position, so a
    // column inserted or moved among the first 32 changes that layout too.
    static const QStringList cols = {
        QStringLiteral("iid"),
        QStringLiteral("xh"),
        QStringLiteral("fjh"),
        QStringLiteral("fjmc"),
        QStringLiteral("zdlsh"),
        QStringLiteral("sgdh"),
        QStringLiteral("reallsh"),
        QStringLiteral("rs"),
        QStringLiteral("djsj"),
        QStringLiteral("djrq"),
        QStringLiteral("czy"),
        QStringLiteral("xmmc"),
        QStringLiteral("pyjsm"),
        QStringLiteral("sl"),
        QStringLiteral("yfhdj"),
        QStringLiteral("xsje"),
        QStringLiteral("zkd"),
        QStringLiteral("zkhje"),
        QStringLiteral("fwy"),
        QStringLiteral("dyf"),
        QStringLiteral("kwsm"),
        QStringLiteral("khkh"),
        QStringLiteral("jzfs"),
        QStringLiteral("jzsj"),
        QStringLiteral("dw"),
        QStringLiteral("tdyy"),
        QStringLiteral("xmmcbz"),
        QStringLiteral("zkdj"),
        QStringLiteral("dl"),
        QStringLiteral("xl"),
        QStringLiteral("jzr"),
        QStringLiteral("bz"),
        QStringLiteral("xhsj"),
        QStringLiteral("hbbz"),
        QStringLiteral("sf"),
        QStringLiteral("mxlx"),
    };
    return cols;
}

const QStringList& StagingLineColumns()
{
    // The cut ends with bz, which leaves out xhsj, hbbz and sf; mxlx, the last of the full list,
    // is put back by name.
    static const QStringList cols = LineColumns().mid(0, 32) << QStringLiteral("mxlx");
    return cols;
}

QString ReturnKindSql(const QString& column)
{
    // The outer brackets let callers put the condition after "not" or join it with "and" and "or".
    // The default column gives (mxlx in ('T','R')).
    return QStringLiteral("(%1 in ('%2','%3'))").arg(column, kLineReturn, kLineLoggedReturn);
}

QString GiveAwayKindSql(const QString& column)
{
    return QStringLiteral("(%1='%2')").arg(column, kLineGiveAway);
}

QString LineColumnList()
{
    return LineColumns().join(QLatin1Char(','));
}

QString StagingLineColumnList()
{
    return StagingLineColumns().join(QLatin1Char(','));
}

QString LineCopySql(const QString& target, const QString& source, const QString& where)
{
    const QString cols = LineColumnList();
    // %2 stands twice, so the insert and the select take the same column list and each value lands
    // in the column of its own name.
    QString sql = QStringLiteral("insert into %1 (%2) select %2 from %3").arg(target, cols, source);
    // An empty condition copies the whole source table.
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where;
    return sql + QStringLiteral(" order by iid");
}

qint64 DrawLineId()
{
    // The sequence row exists once the table has had a row; start it from the largest key otherwise.
    Exec(QStringLiteral("insert into sqlite_sequence (name,seq) select 'ftxhmxlsb', "
                        "coalesce((select max(iid) from ftxhmxlsb),0) "
                        "where not exists (select 1 from sqlite_sequence where name='ftxhmxlsb')"));
    // The number is raised first and read back after, which is why both steps belong in one
    // transaction: another writer between them could make two callers read the same key. With no
    // sequence row and a largest iid of 41, the row starts at 41, becomes 42 here, and 42 is
    // returned.
    Exec(QStringLiteral("update sqlite_sequence set seq=seq+1 where name='ftxhmxlsb'"));
    return Scalar(QStringLiteral("select seq from sqlite_sequence where name='ftxhmxlsb'")).toLongLong();
}
