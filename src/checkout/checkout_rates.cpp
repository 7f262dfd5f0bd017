// Rates on the checkout work lines, member cards and the manual-discount password.
#include "checkout/checkout_rates.h"

#include "core/db.h"
#include "ledger/settled_bills.h"
#include "platform/password/password.h"

// Puts a discount rate on the lines in ftjzmxlsb, sums them, and looks up where such a rate comes
// from: a member card's type or a sign-bill company. A rate of 10 means full price, and a null
// rate in either lookup is read as 10. The functions on the lines share no state but the table, so
// WorkLinesDiscountedTotal sums whatever the last reset or applied rate left there.
// ApplyRateToWorkLines does not test its rate; IsValidRate is the separate test for that.
bool IsValidRate(double rate)
{
    return rate > 0 && rate <= 10;
}

QString InvalidRateText()
{
    return QStringLiteral("折扣必须大于0并且不能大于10！");
}

void ResetWorkLineRates()
{
    Exec(QStringLiteral("update ftjzmxlsb set zkd=10,zkhje=xsje,zkdj=yfhdj"));
}

void ApplyRateToWorkLines(double rate, RateScope scope)
{
    Transaction t;
    Query lines(QStringLiteral("select l.iid,l.sl,l.xsje,%1 as cyyf from ftjzmxlsb l order by l.iid")
                    .arg(TakesPartInDiscountsSql(QStringLiteral("l"))));
    lines.exec();
    struct Row {
        qint64 iid;
        double discount; // zkd
        Money discounted; // zkhje
    };
    // All lines are read before the first update, so the updates cannot disturb the query that
    // walks the same table.
    QList<Row> rows;
    while (lines.next()) {
        const bool takesPart = lines.toInt(QStringLiteral("cyyf")) != 0;
        const double quantity = lines.dbl(QStringLiteral("sl"));
        const Money total = lines.money(QStringLiteral("xsje"));
        // The two scopes treat the remaining lines differently. With a manual rate of 8, a line of
        // 50.00 that takes no part is written back as zkd 10 and zkhje 50.00, while AllLines
        // leaves such a line as it stands.
        if (scope == RateScope::ManualRate && quantity == 0)
            continue;
        if (takesPart)
            rows.append({lines.toInt64(QStringLiteral("iid")), rate, total.discounted(rate)});
        else if (scope == RateScope::ManualRate)
            rows.append({lines.toInt64(QStringLiteral("iid")), 10.0, total});
    }
    for (const Row& r : rows) {
        Query up(QStringLiteral("update ftjzmxlsb set zkd= :zkd,zkhje= :zkhje where iid= :iid"));
        up.bind(QStringLiteral("zkd"), r.discount)
            .bind(QStringLiteral("zkhje"), r.discounted)
            .bind(QStringLiteral("iid"), r.iid)
            .exec();
    }
    t.commit();
}

Money WorkLinesDiscountedTotal()
{
    return Money::fromVariant(Scalar(QStringLiteral("select sum(zkhje) as expr1001 from ftjzmxlsb")));
}

bool FindMemberCard(const QString& numberOrPhone, MemberCard* card)
{
    // On no match *card keeps its old contents; on a match it is reset before it is filled.
    Query q(QStringLiteral("select * from fkb where khkh= :khkh or tell= :tell"));
    q.bind(QStringLiteral("khkh"), numberOrPhone).bind(QStringLiteral("tell"), numberOrPhone);
    if (!q.exec().first())
        return false;
    *card = MemberCard {};
    card->cardNo = q.str(QStringLiteral("khkh"));
    card->holder = q.str(QStringLiteral("khmc"));
    card->type = q.str(QStringLiteral("klx"));
    card->kind = CardKindOfWord(q.str(QStringLiteral("kbz")));
    card->balance = q.money(QStringLiteral("ye"));

    // The loss mark is looked up by the number found, because the typed text may have been a
    // telephone number.
    Query lost(QStringLiteral("select gsflag from gsb where khkh= :khkh"));
    lost.bind(QStringLiteral("khkh"), card->cardNo);
    card->lost = lost.exec().first() && lost.str(QStringLiteral("gsflag")) == QStringLiteral("Y");

    Query type(QStringLiteral("select zk,sfymm from fyklxb where klx= :klx order by iid"));
    type.bind(QStringLiteral("klx"), card->type);
    // Without a type row typeFound, rate and needsPassword keep the defaults of an empty
    // MemberCard.
    if (type.exec().first()) {
        card->typeFound = true;
        card->rate = type.isNull(QStringLiteral("zk")) ? 10.0 : type.dbl(QStringLiteral("zk"));
        card->needsPassword = type.flag(QStringLiteral("sfymm"));
    }
    return true;
}

bool CheckManualDiscountPassword(const QString& typed)
{
    if (typed.isEmpty())
        return false;
    Query q(QStringLiteral("select ygbh from test3"));
    q.exec();
    // One matching row of test3 is enough.
    while (q.next())
        if (VerifyPassword(q.str(QStringLiteral("ygbh")), typed))
            return true;
    return false;
}

QString DiscountAmountProblem(Money amount, Money due)
{
    // Both ends are allowed: with 100.00 due, 0 and 100.00 pass and 100.01 is refused.
    if (amount < Money())
        return QStringLiteral("优惠金额不能小于0！");
    if (amount > due)
        return QStringLiteral("优惠金额不能大于应收金额！");
    return {};
}

QList<SignBillCompany> SignBillCompanies()
{
    QList<SignBillCompany> list;
    Query q(QStringLiteral("select * from qddwb order by iid"));
    q.exec();
    while (q.next())
        list.append({q.str(QStringLiteral("dwbh")), q.str(QStringLiteral("dwmc")),
            q.isNull(QStringLiteral("zkd")) ? 10.0 : q.dbl(QStringLiteral("zkd"))});
    return list;
}

bool FindSignBillCompany(const QString& companyNo, SignBillCompany* company)
{
    Query q(QStringLiteral("select * from qddwb where dwbh= :dwbh order by iid"));
    q.bind(QStringLiteral("dwbh"), companyNo);
    if (!q.exec().first())
        return false;
    *company = {q.str(QStringLiteral("dwbh")), q.str(QStringLiteral("dwmc")),
        q.isNull(QStringLiteral("zkd")) ? 10.0 : q.dbl(QStringLiteral("zkd"))};
    return true;
}
