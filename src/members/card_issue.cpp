// Issuing a card and saving changes to one: the checks, and the rows written in one transaction.
#include "members/card_issue.h"

#include <QDateTime>

#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "core/settings.h"
#include "ledger/card_accounts.h"
#include "ledger/commission.h"
#include "members/card_records.h"
#include "platform/password/password.h"

namespace {

// Turns the typed text of a card form into rows of the card tables, and reads a card back into the
// same form. A Check function parses the form into a CardPlan, where an empty refusal means go on;
// IssueCard and SaveCard run that check again themselves, settle the password, and only then open
// a transaction. From there on amounts, holder and card number come from the plan, while type,
// phone, date and remark still come from the form. A DbError raised inside the transaction becomes
// a refusal text, whereas one raised by the checks reaches the caller.
const QString kIssueFailed = QStringLiteral("发卡失败，请核对一下数据后，再重新发卡");
// Used for cards without stored value; kIssueFailed is the stored-value counterpart.
const QString kPlainIssueFailed = QStringLiteral("操作失败，请核对一下数据后，再重新办卡");
const QString kSaveFailed = QStringLiteral("数据修改失败，请核对一下数据后，再重新修改");

// Tries the formats in turn, the bare date last, and takes the first that fits. A text with only
// hours and minutes gets zero seconds, and a bare date gets midnight. The result is invalid when
// none fits, which checkFields turns into a refusal.
QDateTime parseCardDate(const QString& text)
{
    for (const char* f : {"yyyy-MM-dd H:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd H:mm", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(text.trimmed(), QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    return {};
}

// An amount field: empty takes `empty`; refused when it is no number or below the floor.
bool readAmount(const QString& text, Money empty, Money* out)
{
    // With the Money() that the callers here pass, a blank field counts as zero and is accepted.
    if (text.trimmed().isEmpty()) {
        *out = empty;
        return true;
    }
    // The sign is tested before rounding, and a refused text leaves *out as it was.
    const auto v = ParseAmount(text);
    if (!v || *v < Money())
        return false;
    *out = v->rounded(2);
    return true;
}

// The field's label goes in front, so 收现金额 gives 收现金额必须是不小于0的数字！
QString notBelowZero(const QString& field)
{
    return field + QStringLiteral("必须是不小于0的数字！");
}

// The checks both the issue and the save run on the fields of the form.
bool checkFields(const CardForm& f, CardPlan* p)
{
    // The first failing check supplies the refusal. A birthday may be blank; 12-11 has five
    // characters and passes, 1-1 has three and is refused. The last branch also does work:
    // readAmount stores the commission in the plan while testing it, so p->commission is filled
    // only once birthday and date have passed.
    if (!f.birthday.isEmpty() && f.birthday.size() != 5)
        p->refusal = QStringLiteral("生日输入格式不对,应输入像如下格式(12-11)长度为5位");
    else if (!parseCardDate(f.date).isValid())
        p->refusal = QStringLiteral("办卡日期不是有效的日期！");
    else if (!readAmount(f.commission, Money(), &p->commission))
        p->refusal = notBelowZero(QStringLiteral("员工提成所得"));
    return p->refusal.isEmpty();
}

// Keeps a card from being written with a type that fyklxb has no row for.
bool typeExists(const QString& type)
{
    return Scalar(QStringLiteral("select count(*) from fyklxb where klx= :klx"), {{QStringLiteral("klx"), type}})
               .toInt()
        > 0;
}

} // namespace

// Hours below ten get no leading zero, as in 9:05:00, which the first format of parseCardDate
// reads back.
QString CardDateText(const QDateTime& dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd H:mm:ss"));
}

// The checks run in a fixed order and stop at the first failure, so a plan with a refusal may be
// only partly filled. Cash and spendable are read for stored-value types alone; for other types
// they keep the default Money, whatever the form holds.
CardPlan CheckCardIssue(const CardForm& f)
{
    CardPlan p;
    p.cardNo = CardNumber(f.cardNo);
    // A blank name becomes the card number, so the card, register and voucher rows still carry a
    // holder.
    p.holder = f.holder.trimmed().isEmpty() ? p.cardNo : f.holder.trimmed();
    p.storedValue = CardTypeIsStoredValue(f.type);
    // A number of exactly kCardNumberLength characters still passes.
    if (p.cardNo.size() > kCardNumberLength) {
        p.refusal = QStringLiteral("卡号长度不能超过20位");
        return p;
    }
    if (p.cardNo.isEmpty()) {
        p.refusal = QStringLiteral("客户卡号不能为空！");
        return p;
    }
    if (f.type.isEmpty() || !typeExists(f.type)) {
        p.refusal = QStringLiteral("请先选择会员类型！");
        return p;
    }
    if (p.storedValue) {
        // readAmount would take a blank as zero, so a blank cash field has to be refused first. A
        // typed 0 passes, and the card can then still be issued with a spendable amount of its
        // own.
        if (f.cash.trimmed().isEmpty()) {
            p.refusal = QStringLiteral("员工充值不能为空！");
            return p;
        }
        if (!readAmount(f.cash, Money(), &p.cash)) {
            p.refusal = notBelowZero(QStringLiteral("收现金额"));
            return p;
        }
        // An empty spendable amount takes the cash.
        const auto spend = Money::parse(f.spendable.trimmed().isEmpty() ? f.cash : f.spendable);
        // Zero is tested after rounding to two decimals, so 0.004 is refused here instead of
        // opening a card with 0.00. A blank field with cash 100 gives 100; a blank field with cash
        // 0 is refused as zero.
        if (spend && spend->rounded(2).isZero()) {
            p.refusal = QStringLiteral("储值卡可消费金额不能为零");
            return p;
        }
        // What remains to refuse is text that is no number and amounts still negative after
        // rounding, such as -5.
        if (!spend || *spend < Money()) {
            p.refusal = QStringLiteral("可消费金额必须是大于0的数字！");
            return p;
        }
        p.spendable = spend->rounded(2);
    }
    // Searches with the number as CardNumber returned it, which is also the form IssueCard writes.
    if (Scalar(QStringLiteral("select count(*) from fkb where khkh= :khkh"), {{QStringLiteral("khkh"), p.cardNo}})
            .toInt()
        > 0) {
        p.refusal = QStringLiteral("卡号不能重复！");
        return p;
    }
    if (!checkFields(f, &p))
        return p;
    // Reached only when nothing was refused; IssueCard uses it to choose between the given
    // password and the default one.
    p.needsPassword = CardTypeNeedsPassword(f.type);
    return p;
}

// Password and date are settled before the transaction opens, so those refusals leave nothing to
// undo. Apart from a DbError, a missing voucher number is the one refusal found after rows have
// been written, and it returns ahead of the commit.
CardPlan IssueCard(const CardForm& f, const QString& password, QString* voucherNo)
{
    CardPlan p = CheckCardIssue(f);
    if (!p.refusal.isEmpty())
        return p;
    // The password argument is ignored when the type needs none; the default card password then
    // goes through the same empty and length tests.
    const QString clear = p.needsPassword ? password : DefaultCardPassword();
    if (clear.isEmpty()) {
        // A plain card's dialog closed without a password ends the issue without a word.
        p.silent = !p.storedValue;
        // The dash keeps refusal non-empty, because an empty one means the card was issued; silent
        // marks it as not for display.
        p.refusal = p.silent ? QStringLiteral("-") : QStringLiteral("密码不能为空！");
        return p;
    }
    // Measured on the clear text, before hashing: seven characters pass, eight are refused.
    if (clear.size() > 7) {
        p.refusal = QStringLiteral("密码长度错误(不能超过7位),请重输！");
        return p;
    }
    const QString passwordHash = HashPassword(clear);
    const QDateTime issued = parseCardDate(f.date);
    // Dropping the name for a plain card also drops its commission further down, whatever the form
    // holds.
    const QString staff = p.storedValue ? f.staffName.trimmed() : QString();
    // Falls back on today's date while no valid business date is set.
    const QDate business = BusinessDate.isValid() ? BusinessDate : Clock::today();

    try {
        Transaction t;
        NewCardAccount card;
        card.cardNo = p.cardNo;
        card.holder = p.holder;
        card.phone = f.phone.trimmed();
        card.issued = issued;
        // Cash is what was paid and balance what can be spent; the two may differ, as with 100
        // paid for 120 spendable.
        card.cash = p.cash;
        card.passwordHash = passwordHash;
        card.balance = p.spendable;
        card.businessDate = business;
        card.operatorName = CurOperatorName;
        card.birthday = f.birthday;
        card.rate = 0.0;
        card.venue = AppSettings().branchCode;
        card.kind = p.storedValue ? CardKind::StoredValue : CardKind::WithoutStoredValue;
        card.remark = f.remark;
        card.type = f.type;
        card.staffName = staff;
        // A commission typed without a staff name is not stored on the card.
        card.staffCommission = staff.isEmpty() ? Money() : p.commission;
        OpenCardAccount(card);
        // The card starts as not lost; ReportCardLost later switches this row to Y.
        Query(QStringLiteral("insert into gsb(khkh,sfzh,gsflag) values(:khkh,:sfzh,:gsflag)"))
            .bind(QStringLiteral("khkh"), p.cardNo)
            .bind(QStringLiteral("sfzh"), p.holder)
            .bind(QStringLiteral("gsflag"), QStringLiteral("N"))
            .exec();
        // For a plain card both amounts are the plan's untouched defaults.
        Query(QStringLiteral(
                  "insert into bkpzh(khkh,bkrq,khmc,jbr,cvalue,ye) values(:khkh,:bkrq,:khmc,:jbr,:cvalue,:ye)"))
            .bind(QStringLiteral("khkh"), p.cardNo)
            .bind(QStringLiteral("bkrq"), issued)
            .bind(QStringLiteral("khmc"), p.holder)
            .bind(QStringLiteral("jbr"), CurOperatorName)
            .bind(QStringLiteral("cvalue"), p.cash)
            .bind(QStringLiteral("ye"), p.spendable)
            .exec();
        if (p.storedValue) {
            // Without a number the function returns before the commit, so the card, register and
            // voucher rows written above are not committed.
            const auto number = NextRechargeVoucherNo();
            if (!number) {
                p.refusal = RechargeVouchersUsedUpText();
                return p;
            }
            RechargeVoucher v;
            v.number = *number;
            v.cardNo = p.cardNo;
            v.holder = p.holder;
            v.before = p.spendable;
            v.after = p.spendable;
            v.at = Clock::now();
            // The credit is the spendable amount and not the cash: 100 paid for 120 spendable
            // gives credit 120 and cash 100.
            v.credit = p.spendable;
            v.operatorName = CurOperatorName;
            v.businessDate = business;
            v.cash = p.cash;
            v.venue = AppSettings().branchCode;
            v.atIssue = true;
            WriteRechargeVoucher(v);
            if (voucherNo)
                *voucherNo = *number;
            // Booked inside the same transaction, so a failure here also stops the card from being
            // committed.
            if (!staff.isEmpty())
                BookCardIssueCommission({staff, p.cardNo, p.commission, p.cash}, Clock::today());
        }
        t.commit();
    } catch (const DbError&) {
        p.refusal = p.storedValue ? kIssueFailed : kPlainIssueFailed;
    }
    return p;
}

// Unlike the issue check, a blank holder stays blank, and the amounts are read for both kinds with
// a blank counting as zero. The card's row is read as well, because two of the rules below set the
// stored card against the type now chosen.
CardPlan CheckCardSave(const CardForm& f)
{
    CardPlan p;
    p.cardNo = CardNumber(f.cardNo);
    p.holder = f.holder.trimmed();
    if (CardIsLost(p.cardNo)) {
        p.refusal = QStringLiteral("此卡已挂失！");
        return p;
    }
    if (p.cardNo.isEmpty()) {
        p.refusal = QStringLiteral("客户卡号不能为空！");
        return p;
    }
    if (f.type.isEmpty() || !typeExists(f.type)) {
        p.refusal = QStringLiteral("会员类型不能为空！");
        return p;
    }
    Query card(QStringLiteral("select * from fkb where  khkh=:khkh"));
    card.bind(QStringLiteral("khkh"), p.cardNo).exec();
    if (!card.first()) {
        p.refusal = QStringLiteral("旧密码输入错误!");
        return p;
    }
    p.storedValue = CardTypeIsStoredValue(f.type);
    // A stored-value card may become a plain one only at a zero balance. With 50 left in ye the
    // change is refused, so no spendable money ends up on a card without stored value.
    if (!p.storedValue && card.str(QStringLiteral("kbz")) == StoredValueWord(true)
        && !card.money(QStringLiteral("ye")).isZero()) {
        p.refusal = QStringLiteral("此卡是储值卡且余额不为零，不能改为非储值卡类型！");
        return p;
    }
    if (!readAmount(f.cash, Money(), &p.cash)) {
        p.refusal = notBelowZero(QStringLiteral("收现金额"));
        return p;
    }
    if (!readAmount(f.spendable, Money(), &p.spendable)) {
        p.refusal = notBelowZero(QStringLiteral("可消费金额"));
        return p;
    }
    if (!checkFields(f, &p))
        return p;
    // Counting the old type as well keeps a switch to a type without a password from skipping the
    // old-password check.
    p.needsPassword = CardTypeNeedsPassword(card.str(QStringLiteral("klx"))) || CardTypeNeedsPassword(f.type);
    return p;
}

// Goes through check, password and writing in that order and returns at the first refusal. When no
// password is needed, both password arguments are ignored and no hash is handed to the edit.
CardPlan SaveCard(const CardForm& f, const QString& oldPassword, const QString& newPassword)
{
    CardPlan p = CheckCardSave(f);
    if (!p.refusal.isEmpty())
        return p;
    QString passwordHash;
    if (p.needsPassword) {
        if (oldPassword.isEmpty() || newPassword.isEmpty()) {
            p.refusal = QStringLiteral("密码不能为空！");
            return p;
        }
        // The column mm holds a hash, so the old password has to go through VerifyPassword;
        // comparing the texts would not match.
        const QString stored = Scalar(QStringLiteral("select mm from fkb where khkh= :khkh"),
            {{QStringLiteral("khkh"),
                p.cardNo}}).toString();
        if (!VerifyPassword(stored, oldPassword)) {
            p.refusal = QStringLiteral("旧密码输入错误!");
            return p;
        }
        if (newPassword.size() > 7) {
            p.refusal = QStringLiteral("密码长度错误(不能超过7位),请重输！");
            return p;
        }
        passwordHash = HashPassword(newPassword);
    }
    const QDateTime issued = parseCardDate(f.date);
    try {
        Transaction t;
        // Neither cash nor balance is handed to EditCardAccount. The amounts typed in the form go
        // to the bkpzh row, and the cash also to the commission update.
        CardDetails card;
        card.cardNo = p.cardNo;
        card.holder = p.holder;
        card.phone = f.phone.trimmed();
        card.issued = issued;
        card.birthday = f.birthday;
        card.rate = 0.0;
        card.remark = f.remark;
        card.kind = p.storedValue ? CardKind::StoredValue : CardKind::WithoutStoredValue;
        card.type = f.type;
        if (p.needsPassword)
            card.passwordHash = passwordHash;
        EditCardAccount(card);
        // Relies on CheckCardSave having turned away a lost card, since gsflag is set to N here
        // along with the new holder.
        Query(QStringLiteral("update gsb set sfzh= :sfzh,gsflag= :gsflag where khkh= :khkh"))
            .bind(QStringLiteral("sfzh"), p.holder)
            .bind(QStringLiteral("gsflag"), QStringLiteral("N"))
            .bind(QStringLiteral("khkh"), p.cardNo)
            .exec();
        // Matches on the card number alone, so if a card has several vouchers they get the same
        // values, with the current operator as jbr.
        Query(QStringLiteral("update bkpzh set bkrq= :bkrq,khmc= :khmc,jbr= :jbr,cvalue= :cvalue,ye= :ye where khkh= :khkh"))
            .bind(QStringLiteral("bkrq"), issued)
            .bind(QStringLiteral("khmc"), p.holder)
            .bind(QStringLiteral("jbr"), CurOperatorName)
            .bind(QStringLiteral("cvalue"), p.cash)
            .bind(QStringLiteral("ye"), p.spendable)
            .bind(QStringLiteral("khkh"), p.cardNo)
            .exec();
        // A blank staff name skips the update, leaving a commission booked earlier as it is.
        if (!f.staffName.trimmed().isEmpty())
            UpdateCardIssueCommission({f.staffName.trimmed(), p.cardNo, p.commission, p.cash});
        t.commit();
    } catch (const DbError&) {
        p.refusal = kSaveFailed;
    }
    return p;
}

// Reads the card by its number and writes its columns out as the text the form's fields hold, so
// the result can go back through CheckCardSave.
CardLookup LookUpCard(const QString& typedCardNo)
{
    CardLookup l;
    const QString cardNo = CardNumber(typedCardNo);
    if (cardNo.isEmpty()) {
        l.refusal = QStringLiteral("查询客户卡号信息时，卡号不能为空!");
        return l;
    }
    Query q(QStringLiteral("select * from fkb where khkh=:khkh  "));
    q.bind(QStringLiteral("khkh"), cardNo).exec();
    if (!q.first()) {
        l.refusal = QStringLiteral("没有找到您需要的数据！");
        return l;
    }
    l.storedValue = CardTypeIsStoredValue(q.str(QStringLiteral("klx")));
    // The kind stored on the card must agree with the kind its type has now. A card marked
    // stored-value whose type is now plain is refused here, although its row exists.
    if (q.str(QStringLiteral("kbz")) != StoredValueWord(l.storedValue)) {
        l.refusal = QStringLiteral("没有找到您需要查询的数据，请您确认的选择的卡类型正确或卡号输入正确");
        return l;
    }
    CardForm& f = l.form;
    f.type = q.str(QStringLiteral("klx"));
    f.cardNo = cardNo;
    f.holder = q.str(QStringLiteral("khmc"));
    f.phone = q.str(QStringLiteral("tell"));
    f.cash = q.money(QStringLiteral("cvalue")).toShortText();
    f.spendable = q.money(QStringLiteral("ye")).toShortText();
    f.date = CardDateText(q.dateTime(QStringLiteral("bkrq")));
    f.birthday = q.str(QStringLiteral("csrq"));
    f.staffName = q.str(QStringLiteral("ygxm"));
    f.commission = q.money(QStringLiteral("ygtcje")).toShortText();
    f.remark = q.str(QStringLiteral("bzsm"));
    return l;
}
