// Recharging a stored-value card: the checks, and the voucher and balance written in one transaction.
#include "members/card_recharge.h"

#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "core/settings.h"
#include "ledger/card_accounts.h"
#include "members/card_records.h"
#include "members/members_commands.h"

// Checks a recharge request, then re-reads the balance, takes a voucher number, raises the balance
// and writes the voucher in one transaction. Every refusal returns early with its text set and
// before the commit, so the order of the checks decides which message the operator sees. The text
// below serves both places where the balance can turn out to have changed: the comparison with the
// shown amount and the guarded update.
QString StaleBalanceText()
{
    return QStringLiteral("此卡余额已经变动，请重新查询此卡后再充值！");
}

RechargeResult RechargeCard(const RechargeRequest& r)
{
    RechargeResult out;
    const QString cardNo = CardNumber(r.cardNo);
    if (cardNo.isEmpty()) {
        out.refusal = QStringLiteral("请先进行查询！");
        return out;
    }
    if (CardIsLost(cardNo)) {
        out.refusal = QStringLiteral("此卡已挂失!");
        return out;
    }
    if (r.credit.trimmed().isEmpty()) {
        out.refusal = QStringLiteral("本次充值金额不能为空!");
        return out;
    }
    const auto credit = ParseAmount(r.credit);
    // Rounded before the comparison: "0.004" becomes 0.00 and is refused, though it is greater
    // than zero as typed.
    if (!credit || credit->rounded(2) <= Money()) {
        out.refusal = QStringLiteral("可消费金额必须是大于0的数字！");
        return out;
    }
    const auto cash = ParseAmount(r.cash);
    // Cash may be zero and need not equal the credit: cash 100 with credit 120 raises a balance of
    // 50 to 170.
    if (!cash || *cash < Money()) {
        out.refusal = QStringLiteral("收现金额必须是不小于0的数字！");
        return out;
    }
    const auto shown = Money::parse(r.shownBalance);
    if (!shown) {
        out.refusal = QStringLiteral("请先进行查询！");
        return out;
    }
    out.credit = credit->rounded(2);
    out.cash = cash->rounded(2);
    try {
        Transaction t(QStringLiteral("recharge"));
        // The kbz condition makes a plain card return no row, so it gets the same refusal as a
        // missing one.
        Query card(QStringLiteral("select ye from fkb where khkh= :khkh and kbz= :kbz"));
        card.bind(QStringLiteral("khkh"), cardNo).bind(QStringLiteral("kbz"), StoredValueWord(true)).exec();
        if (!card.first()) {
            out.refusal = QStringLiteral("会员不存在!");
            return out;
        }
        out.before = card.money(QStringLiteral("ye"));
        // If the window shows 50 and a payment has since left 30, the operator must look the card
        // up again before recharging.
        if (out.before != *shown) {
            out.refusal = StaleBalanceText();
            return out;
        }
        const auto number = NextRechargeVoucherNo();
        if (!number) {
            out.refusal = RechargeVouchersUsedUpText();
            return out;
        }
        // The balance just read goes along as the expected one. On false the return skips the
        // commit and no voucher is written.
        if (!RechargeCardBalance(cardNo, out.credit, out.cash, out.before, AppSettings().branchCode)) {
            out.refusal = StaleBalanceText();
            return out;
        }
        out.after = out.before + out.credit;
        out.voucherNo = *number;
        RechargeVoucher v;
        v.number = out.voucherNo;
        v.cardNo = cardNo;
        v.holder = r.holder;
        v.idText = r.phone;
        v.before = out.before;
        v.after = out.after;
        v.at = Clock::now();
        v.credit = out.credit;
        v.operatorName = CurOperatorName;
        // The same fallback as in NextRechargeVoucherNo, so the voucher's business date agrees
        // with the date inside its number; the time above is the real clock.
        v.businessDate = BusinessDate.isValid() ? BusinessDate : Clock::today();
        v.cash = out.cash;
        v.venue = AppSettings().branchCode;
        WriteRechargeVoucher(v);
        t.commit();
    } catch (const DbError&) {
        // The balances and voucher number may already be filled in, so the result is reset to keep
        // a failed recharge from carrying them.
        out = RechargeResult();
        out.refusal = FailureText(
            QStringLiteral("充值失败，请核对一下数据后，再重新充值"), std::current_exception(), lcMembers, "recharge");
    }
    return out;
}
