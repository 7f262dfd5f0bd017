// The deposit receipt printed or previewed from the opening dialog.
#include "frontdesk/deposit_receipt.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

#include "core/db.h"
#include "core/globals.h"
#include "frontdesk/opening_dialog.h"

QStringList DepositReceipt::lines() const
{
    return {venue,
            QStringLiteral("押金收款收据"),
            QStringLiteral("包厢:") + room,
            QStringLiteral("开始时间:") + start,
            QStringLiteral("预交包厢费:") + deposit + QStringLiteral("元"),
            QStringLiteral("操作员:") + operatorName,
            QStringLiteral("欢迎光临")};
}

DepositReceipt DepositReceiptFrom(const TFormktgl* d)
{
    DepositReceipt r;
    r.venue = Scalar(QStringLiteral("select gsmc from dycsb order by iid")).toString();
    r.room = d->Edit3->text();
    r.start = d->dtrq->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + d->dtsj->time().toString(QStringLiteral("HH:mm:ss"));
    r.deposit = d->Edit7->text();
    r.operatorName = CurLoginUser;
    return r;
}

void PrintDepositReceipt(const DepositReceipt&, bool)
{
    // Rendered through the report layer.
}
