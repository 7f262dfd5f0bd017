// Package sales kept with their opening.
#include "core/package_sales.h"

#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"

void RecordPackageSale(const PackageSale& s)
{
    Query q(QStringLiteral("insert into tcxsb(zdlsh, fjh, tcmc, tcsl, tcje, tcxmje, djsj, czy) "
                           "values(:zdlsh, :fjh, :tcmc, :tcsl, :tcje, :tcxmje, :djsj, :czy)"));
    q.bind(QStringLiteral("zdlsh"), s.zdlsh)
        .bind(QStringLiteral("fjh"), s.room)
        .bind(QStringLiteral("tcmc"), s.name)
        .bind(QStringLiteral("tcsl"), s.count)
        .bind(QStringLiteral("tcje"), s.commission)
        .bind(QStringLiteral("tcxmje"), s.itemsTotal)
        .bind(QStringLiteral("djsj"), Clock::now())
        .bind(QStringLiteral("czy"), CurLoginUser)
        .exec();
}

QList<PackageSale> PackageSalesOf(const QStringList& billNumbers)
{
    QList<PackageSale> out;
    for (const QString& bill : billNumbers) {
        Query q(QStringLiteral("select * from tcxsb where zdlsh = :zdlsh order by iid"));
        q.bind(QStringLiteral("zdlsh"), bill).exec();
        while (q.next()) {
            PackageSale s;
            s.iid = q.toInt64(QStringLiteral("iid"));
            s.zdlsh = q.str(QStringLiteral("zdlsh"));
            s.room = q.str(QStringLiteral("fjh"));
            s.name = q.str(QStringLiteral("tcmc"));
            s.count = q.toInt(QStringLiteral("tcsl"));
            s.commission = q.dbl(QStringLiteral("tcje"));
            s.itemsTotal = q.dbl(QStringLiteral("tcxmje"));
            out << s;
        }
    }
    return out;
}

void RemovePackageSales(const QStringList& billNumbers)
{
    for (const QString& bill : billNumbers)
        Query(QStringLiteral("delete from tcxsb where zdlsh = :zdlsh")).bind(QStringLiteral("zdlsh"), bill).exec();
}
