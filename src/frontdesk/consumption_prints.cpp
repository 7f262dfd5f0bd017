// The pre-checkout statement and the kitchen ticket.
#include "frontdesk/consumption_prints.h"

#include <QUuid>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "core/text_wrap.h"
#include "platform/report/report.h"
#include "platform/widgets/prompts.h"

namespace {

// Lays out the form without data. The names given to labels are the keys PrintStatement passes to
// setText, so a name must be changed in both places. Texts such as 公司名称 are placeholders replaced
// at each print.
std::unique_ptr<BandedReport> buildStatement()
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("预打印结算单"));
    r->setPage(QPageSize::A4);
    r->setMargins(5, 10, 1);
    auto& h = r->pageHeader();
    h.label(QStringLiteral("公司名称"), 0, 0, 150).name(QStringLiteral("qgsmc")).size(14).bold().center();
    h.label(QStringLiteral("预打印结算单"), 0, 8, 150).size(12).center();
    h.line(0, 15, 150);
    h.label(QStringLiteral("  台号："), 0, 17, 18);
    h.label(QStringLiteral("餐台号"), 18, 17, 40).name(QStringLiteral("qrfjh"));
    h.label(QStringLiteral("开始时间："), 60, 17, 20);
    h.label(QString(), 80, 17, 40).name(QStringLiteral("qrsj"));
    h.label(QStringLiteral("结帐状态："), 0, 23, 20);
    h.label(QStringLiteral("结帐单号："), 20, 23, 40).name(QStringLiteral("qrzt"));
    h.label(QStringLiteral("消目名称"), 0, 30, 45);
    h.label(QStringLiteral("单价"), 50, 30, 25).right();
    h.label(QStringLiteral("数量"), 80, 30, 20).right();
    h.label(QStringLiteral("金额"), 105, 30, 30).right();
    // Subtotals are made per dl, so a query feeding this form should sort by dl, as the voucher's
    // does; otherwise one category could be split over several groups.
    auto& g = r->addGroup(QStringLiteral("dl"));
    auto& d = r->detail();
    d.field(QStringLiteral("xmmcbz"), 0, 0, 45).onPrint([](QString& t) { t = WrapItemName(10, t); });
    d.field(QStringLiteral("yfhdj"), 50, 0, 25).mask(QStringLiteral("0.00")).right();
    d.field(QStringLiteral("sl"), 80, 0, 20).right();
    // Lines, subtotals and the grand total all use zkhje, the column RoomGoodsAmount adds up, not
    // xsje.
    d.field(QStringLiteral("zkhje"), 105, 0, 30).mask(QStringLiteral("0.00")).right();
    g.footer().label(QStringLiteral("小计栏："), 60, 0, 25);
    g.footer().sum(QStringLiteral("zkhje"), 105, 0, 30).mask(QStringLiteral("0.00")).right();
    auto& s = r->summary();
    s.label(QStringLiteral("总计栏："), 60, 1, 25).bold();
    s.sum(QStringLiteral("zkhje"), 105, 1, 30).mask(QStringLiteral("0.00")).right().bold();
    s.line(0, 7, 150);
    s.label(QString(), 0, 9, 150).name(QStringLiteral("qrbz"));
    return r;
}

// Carries no prices. It prints xmmc, the item's own name, where the statement prints the editable
// xmmcbz, so an edited display name does not show here. cth and dysj are filled in by
// printKitchen.
std::unique_ptr<BandedReport> buildKitchenTicket()
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("厨部报表"));
    r->setPage(QPageSize::B5);
    auto& h = r->pageHeader();
    h.label(QStringLiteral("厨部报表"), 0, 0, 150).size(14).bold().center();
    h.label(QStringLiteral("餐台号:"), 0, 8, 16);
    h.label(QString(), 16, 8, 50).name(QStringLiteral("cth"));
    h.label(QStringLiteral("名称"), 0, 14, 50);
    h.label(QStringLiteral("数量"), 55, 14, 20).right();
    h.label(QStringLiteral("单位"), 80, 14, 20);
    h.label(QStringLiteral("口味说明"), 100, 14, 50);
    auto& d = r->detail();
    d.field(QStringLiteral("xmmc"), 0, 0, 50).onPrint([](QString& t) { t = WrapItemName(14, t); });
    d.field(QStringLiteral("sl"), 55, 0, 20).right();
    d.field(QStringLiteral("dw"), 80, 0, 20);
    d.field(QStringLiteral("kwsm"), 100, 0, 50);
    auto& s = r->summary();
    s.label(QStringLiteral("打印时间"), 0, 2, 20);
    s.label(QString(), 20, 2, 60).name(QStringLiteral("dysj"));
    return r;
}

// Previews the ticket of these lines; when it was printed from, `markSql` marks what the kitchen
// has been sent. False when there are no lines.
bool printKitchen(const QString& sql, const QVariantMap& params, const QString& markSql, const QVariantMap& markParams)
{
    // Rows are loaded before the shared form is touched, so an empty result shows no preview and
    // changes no mark.
    const ReportRows rows = LoadReportRows(sql, params);
    if (rows.isEmpty())
        return false;
    BandedReport& r = KitchenTicketReport();
    r.setRows(rows);
    // The room number is taken from the first row, which is enough because both callers select
    // lines of a single room.
    r.setText(QStringLiteral("cth"), rows.first().value(QStringLiteral("fjh")).toString());
    r.setText(QStringLiteral("dysj"), dates::toDb(Clock::now()));
    r.setLeftMargin(ReportLeftMargin());
    // A ticket closed unprinted or refused by the spooler leaves the lines due for the kitchen.
    if (!r.preview())
        return true;
    // dyf is bound here, so markSql must contain :dyf and callers leave it out of markParams. The
    // true returned above for an unprinted ticket means that there were lines to show, not that
    // they were sent.
    QVariantMap p = markParams;
    p.insert(QStringLiteral("dyf"), QStringLiteral("是"));
    Exec(markSql, p);
    return true;
}

} // namespace

// Built on first use and then shared, so rows and texts of the last print stay in it.
// PrintStatement therefore sets each named label again every time, even when the value is empty.
BandedReport& StatementReport()
{
    static std::unique_ptr<BandedReport> r = buildStatement();
    return *r;
}

BandedReport& KitchenTicketReport()
{
    static std::unique_ptr<BandedReport> r = buildKitchenTicket();
    return *r;
}

// The result tells whether there were rows, not whether the operator printed: the outcome of the
// preview is not used, and nothing is marked.
bool PrintStatement(const QString& sql, const QVariantMap& params, const QString& statusText)
{
    const ReportRows rows = LoadReportRows(sql, params);
    if (rows.isEmpty())
        return false;
    BandedReport& r = StatementReport();
    Query head(QStringLiteral("select * from dycsb "));
    head.exec();
    // Without a row in dycsb the heading and the closing text are cleared, and the statement still
    // prints.
    const bool haveHead = head.next();
    r.setText(QStringLiteral("qgsmc"), haveHead ? head.str(QStringLiteral("gsmc")) : QString());
    r.setText(QStringLiteral("qrbz"), haveHead ? head.str(QStringLiteral("dz")) : QString());
    // The caption comes from the first row, so the caller's query should keep to one room.
    r.setText(QStringLiteral("qrfjh"), rows.first().value(QStringLiteral("fjmc")).toString());
    r.setText(QStringLiteral("qrsj"), dates::toDb(dates::dateTimeFrom(rows.first().value(QStringLiteral("djsj")))));
    r.setText(QStringLiteral("qrzt"), statusText);
    r.setRows(rows);
    r.setLeftMargin(ReportLeftMargin());
    r.preview();
    return true;
}

// The selection looks for dyf 否 while the update writes 是. Both use the placeholder :dyf, which
// works because each statement has its own parameter map. The update has no dl condition, so it
// reaches lines of other categories too.
bool PrintRoomKitchenTicket(const QString& room)
{
    return printKitchen(
        QStringLiteral("select * from ftxhmxlsb where fjh= :fjh and dl= :dl and dyf= :dyf order by iid"),
        {{QStringLiteral("fjh"), room}, {QStringLiteral("dl"), QStringLiteral("收银台")},
            {QStringLiteral("dyf"), QStringLiteral("否")}},
        QStringLiteral("update ftxhmxlsb set dyf= :dyf where fjh= :fjh "), {{QStringLiteral("fjh"), room}});
}

// There is no dyf condition, so a line already sent can be printed again. A line outside 收银台 finds
// no row and gives false.
bool PrintLineKitchenTicket(qint64 lineIid)
{
    return printKitchen(QStringLiteral("select * from ftxhmxlsb where iid= :iid and dl= :dl  order by iid"),
        {{QStringLiteral("iid"), lineIid}, {QStringLiteral("dl"), QStringLiteral("收银台")}},
        QStringLiteral("update ftxhmxlsb set dyf= :dyf where iid= :iid "), {{QStringLiteral("iid"), lineIid}});
}

bool PrintSelectedLinesVoucher(const QString& room)
{
    // The copies carry a token of their own, so no staged batch of another window is touched.
    const QString owner = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // One list serves both the insert and the select, which keeps the columns in step. czy, zkd
    // and ckbs are left out because the copy gets its own values: the current user, 10 and the
    // token.
    const QString cols
        = QStringLiteral("fjh, fjmc, zdlsh, sgdh, reallsh, rs, djsj, djrq, xmmc, xmmcbz, pyjsm, sl, dw, yfhdj, "
                         "xsje, zkdj, zkhje, fwy, dyf, dl, xl, kwsm, mxlx");
    // arg() replaces both occurrences of %1. With no line ticked nothing is copied, and
    // PrintStatement then returns false.
    Query copy(QStringLiteral("insert into ftxhmxlsb2 (%1, czy, zkd, ckbs) select %1, :czy, 10, :ckbs from ftxhmxlsb "
                              "where fjh= :fjh and sf = 1 order by iid")
                   .arg(cols));
    copy.bind(QStringLiteral("czy"), CurLoginUser)
        .bind(QStringLiteral("ckbs"), owner)
        .bind(QStringLiteral("fjh"), room)
        .exec();
    bool printed = false;
    // The copies exist only for this print and must go even when it throws, or they would stay in
    // ftxhmxlsb2 under a token nobody looks up again. The error is passed on after the cleanup.
    try {
        printed = PrintStatement(QStringLiteral("select * from ftxhmxlsb2 where ckbs= :ckbs order by dl"),
            {{QStringLiteral("ckbs"), owner}}, QStringLiteral("消费凭证"));
    } catch (...) {
        Exec(QStringLiteral("delete from ftxhmxlsb2 where ckbs= :ckbs"), {{QStringLiteral("ckbs"), owner}});
        throw;
    }
    // Runs once the preview has returned, whether or not it was printed. Only the copies are
    // removed; the ticks on the room's own lines stay set.
    Exec(QStringLiteral("delete from ftxhmxlsb2 where ckbs= :ckbs"), {{QStringLiteral("ckbs"), owner}});
    return printed;
}
