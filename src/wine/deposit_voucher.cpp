// "存酒凭证": the voucher handed to the guest with the deposited wine.
#include "wine/deposit_voucher.h"

#include "core/db.h"
#include "core/settings.h"
#include "platform/report/report.h"

// Lays the voucher out in the page header band and fills it from a DepositVoucher, with the venue
// taken from the database by a separate query. Each variable text is an empty named label that
// setText() fills by that name, so the label has to be added first and the names must match. Since
// filling adds labels, the preview builds a new report each time.
void FillDepositVoucher(BandedReport& report, const DepositVoucher& v)
{
    constexpr double width = 120;
    report.setPage(QPageSize::A4, QPageLayout::Portrait);
    report.setLeftMargin(AppSettings().printLeftMargin.toDouble());
    ReportBand& band = report.pageHeader();
    band.label(QString(), 0, 0, width).name(QStringLiteral("qgsmc")).size(14).bold().center();
    band.label(QStringLiteral("存酒凭证"), 0, 9, width).size(13).center();
    band.line(0, 17, width);
    const struct {
        const char* caption;
        const char* name;
        QString text;
    } pairs[] = {
        {"台号：", "qrfjh", v.card},
        {"自动单号：", "qzdlsh", v.number},
        {"客户姓名：", "qfwy", v.customer},
        {"存酒日期：", "qrsj", v.dateTime},
        {"品  名：", "qrzt", v.wine},
        {"存酒人：", "qrs", v.handler},
        {"数  量：", "qrsl", v.quantity},
        {"酒吧员：", "qjby", v.barStaff},
    };
    // Eight rows, 7 apart, run from 20 to 69 and leave y at 76. The closing line then lies at 77
    // and the signature at 81, so a further pair moves both down.
    double y = 20;
    for (const auto& p : pairs) {
        band.label(QString::fromUtf8(p.caption), 0, y, 25).right();
        band.label(QString(), 26, y, width - 26).name(QString::fromLatin1(p.name));
        report.setText(QString::fromLatin1(p.name), p.text);
        y += 7;
    }
    band.line(0, y + 1, width);
    band.label(QStringLiteral("客人签名："), 0, y + 5, 25).right();
    band.label(QString(), 0, y + 20, width).name(QStringLiteral("qrbz"));
    report.setText(QStringLiteral("qgsmc"), v.venue);
    report.setText(QStringLiteral("qrbz"), QString());
}

QString VoucherVenue()
{
    Query q(QStringLiteral("select * from dycsb"));
    // Only the first row is read; an empty table gives an empty venue.
    return q.exec().first() ? q.str(QStringLiteral("gsmc")) : QString();
}

void PreviewDepositVoucher(const DepositVoucher& voucher)
{
    BandedReport voucherForm(QStringLiteral("存酒凭证"));
    FillDepositVoucher(voucherForm, voucher);
    voucherForm.preview();
}
