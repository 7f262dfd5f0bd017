// Every row of some tables as text.
#include "support/table_snapshot.h"

#include <QSqlRecord>

#include "core/db.h"

QString TableRowsText(const QStringList& tables, const QStringList& skipped)
{
    QString out;
    for (const QString& t : tables) {
        out += t + QStringLiteral(":\n");
        // A table name cannot be bound as a parameter, so it goes into the SQL as it stands.
        Query q(QStringLiteral("select * from ") + t + QStringLiteral(" order by rowid"));
        q.exec();
        while (q.next()) {
            const QSqlRecord rec = q.raw().record();
            QStringList cells;
            // NULL and empty text both become an empty cell: CQ1, NULL and 2 give "CQ1||2".
            for (int i = 0; i < rec.count(); ++i)
                if (!skipped.contains(rec.fieldName(i), Qt::CaseInsensitive))
                    cells << rec.value(i).toString();
            out += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}

QString EveryTableText()
{
    QStringList tables;
    // Sorting by name makes two snapshots comparable. SQLite's own tables listed here, such as
    // sqlite_sequence, are included too.
    Query q(QStringLiteral("select name from sqlite_master where type='table' order by name"));
    q.exec();
    while (q.next())
        tables << q.str(QStringLiteral("name"));
    return TableRowsText(tables);
}
