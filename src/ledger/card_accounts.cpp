// Member-card accounts and their movements.
#include "ledger/card_accounts.h"

#include "core/db.h"
#include "ledger/ledger_log.h"
#include "platform/password/password.h"

namespace {

// Keeps the member-card accounts in fkb and the records that explain their changes: payment and
// recharge vouchers, points, refunds and reissues. Balance and points change through relative
// updates, several of them guarded by a condition, and the number of affected rows tells whether
// the change took place. A payment goes from VerifyCardPassword through CheckCardMayPay to
// ChargeCard and WriteCardVoucher. Taking a bill or an exchange back relies on those records and
// on CardNumberNow, which follows a card through later renumbering. Refusals are return values the
// caller must look at.
const QString kExchangeNormal = QStringLiteral("正常");
// Replaces the normal mark once an exchange has been taken back, so a row can pass from one to the
// other only once.
const QString kExchangeReversed = QStringLiteral("冲正");

} // namespace

// The word is what the kbz column stores, so changing it would leave existing cards without a
// recognised kind.
QString CardKindWord(CardKind kind)
{
    return kind == CardKind::StoredValue ? QStringLiteral("是") : QStringLiteral("否");
}

// Compares with CardKindWord itself, so reading and writing cannot drift apart. An unknown word
// gives no kind, and CheckCardMayPay then refuses the card for either kind.
std::optional<CardKind> CardKindOfWord(const QString& word)
{
    for (CardKind k : {CardKind::StoredValue, CardKind::WithoutStoredValue})
        if (word == CardKindWord(k))
            return k;
    return std::nullopt;
}

namespace {

// The card's row and what its type gives; false when there is no such card.
bool ReadPayingCard(const QString& cardNo, MemberCard* card)
{
    Query c(QStringLiteral("select khmc, sfzh, klx, kbz, ye, mm from fkb where khkh= :khkh"));
    c.bind(QStringLiteral("khkh"), cardNo).exec();
    const bool found = c.first();
    *card = MemberCard {};
    // The struct was just reset, so nothing of an earlier card remains. The number is set even
    // when no card is found.
    card->cardNo = cardNo;
    if (found) {
        card->idNumber = c.str(QStringLiteral("sfzh"));
        card->type = c.str(QStringLiteral("klx"));
        card->kind = CardKindOfWord(c.str(QStringLiteral("kbz")));
        card->balance = c.money(QStringLiteral("ye"));
        card->storedHash = c.str(QStringLiteral("mm"));
    }

    // Looked up by name; where several rows share it, the lowest iid decides.
    Query t(QStringLiteral("select sfymm, zk, jfl from fyklxb where klx= :klx order by iid"));
    t.bind(QStringLiteral("klx"), card->type).exec();
    if (t.first()) {
        card->typeFound = true;
        card->needsPassword = t.flag(QStringLiteral("sfymm"));
        // A type without a rate gives none; without a points rate, no points.
        card->rate = t.isNull(QStringLiteral("zk")) ? 10.0 : t.dbl(QStringLiteral("zk"));
        // jfl is a percentage: 5 becomes 0.05, the factor EarnedPoints expects.
        card->pointsRate = t.dbl(QStringLiteral("jfl")) / 100.0;
    } else {
        // With no card either, this stays false, so CheckCardMayPay answers that the card does not
        // exist instead of reporting a wrong password.
        card->needsPassword = found; // a card whose type is gone must still give its password
    }
    return found;
}

} // namespace

// Returns the hash that the password opened, as proof for later checks. The hash stays empty for a
// missing card, a wrong password and a card that needs no password alike, so an empty one does not
// mean the password was wrong.
VerifiedCardPassword VerifyCardPassword(const QString& cardNo, const QString& password)
{
    MemberCard card;
    VerifiedCardPassword out {cardNo, {}};
    // The stored password is a one-way hash: it is verified in code, never compared in SQL.
    if (ReadPayingCard(cardNo, &card) && card.needsPassword && VerifyPassword(card.storedHash, password))
        out.openedHash = card.storedHash;
    return out;
}

bool StillOpens(const VerifiedCardPassword& verified, const QString& cardNo, const QString& storedHash)
{
    // The first test keeps a failed verification from matching a card whose stored hash is empty.
    // The other two tie the proof to one card and to the password it has now.
    return !verified.openedHash.isEmpty() && verified.cardNo == cardNo && verified.openedHash == storedHash;
}

// Reads the hash afresh, for use when time has passed since the password was entered. A missing
// card or a null hash gives false.
bool CardPasswordStillOpens(const VerifiedCardPassword& verified, const QString& cardNo)
{
    const QVariant stored
        = Scalar(QStringLiteral("select mm from fkb where khkh= :khkh"), {{QStringLiteral("khkh"), cardNo}});
    return !stored.isNull() && StillOpens(verified, cardNo, stored.toString());
}

// Returns the refusal text, or an empty string when the card may pay. The tests run in order:
// password or existence, then loss, then kind, so a caller without the password learns nothing
// about loss or kind. The card is filled in either case.
QString CheckCardMayPay(CardKind kind, const QString& cardNo, const VerifiedCardPassword& verified, MemberCard* card)
{
    const bool found = ReadPayingCard(cardNo, card);
    // A card that needs its password and a wrong password share one message, while the plain "does
    // not exist" answer is left to the other branch.
    if (card->needsPassword) {
        // A password changed since it was verified no longer opens the card.
        if (!found || !StillOpens(verified, cardNo, card->storedHash))
            return QStringLiteral("卡号或密码不对！");
    } else if (!found) {
        return QStringLiteral("卡号不存在,不能消费！");
    }

    Query lost(QStringLiteral("select gsflag from gsb where khkh= :khkh"));
    lost.bind(QStringLiteral("khkh"), cardNo).exec();
    // A card may have several rows in gsb; one marked Y, in either case of the letter, is enough
    // to refuse it.
    while (lost.next())
        if (lost.str(QStringLiteral("gsflag")).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0) {
            card->lost = true;
            return QStringLiteral("此卡已挂失，不能消费！");
        }

    // kind is optional here, and an empty one differs from both kinds, so a card with an unknown
    // kbz is refused too.
    if (card->kind != kind)
        return kind == CardKind::StoredValue ? QStringLiteral("此卡不是储值卡！") : QStringLiteral("此卡不是非储值卡！");
    return {};
}

// False means that no row was charged, either because the card is missing or because its balance
// is too small. With 100 on the card, a charge of 80 leaves 20, and a second charge of 80 matches
// no row.
bool ChargeCard(const QString& cardNo, Money amount, Money* before)
{
    return LedgerOperation("card charge", [&] {
        // Read first, because the update below changes the balance that the caller gets as before.
        // A missing card gives zero.
        Query b(QStringLiteral("select ye from fkb where khkh= :khkh"));
        b.bind(QStringLiteral("khkh"), cardNo).exec();
        *before = b.first() ? b.money(QStringLiteral("ye")) : Money();
        // Relative and guarded, so a balance changed since the lookup can neither be overwritten nor overdrawn.
        Query u(QStringLiteral("update fkb set ye=ye- :amount where khkh= :khkh and ye>= :amount"));
        u.bind(QStringLiteral("amount"), amount).bind(QStringLiteral("khkh"), cardNo).exec();
        return u.rowsAffected() > 0;
    });
}

// Adds to the balance only; the cash total in cvalue is left alone. False means that not exactly
// one card matched.
bool CreditCard(const QString& cardNo, Money amount)
{
    return LedgerOperation("card credit", [&] {
        Query u(QStringLiteral("update fkb set ye=ye+ :ye where khkh= :khkh"));
        u.bind(QStringLiteral("ye"), amount).bind(QStringLiteral("khkh"), cardNo).exec();
        return u.rowsAffected() == 1;
    });
}

// Only records the payment; the balance itself is changed by ChargeCard. TakeBillCardMovementsBack
// later finds the row by bill number and returns the amount in yhhje, so that column must hold
// what was really charged.
void WriteCardVoucher(const CardVoucher& v)
{
    LedgerOperation("card voucher", [&] {
        Query(QStringLiteral(
                  "insert into xhpzhhz(xhpzh,khkh,khmc,yhhje,xye,jsr,rq,yye,yhje,sfzh,drq,xhzt,djh,fd,xhje,kzk,kbz) "
                  "values (:xhpzh,:khkh,:khmc,:yhhje,:xye,:jsr,:rq,:yye,:yhje,:sfzh,:drq,:xhzt,:djh,:fd,:xhje,:kzk,:kbz)"))
            .bind(QStringLiteral("xhpzh"), v.billNumber)
            .bind(QStringLiteral("khkh"), v.cardNo)
            .bind(QStringLiteral("khmc"), v.holder)
            .bind(QStringLiteral("yhhje"), v.charged)
            .bind(QStringLiteral("xye"), v.balanceAfter)
            .bind(QStringLiteral("jsr"), v.cashier)
            .bind(QStringLiteral("rq"), v.at)
            .bind(QStringLiteral("yye"), v.balanceBefore)
            .bind(QStringLiteral("yhje"), Money())
            .bind(QStringLiteral("sfzh"), QStringLiteral("  "))
            .bind(QStringLiteral("drq"), v.businessDate)
            .bind(QStringLiteral("xhzt"), QStringLiteral("正常消费"))
            .bind(QStringLiteral("djh"), v.orderNo)
            .bind(QStringLiteral("fd"), v.venue)
            .bind(QStringLiteral("xhje"), v.total)
            .bind(QStringLiteral("kzk"), v.rate)
            .bind(QStringLiteral("kbz"), CardKindWord(v.kind))
            .exec();
    });
}

// Gives a bracketed SQL expression for use inside a larger statement, whose caller must bind
// :points_rate. The table name goes in as text, so it must be a fixed name from code.
QString EarnedPointsSql(const QString& table)
{
    // money() yields ten-thousandths, hence the division: 2500000 is 250, and at a rate of 0.05
    // that line earns 12.5 points. Only lines whose item takes part in points count. total() gives
    // 0.0 rather than null when no line qualifies.
    return QStringLiteral("(select total(v) from (select money(l.zkhje) / 10000.0 * :points_rate as v from %1 l "
                          "where yes((select sfcyjf from sfxmb where xmmc= coalesce(l.xmmc,'') order by iid limit 1)) "
                          "order by l.iid, l.rowid))")
        .arg(table);
}

// pointsRate is the fraction from MemberCard, not the percentage stored with the card type.
double EarnedPoints(const QString& table, double pointsRate)
{
    Query q(QStringLiteral("select ") + EarnedPointsSql(table) + QStringLiteral(" as points"));
    q.bind(QStringLiteral("points_rate"), pointsRate);
    return q.first() ? q.dbl(QStringLiteral("points")) : 0.0;
}

void BookBillPoints(const QString& billNumber, const QString& cardNo, double points, const QDate& day,
    const QString& operatorName)
{
    // Written as a negation so that a NaN is turned away along with zero and negative points.
    if (!(points > 0))
        return;
    // The history row and the card's total must change together: taking the bill back subtracts
    // exactly the bcjf stored here.
    LedgerOperation("bill points", [&] {
        Query(QStringLiteral("insert into xfjfhzb(reallsh,khkh,bcjf,rq,czy) values(:reallsh,:khkh,:bcjf,:rq,:czy)"))
            .bind(QStringLiteral("reallsh"), billNumber)
            .bind(QStringLiteral("khkh"), cardNo)
            .bind(QStringLiteral("bcjf"), points)
            .bind(QStringLiteral("rq"), day)
            .bind(QStringLiteral("czy"), operatorName)
            .exec();
        // A relative update, so points booked by another window in the meantime are kept.
        Query(QStringLiteral("update fkb set kdhzjf=kdhzjf+ :kdhzjf where khkh= :khkh"))
            .bind(QStringLiteral("kdhzjf"), points)
            .bind(QStringLiteral("khkh"), cardNo)
            .exec();
    });
}

// Undoes a bill's effect on cards: the charge, the voucher and the points earned. settledAt is the
// moment from which later renumberings are followed. The result names the step that could not be
// done and, for a card that is gone, the number it had.
BillCardBackResult TakeBillCardMovementsBack(
    const QString& billNumber, bool paidByCard, bool storedValue, const QString& settledAt)
{
    return LedgerOperation("bill card movements back", [&]() -> BillCardBackResult {
        if (paidByCard) {
            // Copied out of the inner block so that the voucher query has ended before the row is
            // deleted below.
            QString stored;
            Money charged;
            {
                Query v(QStringLiteral("select * from xhpzhhz where xhpzh= :xhpzh"));
                v.bind(QStringLiteral("xhpzh"), billNumber);
                if (!v.first())
                    return {BillCardBack::VoucherMissing, {}};
                stored = v.str(QStringLiteral("khkh"));
                charged = v.money(QStringLiteral("yhhje"));
            }
            // Only a stored-value card was charged from its balance; for the other kind the
            // voucher is removed and no money moves.
            if (storedValue) {
                // The card gets back what it was charged, not a sum worked out again.
                const QString card = CardNumberNow(stored, settledAt);
                if (card.isEmpty())
                    return {BillCardBack::CardGone, stored};
                if (!CreditCard(card, charged))
                    return {BillCardBack::NotChanged, {}};
            }
            Query d(QStringLiteral("delete from xhpzhhz where xhpzh= :xhpzh"));
            d.bind(QStringLiteral("xhpzh"), billNumber).exec();
            // No row deleted means the voucher read above has gone in the meantime, so the step is
            // reported as not done.
            if (d.rowsAffected() < 1)
                return {BillCardBack::NotChanged, {}};
        }
        // Points rows are written only where a card earned them.
        Query p(QStringLiteral("select khkh, bcjf from xfjfhzb where reallsh= :reallsh order by rowid"));
        p.bind(QStringLiteral("reallsh"), billNumber).exec();
        while (p.next()) {
            // Each row names the card as it was numbered then, so the current number is looked up
            // before points are taken off.
            const QString card = CardNumberNow(p.str(QStringLiteral("khkh")), settledAt);
            if (card.isEmpty())
                return {BillCardBack::CardGone, p.str(QStringLiteral("khkh"))};
            Query u(QStringLiteral("update fkb set kdhzjf=kdhzjf- :kdhzjf where khkh= :khkh "));
            u.bind(QStringLiteral("kdhzjf"), p.dbl(QStringLiteral("bcjf"))).bind(QStringLiteral("khkh"), card).exec();
            if (u.rowsAffected() != 1)
                return {BillCardBack::NotChanged, {}};
        }
        // Deleted after the loop has used the rows; once they are gone, a repeated call has no
        // points left to subtract.
        Query(QStringLiteral("delete from xfjfhzb where reallsh= :reallsh"))
            .bind(QStringLiteral("reallsh"), billNumber)
            .exec();
        return {};
    });
}

namespace {

// Whether an issue date is later than `since`, compared as far as `since` goes (a day or a second);
// a card without an issue date is taken as the one.
const QString kIssuedLater = QStringLiteral("substr(coalesce(bkrq,''),1,length(:since)) > :since");

} // namespace

// Finds the number that the holder of a card at a given moment has today, or an empty text if that
// card is gone. Card 100 renumbered to 205 and later to 310 gives 310 for a bill settled before
// both changes, and 310 for card 205 if the moment lies between them.
QString CardNumberNow(const QString& number, const QString& moment)
{
    QString current = number;
    QString since = moment;
    // Each step is later than the one before, so the walk ends.
    for (;;) {
        // Takes the earliest reissue after the moment reached; an older one concerns a previous
        // holder of the same number.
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
        // Moving the moment forward makes the next step look only at what happened after this
        // reissue, including for a number used more than once.
        since = step.str(QStringLiteral("hkrq"));
    }
    // The last number must still exist, and its card must not have been issued after the moment
    // reached; otherwise the number now belongs to another card.
    Query card(QStringLiteral("select %1 as later from fkb where khkh= :khkh").arg(kIssuedLater));
    card.bind(QStringLiteral("khkh"), current).bind(QStringLiteral("since"), since);
    if (!card.first() || card.flag(QStringLiteral("later")))
        return {};
    return current;
}

// Returns the points left after the exchange, or nothing when the card is missing or has too few.
// No exchange row is written in that case.
std::optional<double> ExchangeCardPoints(const PointsExchange& e)
{
    return LedgerOperation("points exchange", [&]() -> std::optional<double> {
        // Taken from the stored points, and only while they cover the exchange.
        Query take(QStringLiteral("update fkb set kdhzjf=kdhzjf- :bcdhjf where khkh= :khkh and kdhzjf>= :bcdhjf"));
        // With 500 points, an exchange of 200 leaves 300; a further one of 400 matches no row.
        take.bind(QStringLiteral("bcdhjf"), e.points).bind(QStringLiteral("khkh"), e.cardNo).exec();
        if (take.rowsAffected() != 1)
            return std::nullopt;
        // Read after the deduction, so the history row and the caller get the total as it now
        // stands.
        const double left
            = Scalar(QStringLiteral("select kdhzjf from fkb where khkh= :khkh"), {{QStringLiteral("khkh"), e.cardNo}})
                  .toDouble();
        Query(QStringLiteral("insert into jfdhmxb(khkh,khmc,addr,tell,bcdhjf,yjf,rq,czy,bz,sm) "
                             "values(:khkh,:khmc,:addr,:tell,:bcdhjf,:yjf,:rq,:czy,:bz,:sm)"))
            .bind(QStringLiteral("khkh"), e.cardNo)
            .bind(QStringLiteral("khmc"), e.holder)
            .bind(QStringLiteral("addr"), e.address)
            .bind(QStringLiteral("tell"), e.phone)
            .bind(QStringLiteral("bcdhjf"), e.points)
            .bind(QStringLiteral("yjf"), left)
            .bind(QStringLiteral("rq"), e.day)
            .bind(QStringLiteral("czy"), e.operatorName)
            .bind(QStringLiteral("bz"), kExchangeNormal)
            .bind(QStringLiteral("sm"), e.remark)
            .exec();
        return left;
    });
}

// False covers a missing exchange, a card that is gone, a row already reversed and a card that
// could not be credited.
bool ReverseCardPointsExchange(qint64 exchangeId)
{
    return LedgerOperation("points exchange reversal", [&] {
        Query row(QStringLiteral("select khkh,bcdhjf,rq from jfdhmxb where iid= :iid"));
        row.bind(QStringLiteral("iid"), exchangeId);
        if (!row.first())
            return false;
        // The card that exchanged, never one issued later under its number.
        const QString card = CardNumberNow(row.str(QStringLiteral("khkh")), row.str(QStringLiteral("rq")));
        const double points = row.dbl(QStringLiteral("bcdhjf"));
        // Tested before the row is marked, so an exchange whose card is gone keeps its normal
        // mark.
        if (card.isEmpty())
            return false;
        // Only a row still "正常" is reversed: a second window cannot give the points back twice.
        Query mark(QStringLiteral("update jfdhmxb set bz= :bz where iid= :iid and bz= :normal"));
        // The mark comes before the points are given. When two windows try at once, only the one
        // whose update changes the row goes on.
        mark.bind(QStringLiteral("bz"), kExchangeReversed)
            .bind(QStringLiteral("iid"), exchangeId)
            .bind(QStringLiteral("normal"), kExchangeNormal)
            .exec();
        if (mark.rowsAffected() != 1)
            return false;
        Query give(QStringLiteral("update fkb set kdhzjf=kdhzjf+ :kdhzjf where khkh= :khkh"));
        give.bind(QStringLiteral("kdhzjf"), points).bind(QStringLiteral("khkh"), card).exec();
        return give.rowsAffected() == 1;
    });
}

// Takes the password already hashed. Cash paid and balance credited go into separate columns,
// cvalue and ye, and may differ. The points total is not set here, so it starts at the column's
// default.
void OpenCardAccount(const NewCardAccount& c)
{
    LedgerOperation("card issue", [&] {
        Query(QStringLiteral(
                  "insert into "
                  "fkb(khkh,khmc,sfzh,addr,tell,bkrq,cvalue,mm,ye,dbkrq,jsr,csrq,kzk,fd,kbz,bzsm,klx,ygxm,ygtcje) "
                  "values(:khkh,:khmc,:sfzh,:addr,:tell,:bkrq,:cvalue,:mm,:ye,:dbkrq,:jsr,:csrq,:kzk,:fd,:kbz,"
                  ":bzsm,:klx,:ygxm,:ygtcje)"))
            .bind(QStringLiteral("khkh"), c.cardNo)
            .bind(QStringLiteral("khmc"), c.holder)
            .bind(QStringLiteral("sfzh"), QString())
            .bind(QStringLiteral("addr"), QString())
            .bind(QStringLiteral("tell"), c.phone)
            .bind(QStringLiteral("bkrq"), c.issued)
            .bind(QStringLiteral("cvalue"), c.cash)
            .bind(QStringLiteral("mm"), c.passwordHash)
            .bind(QStringLiteral("ye"), c.balance)
            .bind(QStringLiteral("dbkrq"), c.businessDate)
            .bind(QStringLiteral("jsr"), c.operatorName)
            .bind(QStringLiteral("csrq"), c.birthday)
            .bind(QStringLiteral("kzk"), c.rate)
            .bind(QStringLiteral("fd"), c.venue)
            .bind(QStringLiteral("kbz"), CardKindWord(c.kind))
            .bind(QStringLiteral("bzsm"), c.remark)
            .bind(QStringLiteral("klx"), c.type)
            .bind(QStringLiteral("ygxm"), c.staffName)
            .bind(QStringLiteral("ygtcje"), c.staffCommission)
            .exec();
    });
}

// Changes the holder's details and leaves balance, cash total and points alone. Without a password
// hash the stored password stays.
void EditCardAccount(const CardDetails& c)
{
    LedgerOperation("card edit", [&] {
        Query card(QStringLiteral("update fkb set khmc= :khmc,tell= :tell,bkrq= :bkrq,")
            + (c.passwordHash ? QStringLiteral("mm= :mm,") : QString())
            + QStringLiteral("csrq= :csrq,kzk= :kzk,bzsm= :bzsm,kbz= :kbz,klx= :klx where khkh= :khkh"));
        card.bind(QStringLiteral("khmc"), c.holder)
            .bind(QStringLiteral("tell"), c.phone)
            .bind(QStringLiteral("bkrq"), c.issued)
            .bind(QStringLiteral("csrq"), c.birthday)
            .bind(QStringLiteral("kzk"), c.rate)
            .bind(QStringLiteral("bzsm"), c.remark)
            .bind(QStringLiteral("kbz"), CardKindWord(c.kind))
            .bind(QStringLiteral("klx"), c.type)
            .bind(QStringLiteral("khkh"), c.cardNo);
        // Must follow the same condition as the statement text above, because :mm exists there
        // only when a new hash was given.
        if (c.passwordHash)
            card.bind(QStringLiteral("mm"), *c.passwordHash);
        card.exec();
        // Only the issue voucher takes the new name; vouchers of later recharges keep the name
        // they were written with.
        Query(QStringLiteral("update czpzb set khmc= :khmc where khkh= :khkh and fkbz= :fkbz"))
            .bind(QStringLiteral("khmc"), c.holder)
            .bind(QStringLiteral("khkh"), c.cardNo)
            .bind(QStringLiteral("fkbz"), QStringLiteral("是"))
            .exec();
    });
}

// Only records the movement; RechargeCardBalance changes the card. czje is what the card was
// credited and xsje the cash received, which may differ.
void WriteRechargeVoucher(const RechargeVoucher& v)
{
    LedgerOperation("recharge voucher", [&] {
        // The issue voucher carries its mark; a recharge's is the column's default "否".
        Query q(QStringLiteral("insert into czpzb(czpzh,khkh,khmc,sfzh,yye,xye,czrq,czje,jsr,dczrq,xsje,fkbz,fd) "
                               "values(:czpzh,:khkh,:khmc,:sfzh,:yye,:xye,:czrq,:czje,:jsr,:dczrq,:xsje,:fkbz,:fd)"));
        q.bind(QStringLiteral("czpzh"), v.number)
            .bind(QStringLiteral("khkh"), v.cardNo)
            .bind(QStringLiteral("khmc"), v.holder)
            .bind(QStringLiteral("sfzh"), v.idText)
            .bind(QStringLiteral("yye"), v.before)
            .bind(QStringLiteral("xye"), v.after)
            .bind(QStringLiteral("czrq"), v.at)
            .bind(QStringLiteral("czje"), v.credit)
            .bind(QStringLiteral("jsr"), v.operatorName)
            .bind(QStringLiteral("dczrq"), v.businessDate)
            .bind(QStringLiteral("xsje"), v.cash)
            .bind(QStringLiteral("fd"), v.venue)
            .bind(QStringLiteral("fkbz"), v.atIssue ? QStringLiteral("是") : QStringLiteral("否"))
            .exec();
    });
}

// expectedBefore is the balance the caller read. If that was 100 and another window has since
// charged 30, the stored 70 does not match, nothing changes and false comes back; the caller must
// read the card again before another try.
bool RechargeCardBalance(const QString& cardNo, Money credit, Money cash, Money expectedBefore, const QString& venue)
{
    return LedgerOperation("card recharge", [&] {
        // Relative and guarded: a change by another window since the caller's read is never overwritten.
        Query up(QStringLiteral("update fkb set ye=ye+ :credit,cvalue=cvalue+ :cash,fd= :fd "
                                "where khkh= :khkh and kbz= :kbz and ye= :ye"));
        // Credit and cash are added separately: paying 500 for a credit of 600 raises ye by 600
        // and cvalue by 500. The condition on kbz keeps cards without stored value out.
        up.bind(QStringLiteral("credit"), credit)
            .bind(QStringLiteral("cash"), cash)
            .bind(QStringLiteral("fd"), venue)
            .bind(QStringLiteral("khkh"), cardNo)
            .bind(QStringLiteral("kbz"), CardKindWord(CardKind::StoredValue))
            .bind(QStringLiteral("ye"), expectedBefore)
            .exec();
        return up.rowsAffected() == 1;
    });
}

// Returns the number of rows deleted, 0 when there was no such card. Vouchers and reissue history
// stay, and CardNumberNow then finds no card under the number.
int CloseCardAccount(const QString& cardNo)
{
    return LedgerOperation("card close", [&] {
        Query d(QStringLiteral("delete from fkb where khkh= :khkh"));
        d.bind(QStringLiteral("khkh"), cardNo).exec();
        return d.rowsAffected();
    });
}

// Removes the issue voucher and records the refund. The account row is not touched here;
// CloseCardAccount deletes it.
void RecordCardRefund(const QString& cardNo, const QString& holder, Money amount, const QDate& day,
    const QString& operatorName)
{
    LedgerOperation("card refund", [&] {
        Query(QStringLiteral("delete from czpzb where khkh= :khkh and fkbz= :fkbz"))
            .bind(QStringLiteral("khkh"), cardNo)
            .bind(QStringLiteral("fkbz"), QStringLiteral("是"))
            .exec();
        Query(QStringLiteral("insert into tkb(khkh,khmc,tkje,tkrq,czy) values(:khkh,:khmc,:tkje,:tkrq,:czy)"))
            .bind(QStringLiteral("khkh"), cardNo)
            .bind(QStringLiteral("khmc"), holder)
            .bind(QStringLiteral("tkje"), amount)
            .bind(QStringLiteral("tkrq"), day)
            .bind(QStringLiteral("czy"), operatorName)
            .exec();
    });
}

// Gives the card a new number and password and writes the gzkgs row that CardNumberNow later
// follows. Payment vouchers, earned points and exchanges keep the old number, so they can be
// traced only through that row.
CardRenumbered RenumberCard(const QString& oldNo, const QString& newNo, const QString& passwordHash,
    const QDateTime& at, const QString& remark, const QString& operatorName)
{
    return LedgerOperation("card reissue", [&] {
        // Balance and cash total are left as stored: a payment or recharge since the lookup must not be undone.
        Query renumber(QStringLiteral("update fkb set khkh= :new_khkh,mm= :mm where khkh= :khkh"));
        renumber.bind(QStringLiteral("new_khkh"), newNo)
            .bind(QStringLiteral("mm"), passwordHash)
            .bind(QStringLiteral("khkh"), oldNo);
        // Anything but one changed row means that there is no card under the old number to
        // reissue.
        if (renumber.exec().rowsAffected() != 1)
            return CardRenumbered::CardNotOne;

        // Table names cannot be bound as parameters, so they are put into the text from this fixed
        // list. A card without rows in a table is no error.
        for (const char* table : {"xs_jfb", "xs_jfbbak", "xf_jfmxb"})
            Query(QStringLiteral("update %1 set khkh= :new_khkh where khkh= :khkh").arg(QLatin1String(table)))
                .bind(QStringLiteral("new_khkh"), newNo)
                .bind(QStringLiteral("khkh"), oldNo)
                .exec();

        // Copied from the card after its update, so it is looked up by the new number and xmm
        // receives the new hash. bkrq must be carried along, because CardNumberNow compares it to
        // tell this card from a later one with the same number.
        Query history(QStringLiteral("insert into gzkgs(ybh,xbh,khmc,tell,xmm,ye,hkrq,bkrq,sfzh,cvalue,bz,jsr,addr) "
                                     "select :ybh,khkh,khmc,tell,mm,ye,:hkrq,bkrq,sfzh,cvalue,:bz,:jsr,addr from fkb "
                                     "where khkh= :xbh"));
        history.bind(QStringLiteral("ybh"), oldNo)
            .bind(QStringLiteral("hkrq"), at)
            .bind(QStringLiteral("bz"), remark)
            .bind(QStringLiteral("jsr"), operatorName)
            .bind(QStringLiteral("xbh"), newNo);
        // Without this row the old number could no longer be followed to the new one, so its
        // absence is reported as a failure.
        if (history.exec().rowsAffected() != 1)
            return CardRenumbered::HistoryNotWritten;
        return CardRenumbered::Done;
    });
}

// A password verified earlier stops opening the card once the hash differs, since StillOpens
// compares with the stored one.
bool SetCardPassword(const QString& cardNo, const QString& passwordHash)
{
    return LedgerOperation("card password", [&] {
        Query u(QStringLiteral("update fkb set mm= :mm where khkh= :khkh"));
        u.bind(QStringLiteral("mm"), passwordHash).bind(QStringLiteral("khkh"), cardNo).exec();
        return u.rowsAffected() == 1;
    });
}

void SyncCardRatesWithTypes()
{
    LedgerOperation("card type rates", [] {
        // The where clause leaves out cards whose type no longer exists; for them the subquery
        // would give null and wipe their rate.
        Exec(QStringLiteral("update fkb set kzk=(select zk from fyklxb where fyklxb.klx=fkb.klx) "
                            "where klx in (select klx from fyklxb)"));
    });
}
