// A member card followed through its reissues.
#include "core/card_reissues.h"

#include "core/db.h"

namespace {

// Whether an issue date is later than `since`, compared as far as `since` goes (a day or a second);
// a card without an issue date is taken as the one.
const QString kIssuedLater = QStringLiteral("substr(coalesce(bkrq,''),1,length(:since)) > :since");

} // namespace

QString CardNumberNow(const QString& number, const QString& moment)
{
    QString current = number;
    QString since = moment;
    // Each step is later than the one before, so the walk ends.
    for (;;) {
        Query step(QStringLiteral("select xbh, hkrq, %1 as later from gzkgs where ybh= :ybh and hkrq> :since "
                                  "order by hkrq, rowid limit 1")
                       .arg(kIssuedLater));
        step.bind(QStringLiteral("ybh"), current).bind(QStringLiteral("since"), since);
        if (!step.first())
            break;
        // The card reissued then was issued after ours held the number: ours had been refunded.
        if (step.flag(QStringLiteral("later")) || step.str(QStringLiteral("xbh")).isEmpty())
            return {};
        current = step.str(QStringLiteral("xbh"));
        since = step.str(QStringLiteral("hkrq"));
    }
    Query card(QStringLiteral("select %1 as later from fkb where khkh= :khkh").arg(kIssuedLater));
    card.bind(QStringLiteral("khkh"), current).bind(QStringLiteral("since"), since);
    if (!card.first() || card.flag(QStringLiteral("later")))
        return {};
    return current;
}
