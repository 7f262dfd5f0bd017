// The receipts "结算单": the ordinary and the member-card layout, printed after a checkout or previewed.
#include "checkout/receipts.h"

#include "checkout/sign_bill_payment.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/routines.h"
#include "core/settings.h"
#include "core/text_wrap.h"

namespace {

// Lays out, fills and prints the receipt of a paid bill in one of two report forms, ordinary or
// member card. BuildReceipt creates the named items once for each form; the fill functions pick
// the form, load the rows and set texts by those names, so a name changed in one place must change
// in the other. The forms are shared and keep their texts, so a filler also writes the blank ones,
// or an earlier bill's text would appear. Checkout receipts go straight to the printer, while a
// later payment's filled report is returned to its caller.
const QStringList kMoneyColumns
    = {QStringLiteral("yfhdj"), QStringLiteral("xsje"), QStringLiteral("zkhje"), QStringLiteral("zkdj")};

// The columns end at 22, 34, 44 and 60, matching the detail fields in BuildReceipt; move both
// together.
void AddHeadings(ReportBand& band, double y)
{
    band.label(QStringLiteral("项目名称"), 0, y, 22);
    band.label(QStringLiteral("单价"), 22, y, 12).right();
    band.label(QStringLiteral("数量"), 34, y, 10).right();
    band.label(QStringLiteral("金额"), 44, y, 16).right();
}

// The bands both layouts share; the card layout adds its lines and formats amounts as "0.00".
void BuildReceipt(BandedReport& r, bool card)
{
    r.setPage(QPageSize::A4, QPageLayout::Portrait);
    r.setMargins(5, 10, 1);
    r.setLeftMargin(20);
    r.setFontSize(9);
    const QString amountMask = card ? QStringLiteral("0.00") : QString();
    const double rule = card ? 112 : 59;
    const double shortRule = card ? 100 : 57;

    ReportBand& h = r.pageHeader();
    h.label(QString(), 0, 0, 60).name(QStringLiteral("qgsmc")).size(12).center();
    h.label(QStringLiteral("结算单"), 0, 6, 60).size(12).center();
    // y is the running position in the header, so the order of the calls is the order on paper.
    // Six pairs of 4.5 take it from 12 to 39 in the ordinary layout; the card layout's three extra
    // lines take it to 52.5.
    double y = 12;
    auto pair = [&h, &y](const QString& caption, const QString& name) {
        h.label(caption, 0, y, 18);
        h.label(QString(), 18, y, 45).name(name);
        y += 4.5;
    };
    pair(QStringLiteral("  台号："), QStringLiteral("qrfjh"));
    pair(QStringLiteral("结帐单号："), QStringLiteral("qzdlsh"));
    pair(QStringLiteral("  服务员："), QStringLiteral("qfwy"));
    if (card) {
        pair(QStringLiteral("会员卡号："), QStringLiteral("qfykh"));
        // These two captions have names, unlike those made by pair, because they are blanked for a
        // card without balances. QRLabel25 and qyy are the captions, qyye and qxye the values.
        h.label(QStringLiteral("原余额："), 0, y, 18).name(QStringLiteral("QRLabel25"));
        h.label(QString(), 18, y, 45).name(QStringLiteral("qyye"));
        y += 4.5;
        h.label(QStringLiteral("现余额："), 0, y, 18).name(QStringLiteral("qyy"));
        h.label(QString(), 18, y, 45).name(QStringLiteral("qxye"));
        y += 4.5;
    }
    pair(QStringLiteral("开始时间："), QStringLiteral("qrsj"));
    pair(QStringLiteral("结帐状态："), QStringLiteral("qrzt"));
    pair(QStringLiteral("    人数："), QStringLiteral("qrs"));
    h.line(0, y + 0.5, rule);
    if (!card)
        AddHeadings(h, y + 1.5);

    // Groups the lines by dl. Nothing here sorts them: ReceiptRows keeps the order it is given, so
    // lines with the same dl should arrive together.
    ReportGroup& g = r.addGroup(QStringLiteral("dl"));
    if (card)
        AddHeadings(g.header(), 0.5);

    ReportBand& d = r.detail();
    // The name is wrapped at 10 as the cell prints, by the free function, which takes the width
    // first.
    d.field(QStringLiteral("xmmcbz"), 0, 0, 22).size(8).onPrint([](QString& t) { t = WrapItemName(10, t); });
    d.field(QStringLiteral("yfhdj"), 22, 0, 12).right().mask(amountMask);
    d.field(QStringLiteral("sl"), 34, 0, 10).right();
    d.field(QStringLiteral("zkhje"), 44, 0, 16).right().mask(amountMask);

    ReportBand& f = g.footer();
    f.field(QStringLiteral("dl"), 0, 0, 18).right().bold();
    f.label(QStringLiteral("小计栏："), 20, 0, 20).bold();
    f.sum(QStringLiteral("zkhje"), 44, 0, 16).right().bold().mask(amountMask);

    ReportBand& s = r.summary();
    s.label(QStringLiteral("总计栏："), 20, 0, 20).bold();
    s.sum(QStringLiteral("zkhje"), 44, 0, 16).right().bold().mask(amountMask);
    s.line(0, 5, shortRule);
    // Positions start again inside the summary band. The named rows begin at 6, 10.5, 15 and 19.5;
    // the card's extra total at 24 pushes the last two lines down by 4.5.
    y = 6;
    auto row = [&s, &y](const QString& caption, const QString& captionName, const QString& name) {
        ReportItem& c = s.label(caption, 0, y, 26);
        // Only a caption that a filler changes needs a name; the others stay as built.
        if (!captionName.isEmpty())
            c.name(captionName);
        s.label(QString(), 26, y, 36).name(name);
        y += 4.5;
    };
    row(QStringLiteral("结帐人："), {}, QStringLiteral("qjzr"));
    row(QStringLiteral("手工单号："), {}, QStringLiteral("qsgdh"));
    row(QStringLiteral("折扣后总金额："), QStringLiteral("QRLabel23"), QStringLiteral("qsdje"));
    row(QString(), QStringLiteral("QRLabel22"), QStringLiteral("qyfje"));
    // Summed from the lines themselves, because at a card checkout qsdje shows the amount with the
    // discount already taken off.
    if (card) {
        s.label(QStringLiteral("消费总金额："), 0, y, 26);
        s.sum(QStringLiteral("zkhje"), 26, y, 36).mask(amountMask);
        y += 4.5;
    }
    row(QString(), QStringLiteral("QRLabel24"), QStringLiteral("qzl"));
    s.label(QString(), 0, y, 62).name(QStringLiteral("qrbz"));
}

// Both card paths use the card layout, but only StoredCard shows balances.
bool IsCardPath(CheckoutPath p)
{
    return p == CheckoutPath::StoredCard || p == CheckoutPath::PlainCard;
}

} // namespace

CheckoutReceipt::CheckoutReceipt() : m_report(QStringLiteral("结算单"))
{
    BuildReceipt(m_report, false);
}

// The arguments are in the opposite order to the free function's. The leading :: is needed, since
// the bare name would find this member instead.
QString CheckoutReceipt::WrapItemName(const QString& text, int width)
{
    return ::WrapItemName(width, text);
}

CardCheckoutReceipt::CardCheckoutReceipt() : m_report(QStringLiteral("结算单"))
{
    BuildReceipt(m_report, true);
}

QString CardCheckoutReceipt::WrapItemName(const QString& text, int width)
{
    return ::WrapItemName(width, text);
}

// Each call returns the same form, so a filled receipt must be printed or previewed before the
// next fill overwrites it.
CheckoutReceipt& checkoutReceipt()
{
    static CheckoutReceipt form;
    return form;
}

CardCheckoutReceipt& cardCheckoutReceipt()
{
    static CardCheckoutReceipt form;
    return form;
}

// Works on a copy of each line, so the bill's own values stay as stored. A money column missing
// from a line is not added.
ReportRows ReceiptRows(const QList<QVariantMap>& lines)
{
    ReportRows rows;
    for (QVariantMap line : lines) {
        for (const QString& c : kMoneyColumns)
            if (line.contains(c))
                line.insert(c, QVariant::fromValue(Money::fromVariant(line.value(c))));
        rows << line;
    }
    return rows;
}

// Takes the row with the lowest iid. With an empty table both texts are blanked, so no earlier
// name stays on the form.
void FillReceiptCompany(BandedReport& report)
{
    Query q(QStringLiteral("select * from dycsb order by iid"));
    q.exec();
    const bool found = q.first();
    report.setText(QStringLiteral("qgsmc"), found ? q.str(QStringLiteral("gsmc")) : QString());
    report.setText(QStringLiteral("qrbz"), found ? q.str(QStringLiteral("dz")) : QString());
}

BandedReport& FillCheckoutReceipt(const SettledBill& bill)
{
    const bool card = IsCardPath(bill.path);
    BandedReport& r = card ? cardCheckoutReceipt().report() : checkoutReceipt().report();
    r.setRows(ReceiptRows(bill.lines));
    FillReceiptCompany(r);
    r.setText(QStringLiteral("qrfjh"), bill.roomName);
    r.setText(QStringLiteral("qrsj"), bill.openedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // A sign bill also names its company, four spaces after the method.
    r.setText(QStringLiteral("qrzt"),
        bill.path == CheckoutPath::SignBill ? bill.methodText + QStringLiteral("    ") + bill.companyText
                                            : bill.methodText);
    r.setText(QStringLiteral("qzdlsh"), bill.billNumber);
    r.setText(QStringLiteral("qfwy"), bill.waiter);
    r.setText(QStringLiteral("qrs"), QString::number(bill.guests));
    r.setText(QStringLiteral("qjzr"), bill.cashier);
    r.setText(QStringLiteral("qsgdh"), bill.handNumber);

    const Money Y = bill.discount;
    Money shown; // qsdje
    Money after; // qzl
    QString discountCaption = QStringLiteral("优惠金额：");
    QString shownText;
    // Restores the usual caption first, because the form may still hold the one a sign bill set;
    // the SignBill case below changes it again.
    if (!card)
        r.setText(QStringLiteral("QRLabel23"), QStringLiteral("消费总金额"));
    // Each path chooses the amount shown and the amount after discount. With total 200 and Y 20,
    // Common without a manual discount shows 200 and then 180; a manual discount starts from sum
    // instead of total.
    switch (bill.path) {
    case CheckoutPath::Common:
        if (bill.manualDiscount) {
            shownText = bill.sum.toShortText();
            after = bill.sum - Y;
        } else {
            shownText = bill.total.toShortText();
            after = bill.total - Y;
        }
        break;
    case CheckoutPath::CashVoucher:
        // The voucher is part of what was paid, not a reduction: total 200 with a voucher of 50
        // shows 200, 50 and again 200.
        shownText = bill.total.toShortText();
        after = bill.total;
        discountCaption = QStringLiteral("其中赠卷金额");
        break;
    case CheckoutPath::SignBill:
        shownText = bill.sum.toShortText();
        after = bill.sum - Y;
        r.setText(QStringLiteral("QRLabel23"), QStringLiteral("折扣后总金额"));
        break;
    case CheckoutPath::StoredCard:
    case CheckoutPath::PlainCard:
        // The sum is rounded to two places before the discount comes off, and both amounts show
        // the result: sum 100 with Y 10 gives 90 twice.
        shown = bill.sum.rounded(2) - Y;
        shownText = shown.toShortText();
        after = shown;
        break;
    }
    r.setText(QStringLiteral("qsdje"), shownText);
    // Without a discount these four texts become empty and their lines stay blank on paper.
    const bool hasDiscount = !Y.isZero();
    r.setText(QStringLiteral("qyfje"), hasDiscount ? Y.toShortText() : QString());
    r.setText(QStringLiteral("QRLabel22"), hasDiscount ? discountCaption : QString());
    r.setText(QStringLiteral("QRLabel24"), hasDiscount ? QStringLiteral("优惠后总金额:") : QString());
    r.setText(QStringLiteral("qzl"), hasDiscount ? after.toShortText() : QString());

    if (card) {
        r.setText(QStringLiteral("qfykh"),
            bill.cardNo + QStringLiteral("卡类型:") + bill.cardType + QStringLiteral("折扣:") + bill.cardRateText);
        // A plain card has no balances to show, so the captions are blanked together with the
        // values.
        const bool stored = bill.path == CheckoutPath::StoredCard;
        r.setText(QStringLiteral("QRLabel25"), stored ? QStringLiteral("原余额：") : QString());
        r.setText(QStringLiteral("qyy"), stored ? QStringLiteral("现余额：") : QString());
        r.setText(QStringLiteral("qyye"), stored ? bill.balanceBefore.toShortText() : QString());
        r.setText(QStringLiteral("qxye"), stored ? bill.balanceAfter.toShortText() : QString());
    }
    return r;
}

// Fills the same forms as a checkout, but takes the due, discount and paid amounts ready from the
// receipt instead of working them out by path.
BandedReport& FillLaterPaymentReceipt(const LaterPaymentReceipt& receipt)
{
    BandedReport& r = receipt.memberCard ? cardCheckoutReceipt().report() : checkoutReceipt().report();
    r.setRows(ReceiptRows(receipt.lines));
    FillReceiptCompany(r);
    r.setText(QStringLiteral("qrfjh"), receipt.room);
    r.setText(QStringLiteral("qrsj"), dates::toDb(receipt.openedAt));
    r.setText(QStringLiteral("qrzt"), receipt.method);
    r.setText(QStringLiteral("qzdlsh"), receipt.billNumber);
    r.setText(QStringLiteral("qfwy"), receipt.waiter);
    r.setText(QStringLiteral("qrs"), QString::number(receipt.guests));
    r.setText(QStringLiteral("qjzr"), receipt.cashier);
    r.setText(QStringLiteral("qsgdh"), receipt.handNumber);
    // The card layout keeps its own caption of the amount.
    if (!receipt.memberCard)
        r.setText(QStringLiteral("QRLabel23"),
            receipt.signBill ? QStringLiteral("折扣后总金额") : QStringLiteral("消费总金额"));
    r.setText(QStringLiteral("qsdje"), receipt.due.toShortText());
    // These start empty and are written in any case, so a bill with neither a discount nor a
    // voucher line clears the previous texts.
    QString discountCaption, discount, paidCaption, paid;
    if (!receipt.discount.isZero()) {
        discountCaption = receipt.voucher ? QStringLiteral("其中赠卷金额") : QStringLiteral("优惠金额：");
        discount = receipt.discount.toShortText();
        paidCaption = QStringLiteral("优惠后总金额:");
        paid = receipt.paid.toShortText();
    } else if (receipt.voucher && receipt.signBill) {
        // A sign bill paid in cash and voucher shows its voucher part on the last line, also when there is none.
        paidCaption = QStringLiteral("其中赠卷金额:");
        paid = QStringLiteral("0");
    }
    r.setText(QStringLiteral("QRLabel22"), discountCaption);
    r.setText(QStringLiteral("qyfje"), discount);
    r.setText(QStringLiteral("QRLabel24"), paidCaption);
    r.setText(QStringLiteral("qzl"), paid);

    if (receipt.memberCard) {
        r.setText(QStringLiteral("qfykh"),
            receipt.cardNo + QStringLiteral("卡类型:") + receipt.cardType + QStringLiteral("折扣:")
                + FormatNumber(receipt.cardRate));
        // A balance before the payment decides both captions; the balance after is tested by
        // itself, as either value may be absent.
        const bool stored = receipt.balanceBefore.has_value();
        r.setText(QStringLiteral("QRLabel25"), stored ? QStringLiteral("原余额：") : QString());
        r.setText(QStringLiteral("qyye"), stored ? receipt.balanceBefore->toShortText() : QString());
        r.setText(QStringLiteral("qyy"), stored ? QStringLiteral("现余额：") : QString());
        r.setText(QStringLiteral("qxye"), receipt.balanceAfter ? receipt.balanceAfter->toShortText() : QString());
    }
    return r;
}

// An empty result means printed or switched off, and the caller cannot tell which. With printing
// off the form is not filled.
QString PrintCheckoutReceipt(const SettledBill& bill)
{
    if (!AppSettings().printBillAtCheckout)
        return {};
    BandedReport& r = FillCheckoutReceipt(bill);
    r.setLeftMargin(ReportLeftMargin());
    const QString failure = r.tryPrint();
    // The bill is already settled by now, so a print failure is returned as text telling the user
    // to reprint, followed by the printer's own message.
    if (!failure.isEmpty())
        return QStringLiteral("结帐已完成，结算单没有打印出来，请在“帐单补打印”中重新打印！\n") + failure;
    return {};
}
