// Package sales kept with their opening.
#include "core/package_sales.h"

#include "core/db.h"

QList<PackageSale> PackageSalesOf(const QStringList& billNumbers)
{
    QList<PackageSale> out;
    // One query for each bill keeps the result in the order of billNumbers, and by iid within a
    // bill. A number listed twice returns its sales twice, one without sales adds nothing, and an
    // empty list gives an empty result.
    for (const QString& bill : billNumbers) {
        Query q(QStringLiteral("select * from tcxsb where zdlsh = :zdlsh order by iid"));
        q.bind(QStringLiteral("zdlsh"), bill).exec();
        while (q.next()) {
            PackageSale s;
            s.iid = q.toInt64(QStringLiteral("iid"));
            s.billNumber = q.str(QStringLiteral("zdlsh"));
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
