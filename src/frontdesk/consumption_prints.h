// Prints made before a bill is settled: the pre-checkout statement and the kitchen ticket.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

class BandedReport;

// The statement form "预打印结算单" and the kitchen ticket "厨部报表", kept for the whole run.
BandedReport& StatementReport();
BandedReport& KitchenTicketReport();

// What the screens say when a print finds nothing.
inline const QString kNothingToPrint = QStringLiteral("没有您需要打印的数据！");

// Fills the statement from the caller's query and shows its preview; false, printing nothing, with no row.
bool PrintStatement(const QString& sql, const QVariantMap& params, const QString& statusText);

// The kitchen ticket of a room's unprinted kitchen lines (category "收银台"), after whose printing
// every line of the room counts as sent; or of one kitchen line, printed or not, which counts as
// sent once printed. A ticket that did not print marks nothing. False with nothing to print.
bool PrintRoomKitchenTicket(const QString& room);
bool PrintLineKitchenTicket(qint64 lineIid);

// The consumption voucher of the room's lines ticked "选择打印".
bool PrintSelectedLinesVoucher(const QString& room);
