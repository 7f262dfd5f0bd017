// The venue's expenses ("ZC" documents).
#include "staff/expenses.h"

#include "core/db.h"
#include "core/routines.h"

namespace {

// Checks expenses and stores them in x_zcb. Adding and changing first run check(), which turns the
// typed date and amount into a CheckedExpense, and then bind the same eight values through
// bindExpense(). A refusal comes back as text before anything is written. Counting and clearing
// share one date condition, so the number shown to the user and the rows deleted follow the same
// rule.
struct CheckedExpense {
    QDate date;
    double amount = 0;
};

// Returns the first refusal that applies, or an empty string. The values in out are usable only in
// the latter case.
QString check(const Expense& e, CheckedExpense* out)
{
    if (e.number.isEmpty())
        return QStringLiteral("自动单号不能为空！");
    if (e.date.isEmpty())
        return QStringLiteral("单据日期不能为空！");
    if (e.amount.isEmpty())
        return QStringLiteral("金额不能为空！");
    // Blanks around the date are accepted, but a day that does not exist, such as 2024-02-30,
    // gives an invalid date and is refused.
    out->date = QDate::fromString(e.date.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!out->date.isValid())
        return QStringLiteral("单据日期不是有效的日期：") + e.date;
    if (!ParseNumber(e.amount, &out->amount))
        return QStringLiteral("金额必须是数字！");
    if (!InAmountRange(out->amount))
        return AmountRangeText(QStringLiteral("金额"));
    if (e.remark.size() > 250)
        return QStringLiteral("备注不能超过250个字符！");
    return {};
}

// Insert and update use the same eight parameter names, so a new column has to be added here and
// in both statements.
void bindExpense(Query& q, const Expense& e, const CheckedExpense& c)
{
    q.bind(QStringLiteral("djh"), e.number)
        .bind(QStringLiteral("drq"), c.date)
        .bind(QStringLiteral("sqr"), e.staff)
        .bind(QStringLiteral("zy"), e.summary)
        .bind(QStringLiteral("je"), c.amount)
        .bind(QStringLiteral("bzsm"), e.remark)
        .bind(QStringLiteral("czy"), e.operatorName)
        .bind(QStringLiteral("sgdh"), e.handNumber);
}

bool numberUsed(const QString& number)
{
    return Scalar(QStringLiteral("select count(*) as expr1001 from x_zcb where djh= :djh  "),
               {{QStringLiteral("djh"), number}})
               .toInt()
        > 0;
}

QVariantMap range(const QDate& from, const QDate& to)
{
    return {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}};
}

} // namespace

ExpenseSaveResult AddExpense(const Expense& expense)
{
    ExpenseSaveResult r;
    CheckedExpense c;
    r.refusal = check(expense, &c);
    if (!r.refusal.isEmpty())
        return r;
    Expense e = expense;
    // The number test and the insert belong to one transaction, opened only after the input has
    // passed.
    Transaction t(QStringLiteral("add expense"));
    if (numberUsed(e.number)) {
        const QString next = NextExpenseNumber();
        // Compared before e.number is overwritten. If both were 7 and the next is 8, both become
        // 8; a hand number of A1 stays.
        if (e.handNumber == e.number)
            e.handNumber = next;
        e.number = next;
        r.renumbered = true;
    }
    Query q(QStringLiteral(
        "insert into x_zcb(djh,drq,sqr,zy,je,bzsm,czy,sgdh) values(:djh,:drq,:sqr,:zy,:je,:bzsm,:czy,:sgdh)"));
    bindExpense(q, e, c);
    q.exec();
    t.commit();
    r.number = e.number;
    r.handNumber = e.handNumber;
    return r;
}

QString UpdateExpense(const Expense& e)
{
    CheckedExpense c;
    if (QString refusal = check(e, &c); !refusal.isEmpty())
        return refusal;
    Query q(QStringLiteral(
        "update x_zcb set drq= :drq,sqr= :sqr,zy= :zy,je= :je,bzsm= :bzsm,czy= :czy,sgdh= :sgdh where djh= :djh "));
    bindExpense(q, e, c);
    q.exec();
    // No row carries this number any more, for example because it was deleted while the dialog was
    // open.
    if (q.rowsAffected() == 0)
        return QStringLiteral("单据号为") + e.number + QStringLiteral("的支出已不存在！");
    return {};
}

void DeleteExpense(qint64 iid)
{
    Exec(QStringLiteral("delete from x_zcb where iid= :iid "), {{QStringLiteral("iid"), iid}});
}

int CountExpenses(const QDate& from, const QDate& to)
{
    return Scalar(QStringLiteral("select count(*) from x_zcb where drq>= :from and drq<= :to "), range(from, to))
        .toInt();
}

int ClearExpenses(const QDate& from, const QDate& to)
{
    Transaction t(QStringLiteral("clear expenses"));
    const int n = Exec(QStringLiteral("delete from x_zcb where drq>= :from and drq<= :to "), range(from, to));
    t.commit();
    return n;
}
