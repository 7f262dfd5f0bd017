// Receipts of bills settled earlier: the reprint and the debt list's preview.
#include "checkout/settled_bill_receipts.h"

#include "checkout/receipts.h"
#include "core/dates.h"
#include "core/db.h"
#include "ledger/payment_methods.h"
#include "platform/report/report.h"

namespace {

// Category, subcategory, then key: each category prints as one group with its subtotal.
const QString kReceiptLineOrder = QStringLiteral(" order by dl collate gbk, xl collate gbk, iid");

// Amounts print in their shortest form, as the checkout's own receipt prints them ("155", not "155.00").
struct Amounts {
    Money shown; // qsdje
    QString extraCaption; // QRLabel22
    QString extra; // qyfje
    QString changeCaption; // QRLabel24
    QString change; // qzl
};

// The texts both receipts take from the bill's first line, the company and the amounts.
void FillFromLines(BandedReport& r, const ReportRows& lines, const QString& roomColumn, const QString& billColumn,
    const QString& method, const Amounts& a)
{
    // With no lines, value(0) gives an empty map, so the texts read from it come out blank instead
    // of failing.
    const QVariantMap first = lines.value(0);
    auto text = [&first](const char* c) { return first.value(QString::fromLatin1(c)).toString(); };
    r.setRows(lines);
    FillReceiptCompany(r);
    // The two callers read different columns here: the reprint passes fjmc and reallsh, the debt
    // preview fjh and zdlsh.
    r.setText(QStringLiteral("qrfjh"), first.value(roomColumn).toString());
    r.setText(QStringLiteral("qrsj"),
        dates::dateTimeFrom(first.value(QStringLiteral("djsj"))).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    r.setText(QStringLiteral("qrzt"), method);
    r.setText(QStringLiteral("qzdlsh"), first.value(billColumn).toString());
    r.setText(QStringLiteral("qfwy"), text("fwy"));
    r.setText(QStringLiteral("qrs"), text("rs"));
    r.setText(QStringLiteral("qjzr"), text("jzr"));
    r.setText(QStringLiteral("qsgdh"), text("sgdh"));
    r.setText(QStringLiteral("qsdje"), a.shown.toShortText());
    // Empty texts are written too, so these four labels do not depend on what an earlier fill left
    // on the same form.
    r.setText(QStringLiteral("QRLabel22"), a.extraCaption);
    r.setText(QStringLiteral("qyfje"), a.extra);
    r.setText(QStringLiteral("QRLabel24"), a.changeCaption);
    r.setText(QStringLiteral("qzl"), a.change);
}

struct Header {
    QString method, cardNo;
    Money total, settled, discount, voucher; // xsje, zkhje, sgsryhje, zjje
};

// A bill without a header row gives empty texts and zero amounts; callers get no sign that it was
// not found.
Header ReadHeader(const QString& billNumber)
{
    Header h;
    Query q(QStringLiteral("select * from ftxhhzb where reallsh= :reallsh"));
    q.bind(QStringLiteral("reallsh"), billNumber);
    if (q.first()) {
        h.method = q.str(QStringLiteral("jzfs"));
        h.cardNo = q.str(QStringLiteral("khkh"));
        h.total = q.money(QStringLiteral("xsje"));
        h.settled = q.money(QStringLiteral("zkhje"));
        h.discount = q.money(QStringLiteral("sgsryhje"));
        h.voucher = q.money(QStringLiteral("zjje"));
    }
    return h;
}

} // namespace

BandedReport& FillBillReprint(const QString& billNumber)
{
    const ReportRows lines
        = LoadReportRows(QStringLiteral("select * from ftxhmxb where reallsh= :reallsh") + kReceiptLineOrder,
            {{QStringLiteral("reallsh"), billNumber}});
    const Header h = ReadHeader(billNumber);
    // The header stores the payment method as its caption, so it is mapped back before the form
    // and the second amount are chosen.
    const PaymentMethod method = MethodOfCaption(h.method);
    const bool stored = method == MethodStoredCard;
    BandedReport& r = stored ? cardCheckoutReceipt().report() : checkoutReceipt().report();
    Amounts a;
    // The main amount is the one after discount. With xsje 175, sgsryhje 20 and zkhje 155 the
    // reprint shows 155 and, beside it, the discount of 20.
    a.shown = h.settled;
    // A voucher bill shows its voucher part in the second amount, and its discount field is not
    // looked at. A zero part leaves both caption and amount blank.
    if (method == MethodCashVoucher) {
        if (!h.voucher.isZero()) {
            a.extra = h.voucher.toShortText();
            a.extraCaption = QStringLiteral("其中赠卷金额");
        }
    } else if (!h.discount.isZero()) {
        a.extra = h.discount.toShortText();
        a.extraCaption = QStringLiteral("优惠金额：");
    }
    // The change caption and amount were left empty in a, so the reprint blanks the change line.
    FillFromLines(r, lines, QStringLiteral("fjmc"), QStringLiteral("reallsh"), h.method, a);
    if (stored) {
        // The balances come from the voucher written under this bill's number, so they are those
        // of that payment and not the card's present ones. Without a voucher they print blank, not
        // as 0.
        Query v(QStringLiteral("select * from xhpzhhz where xhpzh= :xhpzh"));
        v.bind(QStringLiteral("xhpzh"), billNumber);
        const bool found = v.first();
        r.setText(QStringLiteral("qfykh"), h.cardNo);
        r.setText(QStringLiteral("QRLabel25"), QStringLiteral("原余额："));
        r.setText(QStringLiteral("qyy"), QStringLiteral("现余额："));
        r.setText(QStringLiteral("qyye"), found ? v.money(QStringLiteral("yye")).toShortText() : QString());
        r.setText(QStringLiteral("qxye"), found ? v.money(QStringLiteral("xye")).toShortText() : QString());
    } else {
        // FillDebtPreview puts another caption on this label of the same form, so each of the two
        // fills must set it.
        r.setText(QStringLiteral("QRLabel23"), QStringLiteral("折扣后总金额"));
    }
    return r;
}

BandedReport& FillDebtPreview(const QString& billNumber)
{
    const ReportRows lines
        = LoadReportRows(QStringLiteral("select * from ftxhmxb where reallsh= :reallsh") + kReceiptLineOrder,
            {{QStringLiteral("reallsh"), billNumber}});
    const Header h = ReadHeader(billNumber);
    // The ordinary form is used whatever the header's method is.
    BandedReport& r = checkoutReceipt().report();
    Amounts a;
    // Here the main amount is the one before discount. With xsje 200, sgsryhje 20 and zkhje 180
    // the form shows 200, then 20, then 180 on the change line; without a discount just the 200.
    a.shown = h.total;
    if (!h.discount.isZero()) {
        a.extra = h.discount.toShortText();
        a.extraCaption = QStringLiteral("优惠金额：");
        a.changeCaption = QStringLiteral("优惠后总金额:");
        a.change = h.settled.toShortText();
    }
    FillFromLines(r, lines, QStringLiteral("fjh"), QStringLiteral("zdlsh"), h.method, a);
    r.setText(QStringLiteral("QRLabel23"), QStringLiteral("消费总金额"));
    return r;
}
