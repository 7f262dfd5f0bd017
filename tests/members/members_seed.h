// Small fixtures of the card tests: card types and a snapshot of every card table.
#pragma once

#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include "core/db.h"
#include "support/fixture.h"

// A card type row.
inline void AddCardType(TestFixture& fx, const QString& name, bool password, bool stored, double rate = 10)
{
    fx.exec("insert into fyklxb(klx,jfl,zk,sfymm,sfczk) values(:k,1,:z,:p,:s)",
            {{"k", name}, {"z", rate}, {"p", password ? 1 : 0}, {"s", stored ? 1 : 0}});
}

// Every row of the tables a card operation writes, as text, to show that a refusal changed nothing.
inline QString CardTablesSnapshot()
{
    QStringList rows;
    for (const char* t : {"fkb", "gsb", "bkpzh", "czpzb", "ygtcb", "fyklxb"}) {
        Query q(QString("select * from %1 order by rowid").arg(t));
        q.exec();
        while (q.next()) {
            QStringList cells{QString::fromLatin1(t)};
            const QSqlRecord r = q.raw().record();
            for (int i = 0; i < r.count(); ++i)
                cells << r.value(i).toString();
            rows << cells.join(',');
        }
    }
    return rows.join('\n');
}
