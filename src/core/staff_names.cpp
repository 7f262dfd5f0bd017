// The names of the staff register.
#include "core/staff_names.h"

#include "core/db.h"

QStringList StaffNames()
{
    QStringList names;
    Query q(QStringLiteral("select ygxm from fwydjb order by iid"));
    q.exec();
    while (q.next())
        names << q.str(QStringLiteral("ygxm"));
    return names;
}
