// The shift reminder's list, rebuilt on the main window's timer.
#include "staff/shift_reminder_list.h"

#include <stdexcept>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/routines.h"
#include "core/settings.h"
#include "staff/waiter_shifts.h"

namespace {

// Minutes before the end at which a shift is listed; an unreadable value counts as 10.
double leadMinutes()
{
    if (!HasAppSettings())
        return 10;
    ProgramSettings& s = AppSettings();
    if (s.reminderLeadMinutes.isEmpty())
        s.reminderLeadMinutes = QStringLiteral("10");
    bool ok = false;
    const double lead = s.reminderLeadMinutes.trimmed().toDouble(&ok);
    return ok ? lead : 10;
}

} // namespace

void RefillShiftReminderList()
{
    // The run would join (and share the fate of) a change another screen is in the middle of.
    if (dataModule().connection.inTransaction())
        throw std::runtime_error("shift reminder skipped: a transaction is open");
    const double lead = leadMinutes();
    const QDateTime now = Clock::now();
    const QString no = QStringLiteral("否");

    Transaction t(QStringLiteral("shift reminder"));
    Exec(QStringLiteral("delete from x_tsb"));
    Query shifts(QStringLiteral("select * from x_fwygzb where drq= :drq  order by fwyxm collate gbk,iid "));
    shifts.bind(QStringLiteral("drq"), now.date()).exec();
    Query insert(QStringLiteral("insert into x_tsb(fjh,fjmc,sc,djsj,je,ysc) values(:fjh,:fjmc,:sc,:djsj,:je,:ysc)"));
    while (shifts.next()) {
        if (shifts.str(QStringLiteral("tzts")) != no || shifts.str(QStringLiteral("sfxb")) != no)
            continue;
        const QDate day = shifts.date(QStringLiteral("drq"));
        const QTime time = ShiftTimeFrom(shifts.str(QStringLiteral("sj")));
        if (!day.isValid() || !time.isValid())
            continue; // one bad row does not stop the others
        const QDateTime start(day, time);
        const double hours = shifts.dbl(QStringLiteral("xs"));
        const double limit = hours * 60 - lead;
        const double elapsed = start.secsTo(now) / 60.0;
        if (elapsed < limit)
            continue;
        insert.bind(QStringLiteral("fjh"), shifts.str(QStringLiteral("fjbh")))
            .bind(QStringLiteral("fjmc"), shifts.str(QStringLiteral("fwyxm")))
            .bind(QStringLiteral("sc"), hours)
            .bind(QStringLiteral("djsj"), dates::toDb(day) + QLatin1Char(' ') + shifts.str(QStringLiteral("sj")))
            .bind(QStringLiteral("je"), 0)
            .bind(QStringLiteral("ysc"), RoundDecimals(1, elapsed))
            .exec();
    }
    t.commit();
}
