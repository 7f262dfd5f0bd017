// Recharging a stored-value card: the checks, and the voucher and balance written in one transaction.
#pragma once

#include <QString>

#include "core/money.h"

// The recharge window's fields: the card as it was looked up, and the amounts typed.
struct RechargeRequest {
    QString cardNo; // the card the lookup found; empty when none was looked up
    QString holder; // 客户姓名 shown
    QString phone; // 联系号码 shown
    QString shownBalance; // 余额 shown
    QString cash; // 收现
    QString credit; // 可消费金额
};

struct RechargeResult {
    QString refusal; // empty when recharged
    QString voucherNo;
    Money before, after, cash, credit; // the balances the transaction wrote
};

// Refuses a lost, missing or plain card, amounts that are no number (credit > 0, cash ≥ 0) and a
// shown balance that is no longer the stored one; otherwise raises the balance and the cash total
// relatively, guarded to exactly this stored-value card, and writes the voucher. Throws nothing.
RechargeResult RechargeCard(const RechargeRequest& request);

// The refusal of a balance changed since the lookup.
QString StaleBalanceText();
