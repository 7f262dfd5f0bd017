// The guests' wine storage: deposits and their take-out, wine customers and wine-card numbers.
#include "wine/wine_records.h"

#include <QRegularExpression>

#include <cmath>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/routines.h"

namespace {

// Texts are stored as typed; an empty box stores an empty text, never Null.
QString text(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

// Blanks alone count as empty. Only the test trims; the caller goes on with the text as typed.
void requireFilled(const QString& text, const QString& message, const QString& field = {})
{
    if (text.trimmed().isEmpty())
        throw WineRefused(message, field);
}

// SQLite keeps any length; the screens keep what the columns were made for.
void requireFits(
    const QString& table, const QString& column, const QString& text, const QString& label, const QString& field = {})
{
    // TooLongText answers with the refusal message itself, and an empty answer means the text
    // fits.
    if (const QString refusal = TooLongText(table, column, text, label); !refusal.isEmpty())
        throw WineRefused(refusal, field);
}

// Turns the quantity box into a number in two stages, each with its own message: first the text
// must convert to a finite number, then that number must lie in the permitted range. The range
// test therefore never sees infinity or NaN.
double parseQuantity(const QString& text)
{
    double v = 0;
    if (text.trimmed().isEmpty() || !ParseNumber(text, &v) || !std::isfinite(v))
        throw WineRefused(QStringLiteral("“数量”不是有效的数字：%1").arg(text), deposit_field::quantity);
    if (!InQuantityRange(v))
        throw WineRefused(QuantityRangeText(QStringLiteral("数量")), deposit_field::quantity);
    return v;
}

// The label goes into the message and the field tells the form which box to focus. The search
// passes no field, so its refusals name none.
QDateTime parseDate(const QString& text, const QString& label, const QString& field = {})
{
    const QDateTime dt = ParseDepositDate(text);
    if (!dt.isValid())
        throw WineRefused(QStringLiteral("“%1”不是有效的日期：%2").arg(label, text), field);
    return dt;
}

// The values every deposit write shares, checked and converted before anything is written.
QVariantMap depositValues(const DepositInput& in)
{
    // The date and quantity are converted before the length checks, so a bad date is reported
    // ahead of a text that is too long.
    const QDateTime depositedAt = parseDate(in.dateText, QStringLiteral("存入时间"), deposit_field::date);
    const double quantity = parseQuantity(in.quantityText);
    const QString table = QStringLiteral("x_cqjb");
    requireFits(table, QStringLiteral("jkbh"), in.cardNo, QStringLiteral("卡号/编号"), deposit_field::card);
    requireFits(table, QStringLiteral("khxm"), in.customerName, QStringLiteral("客户姓名"), deposit_field::name);
    requireFits(table, QStringLiteral("lxdh"), in.phone, QStringLiteral("联系电话"), deposit_field::phone);
    requireFits(table, QStringLiteral("jlmc"), in.wineName, QStringLiteral("酒类名称"));
    requireFits(table, QStringLiteral("dw"), in.unit, QStringLiteral("单位"));
    requireFits(table, QStringLiteral("jsr"), in.handler, QStringLiteral("经手人"));
    requireFits(table, QStringLiteral("jby"), in.barStaff, QStringLiteral("酒吧员"));
    requireFits(table, QStringLiteral("bzsm"), in.remark, QStringLiteral("备注说明"));
    // The display text joins both boxes as typed: "2024-5-1" and "20:30:00" give "2024-5-1
    // 20:30:00". Its length is checked after joining, since that is what the column receives.
    const QString depositTimeText = in.dateText + QLatin1Char(' ') + in.timeText;
    requireFits(table, QStringLiteral("crxssj"), depositTimeText, QStringLiteral("存入时间"), deposit_field::date);
    // The keys double as the placeholder names in the statements of SaveDeposit and UpdateDeposit,
    // so a renamed key must change there too. The one parsed date fills both drq and crdrq, and
    // the handler fills both cjr and jsr. Number, state and take-out stamps are absent because
    // only a new deposit sets them here; UpdateDeposit must leave them alone.
    return {
        {QStringLiteral("drq"), dates::toDb(depositedAt)},
        {QStringLiteral("crdrq"), dates::toDb(depositedAt)},
        {QStringLiteral("khxm"), text(in.customerName)},
        {QStringLiteral("lxdh"), text(in.phone)},
        {QStringLiteral("jkbh"), text(in.cardNo)},
        {QStringLiteral("crsj"), text(in.timeText)},
        {QStringLiteral("crxssj"), depositTimeText},
        {QStringLiteral("cjr"), text(in.handler)},
        {QStringLiteral("sl"), quantity},
        {QStringLiteral("dw"), text(in.unit)},
        {QStringLiteral("jsr"), text(in.handler)},
        {QStringLiteral("jby"), text(in.barStaff)},
        {QStringLiteral("bzsm"), text(in.remark)},
        {QStringLiteral("jlmc"), text(in.wineName)},
    };
}

bool isUniqueViolation(const DbError& e)
{
    // Recognises the case by SQLite's wording, "UNIQUE constraint failed", so it depends on
    // e.text() carrying the database's own message.
    return e.text().contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive);
}

} // namespace

QDateTime ParseDepositDate(const QString& text)
{
    const QString t = text.trimmed();
    // Each format must match the whole text, so the order does not matter: "2024-5-1 9:05" fails
    // the first and fits the second. A date alone becomes midnight, and an impossible day such as
    // "2024-2-30" fits none and yields an invalid value.
    for (const char* format : {"yyyy-M-d", "yyyy-M-d H:m", "yyyy-M-d H:m:s"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid())
            return dt;
    }
    return {};
}

// Works in two phases. All checks throw WineRefused before the transaction opens; after that, a
// taken number is no exception but a result with saved false and a fresh number. Database errors
// other than a uniqueness conflict pass on to the caller.
DepositSaveResult SaveDeposit(const DepositInput& in)
{
    requireFilled(in.cardNo, QStringLiteral("卡号/编号不能为空！"), deposit_field::card);
    requireFilled(in.dateText, QStringLiteral("存入时间不能为空！"), deposit_field::date);
    requireFilled(in.customerName, QStringLiteral("客户姓名不能为空！"), deposit_field::name);
    requireFilled(in.phone, QStringLiteral("联系电话不能为空！"), deposit_field::phone);
    requireFilled(in.quantityText, QStringLiteral("数量不能为空！"), deposit_field::quantity);
    QVariantMap v = depositValues(in);
    v.insert(QStringLiteral("djh"), text(in.voucherNo));
    // A new deposit has not been taken out: both take-out values start as Null and the display
    // text as empty, the same blank state SetDepositState restores.
    v.insert(QStringLiteral("qcdrq"), QVariant());
    v.insert(QStringLiteral("qcsj"), QVariant());
    v.insert(QStringLiteral("qcxssj"), QStringLiteral(""));
    v.insert(QStringLiteral("zt"), kNotTakenOut);

    DepositSaveResult result;
    try {
        Transaction t;
        // The number on the printed voucher must be the stored one: a taken number writes nothing.
        if (Scalar(QStringLiteral("select count(*) as expr1001 from x_cqjb where djh= :djh"),
                {{QStringLiteral("djh"), in.voucherNo}})
                .toInt()
            > 0) {
            // Nothing has been written at this point; the commit only ends the transaction before
            // the next number is fetched.
            t.commit();
            result.nextNumber = NextDepositNumber();
            return result;
        }
        // The map must supply each of the 19 placeholders: 14 come from depositValues and five
        // were added above.
        Exec(QStringLiteral(
                 "insert into "
                 "x_cqjb(djh,drq,khxm,lxdh,jkbh,crdrq,crsj,crxssj,qcdrq,qcsj,qcxssj,cjr,sl,dw,jsr,jby,zt,bzsm,jlmc)"
                 " values(:djh,:drq,:khxm,:lxdh,:jkbh,:crdrq,:crsj,:crxssj,:qcdrq,:qcsj,:qcxssj,:cjr,:sl,:dw,:jsr,:jby,"
                 ":zt,:bzsm,:jlmc)"),
            v);
        // A customer is recognised by the exact phone alone. A known phone keeps its stored name
        // and remark, even if this deposit carries another name.
        if (Scalar(QStringLiteral("select count(*) as expr1001 from x_cjrb where lxdh= :lxdh"),
                {{QStringLiteral("lxdh"), in.phone}})
                .toInt()
            == 0) {
            Exec(QStringLiteral("insert into x_cjrb(lxdh,khxm,bzsm) values(:lxdh,:khxm,:bzsm)"),
                {{QStringLiteral("lxdh"), text(in.phone)}, {QStringLiteral("khxm"), text(in.customerName)},
                    {QStringLiteral("bzsm"), QStringLiteral("")}});
        }
        t.commit();
    } catch (const DbError& e) {
        // Another station stored the same number between the check and the insert.
        if (!isUniqueViolation(e))
            throw;
        // The transaction object was destroyed on leaving the try block, so the new number is
        // fetched outside it.
        result.nextNumber = NextDepositNumber();
        return result;
    }
    // Reached only after the commit, so saved is never true for a deposit that was not stored.
    result.saved = true;
    return result;
}

// Runs the same conversions and length checks as a new deposit but skips the required-box checks.
// The voucher number in the input is ignored.
void UpdateDeposit(qint64 iid, const DepositInput& in)
{
    QVariantMap v = depositValues(in);
    v.insert(QStringLiteral("iid"), iid);
    const int n = Exec(
        QStringLiteral(
            "update x_cqjb set drq= :drq,khxm= :khxm,lxdh= :lxdh,jkbh= :jkbh,crdrq= :crdrq,crsj= :crsj,crxssj= :crxssj "
            " ,cjr= :cjr,sl= :sl,dw= :dw,jsr= :jsr,jby= :jby,bzsm= :bzsm,jlmc= :jlmc where iid= :iid"),
        v);
    // No row matched the key, for example because another station deleted the deposit while the
    // dialog was open.
    if (n == 0)
        throw WineRefused(QStringLiteral("这条存酒记录已经不存在，没有修改任何数据！"));
}

// A key that no longer exists deletes nothing and raises no error, unlike UpdateDeposit and
// SetDepositState.
void DeleteDeposit(qint64 iid)
{
    Exec(QStringLiteral("delete from x_cqjb where iid= :iid"), {{QStringLiteral("iid"), iid}});
}

void SetDepositState(qint64 iid, const QString& state)
{
    requireFilled(state, QStringLiteral("状态不能为空！"));
    requireFits(QStringLiteral("x_cqjb"), QStringLiteral("zt"), state, QStringLiteral("当前状态"));
    QVariantMap v {{QStringLiteral("zt"), state}, {QStringLiteral("iid"), iid}};
    // Only the exact text of kTakenOut sets the stamps. Choosing it again for a deposit already
    // taken out replaces the earlier stamps with the present time.
    if (state == kTakenOut) {
        // The clock is read once so that all three stamps describe the same moment, even around
        // midnight.
        const QDateTime now = Clock::now();
        // The trip through text drops the milliseconds: 21:15:08.640 becomes 21:15:08, in step
        // with the display text below.
        const QTime wholeSeconds
            = QTime::fromString(now.time().toString(QStringLiteral("HH:mm:ss")), QStringLiteral("HH:mm:ss"));
        v.insert(QStringLiteral("qcdrq"), dates::toDb(now.date()));
        // A time of day alone: the date part is the calendar's day zero.
        v.insert(QStringLiteral("qcsj"), dates::toDb(QDateTime(QDate(1899, 12, 30), wholeSeconds)));
        v.insert(QStringLiteral("qcxssj"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    } else {
        // Going back to another state wipes the stamps, so a deposit not taken out never shows an
        // old take-out time.
        v.insert(QStringLiteral("qcdrq"), QVariant());
        v.insert(QStringLiteral("qcsj"), QVariant());
        v.insert(QStringLiteral("qcxssj"), QStringLiteral(""));
    }
    const int n = Exec(
        QStringLiteral("update x_cqjb set zt= :zt,qcdrq= :qcdrq,qcsj= :qcsj,qcxssj= :qcxssj where iid= :iid"), v);
    if (n == 0)
        throw WineRefused(QStringLiteral("这条存酒记录已经不存在，没有修改任何数据！"));
}

// Builds the condition step by step: each filled box appends its own clause and binds its
// parameter in the same branch, so text and parameters stay matched. The map is added to and not
// cleared, so it should arrive empty.
QString DepositSearchStatement(const DepositFilter& f, QVariantMap* params)
{
    // The brackets keep the later "and" clauses applying to both the name and the phone; without
    // them a name match would slip past the other filters.
    QString sql = QStringLiteral("select * from x_cqjb where (khxm like :khxm or lxdh= :lxdh)");
    // "王" becomes "王%" and finds names that begin with it. An empty box becomes "%", which matches
    // every name that is not Null.
    params->insert(QStringLiteral("khxm"), f.nameOrPhone + QLatin1Char('%'));
    params->insert(QStringLiteral("lxdh"), f.nameOrPhone);
    if (!f.card.isEmpty()) {
        sql += QStringLiteral(" and jkbh= :jkbh ");
        params->insert(QStringLiteral("jkbh"), f.card);
    }
    if (!f.fromText.isEmpty()) {
        // Only the day counts: "2024-5-1 18:00" still searches from midnight of 1 May.
        const QDate from = parseDate(f.fromText, QStringLiteral("存入日期从")).date();
        sql += QStringLiteral(" and crdrq>= :from ");
        params->insert(QStringLiteral("from"), dates::toDb(QDateTime(from, QTime(0, 0))));
    }
    if (!f.toText.isEmpty()) {
        // Up to the end of the last day, also for deposits typed with a time of day.
        const QDate to = parseDate(f.toText, QStringLiteral("到")).date();
        // The upper bound is the next midnight and is excluded: "2024-5-31" gives crdrq < 1 June
        // 00:00, so a deposit at 23:59 on the 31st is found.
        sql += QStringLiteral(" and crdrq< :before ");
        params->insert(QStringLiteral("before"), dates::toDb(QDateTime(to.addDays(1), QTime(0, 0))));
    }
    // Any other state is compared exactly, so an empty state looks for deposits whose zt is empty.
    if (f.state != QStringLiteral("所有")) {
        sql += QStringLiteral(" and zt= :zt ");
        params->insert(QStringLiteral("zt"), f.state);
    }
    return sql + QStringLiteral(" order by djh");
}

// ---- customers ----

namespace {
// Checks lengths only. Required boxes are left to AddWineCustomer, as the update does not demand
// them.
void checkCustomer(const QString& customerName, const QString& phone, const QString& remark)
{
    const QString table = QStringLiteral("x_cjrb");
    requireFits(table, QStringLiteral("khxm"), customerName, QStringLiteral("存酒人姓名"), deposit_field::name);
    requireFits(table, QStringLiteral("lxdh"), phone, QStringLiteral("联系电话"), deposit_field::phone);
    requireFits(table, QStringLiteral("bzsm"), remark, QStringLiteral("备注说明"));
}

void checkCardNumber(const QString& cardNo, const QString& remark)
{
    requireFits(
        QStringLiteral("x_jkb"), QStringLiteral("jkbh"), cardNo, QStringLiteral("卡号/编号"), deposit_field::card);
    requireFits(QStringLiteral("x_jkb"), QStringLiteral("bzsm"), remark, QStringLiteral("备注说明"));
}

// Deletes and inserts in two statements, so the caller must hold a transaction; otherwise a failed
// insert would lose the old row. The new row gets a new iid from the database, and the count in
// ImportWineCardRows relies on that.
void replaceCardNumber(const QString& cardNo, const QString& remark)
{
    Exec(QStringLiteral("delete from x_jkb where jkbh= :jkbh"), {{QStringLiteral("jkbh"), cardNo}});
    Exec(QStringLiteral("insert into x_jkb(jkbh,bzsm) values(:jkbh,:bzsm) "),
        {{QStringLiteral("jkbh"), text(cardNo)}, {QStringLiteral("bzsm"), text(remark)}});
}
} // namespace

void AddWineCustomer(const QString& customerName, const QString& phone, const QString& remark)
{
    requireFilled(customerName, QStringLiteral("存酒人姓名不能为空！"), deposit_field::name);
    requireFilled(phone, QStringLiteral("联系电话不能为空！"), deposit_field::phone);
    checkCustomer(customerName, phone, remark);
    // The checks come first, so a refused customer never opens a transaction. Delete and insert
    // belong together: the old entry must survive if the insert fails.
    Transaction t;
    Exec(QStringLiteral("delete from x_cjrb where lxdh= :lxdh"), {{QStringLiteral("lxdh"), phone}});
    Exec(QStringLiteral("insert into x_cjrb(khxm,lxdh,bzsm) values(:khxm,:lxdh,:bzsm) "),
        {{QStringLiteral("khxm"), text(customerName)}, {QStringLiteral("lxdh"), text(phone)},
            {QStringLiteral("bzsm"), text(remark)}});
    t.commit();
}

// Changes the row in place, so it keeps its iid, and other rows with the same phone are not
// replaced as they are when adding. A missing key changes nothing and raises no error.
void UpdateWineCustomer(qint64 iid, const QString& customerName, const QString& phone, const QString& remark)
{
    checkCustomer(customerName, phone, remark);
    Exec(QStringLiteral("update x_cjrb set khxm= :khxm,lxdh= :lxdh,bzsm= :bzsm where iid= :iid"),
        {{QStringLiteral("khxm"), text(customerName)}, {QStringLiteral("lxdh"), text(phone)},
            {QStringLiteral("bzsm"), text(remark)}, {QStringLiteral("iid"), iid}});
}

void DeleteWineCustomer(qint64 iid)
{
    Exec(QStringLiteral("delete from x_cjrb where iid= :iid"), {{QStringLiteral("iid"), iid}});
}

// ---- card numbers ----

void AddWineCardNumber(const QString& cardNo, const QString& remark)
{
    requireFilled(cardNo, QStringLiteral("卡号不能为空！"), deposit_field::card);
    checkCardNumber(cardNo, remark);
    Transaction t;
    replaceCardNumber(cardNo, remark);
    t.commit();
}

// Keeps the row and its iid, where adding would delete and insert. Lengths are checked; a key that
// no longer exists goes unreported.
void UpdateWineCardNumber(qint64 iid, const QString& cardNo, const QString& remark)
{
    checkCardNumber(cardNo, remark);
    Exec(QStringLiteral("update x_jkb set jkbh= :jkbh,bzsm= :bzsm where iid= :iid"),
        {{QStringLiteral("jkbh"), text(cardNo)}, {QStringLiteral("bzsm"), text(remark)}, {QStringLiteral("iid"), iid}});
}

void DeleteWineCardNumber(qint64 iid)
{
    Exec(QStringLiteral("delete from x_jkb where iid= :iid"), {{QStringLiteral("iid"), iid}});
}

// Stores all usable rows in one transaction. A number that is too long costs only its own row,
// which is listed in the result, while a database error abandons the whole import.
CardImportResult ImportWineCardRows(const QList<QStringList>& rows, const std::function<void(int)>& progress)
{
    CardImportResult result;
    // A size of zero or less switches the length check below off.
    const int size = dataModule().ColumnSize(QStringLiteral("x_jkb"), QStringLiteral("jkbh"));
    // A row may be shorter than the sheet; a missing cell reads as empty text, so a number without
    // a remark is still imported.
    auto cell
        = [](const QStringList& row, int column) { return column < row.size() ? row.at(column).trimmed() : QString(); };
    // Lives outside the try block so that the error message can name the row being handled. It is
    // still 0 if the failure comes before the first row.
    int current = 0;
    try {
        Transaction t;
        // Keys only grow: the rows above the largest key are this import's, one for each number
        // it stored, however often the number stands in the sheet.
        const qint64 before = Scalar(QStringLiteral("select coalesce(max(iid), 0) from x_jkb")).toLongLong();
        // Index 0 is passed over and not imported. Messages use worksheet numbering, which starts
        // at 1, so index 1 is reported as row 2.
        for (int r = 1; r < rows.size(); ++r) {
            current = r + 1;
            const QString cardNo = cell(rows.at(r), 0);
            if (cardNo.isEmpty())
                continue;
            if (size > 0 && cardNo.size() > size) {
                result.rejected << QStringLiteral("第%1行：卡号“%2”超过%3个字符").arg(current).arg(cardNo).arg(size);
                continue;
            }
            if (progress)
                progress(current);
            // A repeated number replaces its earlier row, so the last remark wins. If the largest
            // key was 40 and A1, A2, A1 receive 41, 42 and 43, row 41 is deleted again and the
            // count below gives 2.
            replaceCardNumber(cardNo, cell(rows.at(r), 1));
        }
        const QVariantMap after {{QStringLiteral("iid"), before}};
        result.imported = Scalar(QStringLiteral("select count(*) from x_jkb where iid > :iid"), after).toInt();
        t.commit();
    } catch (const DbError& e) {
        // Nothing of the import is kept, so a count or list of rejected rows gathered so far would
        // mislead; ok stays false.
        result.imported = 0;
        result.rejected.clear();
        result.message = QStringLiteral("第%1行导入失败，没有导入任何卡号：%2").arg(current).arg(e.text());
        return result;
    }
    // Rejected rows do not make the import fail: it is ok even when every row was left out, and
    // the message then lists them.
    result.ok = true;
    result.message = QStringLiteral("导入成功，共导入%1个卡号/编号").arg(result.imported);
    if (!result.rejected.isEmpty())
        result.message += QStringLiteral("\n以下行没有导入：\n") + result.rejected.join(QLatin1Char('\n'));
    return result;
}
