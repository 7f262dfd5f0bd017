// The card vouchers: "办卡凭证表" of an issued card, "充值凭证表" of a recharge, and "充值日报表".
#include "members/card_vouchers.h"

#include "core/dates.h"
#include "core/routines.h"
#include "core/settings.h"

namespace {

// Builds three printed forms as BandedReport objects and leaves printing or previewing to the
// caller. The two vouchers put their filled labels into the page header and hold no rows; the
// daily report reads czpzb and uses header, detail, summary and footer bands. Positions are worked
// out by hand from a running y and fixed column offsets, so offsets and widths have to be changed
// together. The left margin comes from the settings for all three.
void setLeftMarginFromSettings(BandedReport& r)
{
    r.setLeftMargin(HasAppSettings() ? AppSettings().printLeftMargin.toDouble() : 20);
}

} // namespace

std::unique_ptr<BandedReport> MakeCardVoucher(const CardVoucherText& v)
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("办卡凭证表"));
    r->setPage(QPageSize::B5, QPageLayout::Portrait);
    r->setFontSize(11);
    setLeftMarginFromSettings(*r);
    ReportBand& h = r->pageHeader();
    h.label(QStringLiteral("办卡凭证表"), 0, 0, 150).size(16).bold().center();
    double y = 14;
    // Captures y by reference, so raising y moves the pairs that follow. A caption takes 22 and
    // its text 50: the pair at 78 ends at 78 + 22 + 50 = 150, the width of the title and the line.
    auto pair = [&h, &y](const QString& caption, const QString& name, const QString& text, double x) {
        h.label(caption, x, y, 22);
        h.label(text, x + 22, y, 50).name(name);
    };
    pair(QStringLiteral("卡号"), QStringLiteral("kh"), v.cardNo, 0);
    pair(QStringLiteral("日期:"), QStringLiteral("bkrq"), v.date, 78);
    y += 8;
    pair(QStringLiteral("姓名"), QStringLiteral("ckr"), v.holder, 0);
    pair(QStringLiteral("经办人:"), QStringLiteral("jbr"), v.operatorName, 78);
    y += 8;
    pair(QStringLiteral("充值金额:"), QStringLiteral("cxx"), v.cash.format(2), 0);
    pair(QStringLiteral("(大写)"), QStringLiteral("cxd"), MoneyToChinese(v.cash.toShortText()), 78);
    y += 8;
    pair(QStringLiteral("余额:"), QStringLiteral("gzxx"), v.balance.format(2), 0);
    pair(QStringLiteral("(大写)"), QStringLiteral("gzdx"), MoneyToChinese(v.balance.toShortText()), 78);
    y += 8;
    h.line(0, y, 150);
    h.label(QStringLiteral("签名"), 78, y + 4, 40);
    return r;
}

QString ReprintedRechargeVoucherTitle()
{
    return QStringLiteral("Selvane充值凭证表");
}

std::unique_ptr<BandedReport> MakeRechargeVoucher(const RechargeVoucherText& v)
{
    auto r = std::make_unique<BandedReport>(v.title);
    r->setFontSize(11);
    setLeftMarginFromSettings(*r);
    ReportBand& h = r->pageHeader();
    h.label(v.title, 0, 0, 150).name(QStringLiteral("QRLabel1")).size(16).bold().center();
    h.label(QStringLiteral("NO!"), 100, 10, 10);
    h.label(v.voucherNo, 110, 10, 45).name(QStringLiteral("czpzh"));
    double y = 17;
    // Each line is drawn 1 above its row: y runs 17, 25, 33, 41, 53 and 63, giving lines at 16,
    // 24, 32, 40, 52 and 62.
    h.line(0, y - 1, 150);
    auto pair = [&h, &y](const QString& caption, const QString& name, const QString& text, double x) {
        h.label(caption, x, y, 22).name(name + QStringLiteral("Caption"));
        h.label(text, x + 22, y, 50).name(name);
    };
    pair(QStringLiteral("卡号"), QStringLiteral("khkh"), v.cardNo, 0);
    pair(QStringLiteral("日期"), QStringLiteral("czrq"), v.date, 75);
    y += 8;
    h.line(0, y - 1, 150);
    pair(QStringLiteral("持卡人"), QStringLiteral("khmc"), v.holder, 0);
    pair(QStringLiteral("充值金额"), QStringLiteral("bccz"), v.amount.toShortText(), 75);
    y += 8;
    h.line(0, y - 1, 150);
    pair(QStringLiteral("余额"), QStringLiteral("xye"), v.after.toShortText(), 0);
    pair(QStringLiteral("原余额"), QStringLiteral("yye"), v.before.toShortText(), 75);
    y += 8;
    h.line(0, y - 1, 150);
    h.label(QStringLiteral("余\n额"), 0, y, 10);
    h.label(QStringLiteral("人民币\n(大写)"), 12, y, 20);
    h.label(MoneyToChinese(v.after.toShortText()), 34, y, 110).name(QStringLiteral("dx"));
    // The two-line labels above need 12 instead of the usual 8.
    y += 12;
    h.line(0, y - 1, 150);
    h.label(QStringLiteral("持卡人签名:"), 0, y, 40);
    y += 10;
    h.line(0, y - 1, 150);
    h.label(QStringLiteral("记帐:"), 100, y, 12);
    h.label(v.operatorName, 112, y, 40).name(QStringLiteral("jz"));
    return r;
}

std::unique_ptr<BandedReport> MakeRechargeDailyReport(const QDate& businessDate)
{
    ReportRows rows = LoadReportRows(QStringLiteral("select * from czpzb where dczrq=:dczrq order by rowid"),
        {{QStringLiteral("dczrq"), dates::toDb(businessDate)}});
    // Past this point rows.first() exists, which the footer relies on.
    if (rows.isEmpty())
        return nullptr;
    auto r = std::make_unique<BandedReport>(QStringLiteral("充值日报表"));
    setLeftMarginFromSettings(*r);
    // x and width place heading and cell alike. 0 + 32 = 32 is where the card number starts, 32 +
    // 26 = 58 where the name does. The money flag right-aligns both and shows the cell with two
    // decimals.
    const struct {
        const char* caption;
        const char* field;
        double x, width;
        bool money;
    } columns[] = {{"凭证号", "czpzh", 0, 32, false}, {"卡号", "khkh", 32, 26, false}, {"姓 名", "khmc", 58, 20, false},
        {"操作员", "jsr", 78, 16, false}, {"原余额", "yye", 94, 18, true}, {"可消费金额", "czje", 112, 20, true},
        {"收现", "xsje", 132, 18, true}, {"现余额", "xye", 150, 17, true}, {"分店号", "fd", 170, 10, false}};
    ReportBand& h = r->pageHeader();
    h.label(QStringLiteral("充值日报表"), 0, 0, 180).size(14).bold().center();
    h.label(QStringLiteral("制表日期:"), 0, 9, 18);
    h.label(dates::toDb(Clock::now()), 18, 9, 50).name(QStringLiteral("zbrq"));
    for (const auto& c : columns) {
        auto& head = h.label(QString::fromUtf8(c.caption), c.x, 15, c.width);
        auto& cell = r->detail().field(QString::fromLatin1(c.field), c.x, 0, c.width);
        if (c.money) {
            head.right();
            cell.right().mask(QStringLiteral("0.00"));
        }
    }
    h.line(0, 20, 180);
    r->summary().label(QStringLiteral("合计:"), 112, 1, 20);
    // Only xsje is totalled, at 132 under its own column; the caption before it fills 112 to 132.
    r->summary().sum(QStringLiteral("xsje"), 132, 1, 18).right().mask(QStringLiteral("0.00"));
    ReportBand& f = r->pageFooter();
    f.label(QStringLiteral("经手人:"), 0, 0, 16);
    // The footer's name is the jsr of the first voucher. It has to be read before the rows are
    // moved into the report below.
    f.label(rows.first().value(QStringLiteral("jsr")).toString(), 16, 0, 40).name(QStringLiteral("jbr"));
    f.pageNumber(160, 0, 20);
    r->setRows(std::move(rows));
    return r;
}
