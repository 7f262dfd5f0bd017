// The deposit receipt printed or previewed from the opening dialog.
#include "frontdesk/deposit_receipt.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

#include "core/db.h"
#include "core/globals.h"
#include "frontdesk/opening_dialog.h"
#include "platform/report/report.h"

// Turns an opening into a printed slip in three steps: the dialog's values become plain strings,
// the strings are laid out on a banded report, and the report is previewed or printed. The receipt
// struct keeps no link to the dialog, so layout and printing depend on its strings alone. The
// venue name comes from the database and the operator from the current login. The other fields are
// read from the boxes at the moment of the call, so a preview shows whatever they hold just then.
DepositReceipt DepositReceiptFrom(const OpeningDialog* d)
{
    DepositReceipt r;
    r.venue = Scalar(QStringLiteral("select gsmc from dycsb order by iid")).toString();
    r.room = d->roomCaption();
    r.start = d->start().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    r.deposit = d->deposit();
    r.operatorName = CurLoginUser;
    return r;
}

// Labels are created empty under a name and filled afterwards through that name, so a name changed
// in one place must be changed in the other too.
void FillDepositReceipt(BandedReport& report, const DepositReceipt& receipt)
{
    // A narrow receipt, about 60 mm wide, at the top of a B5 sheet.
    constexpr double width = 60;
    report.setPage(QPageSize::B5, QPageLayout::Portrait);
    report.setLeftMargin(ReportLeftMargin());
    ReportBand& band = report.pageHeader();
    band.label(QString(), 0, 0, width).name(QStringLiteral("qrbt")).size(12).bold().center();
    band.label(QStringLiteral("押金收款收据"), 0, 7, width).size(11).center();
    band.line(0, 13, width);
    band.label(QString(), 0, 15, width).name(QStringLiteral("qrfjh"));
    band.label(QString(), 0, 21, width).name(QStringLiteral("qrkssj"));
    band.label(QString(), 0, 27, width).name(QStringLiteral("qryjje"));
    band.label(QString(), 0, 33, width).name(QStringLiteral("qrczy"));
    band.label(QStringLiteral("欢迎光临"), 0, 41, width).center();
    report.setText(QStringLiteral("qrbt"), receipt.venue);
    report.setText(QStringLiteral("qrfjh"), QStringLiteral("包厢:") + receipt.room);
    report.setText(QStringLiteral("qrkssj"), QStringLiteral("开始时间:") + receipt.start);
    report.setText(QStringLiteral("qryjje"), QStringLiteral("预交包厢费:") + receipt.deposit + QStringLiteral("元"));
    report.setText(QStringLiteral("qrczy"), QStringLiteral("操作员:") + receipt.operatorName);
}

void PrintDepositReceipt(const DepositReceipt& receipt, bool preview)
{
    BandedReport report(QStringLiteral("押金收款收据"));
    FillDepositReceipt(report, receipt);
    if (preview)
        report.preview();
    else
        report.print();
}
