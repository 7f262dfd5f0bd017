// Print forms of the query screens, laid out from their column lists.
#include "reports/report_forms.h"

#include "core/money.h"

namespace {

// Turns a list of column descriptions and a set of rows into a banded report: title, rule and
// column titles in the page header, one cell per column in the detail band, totals in the summary,
// the page number in the footer. Horizontal positions come from adding up the widths in list
// order, so header, detail and summary walk the same list and stay aligned. One builder prints a
// row per line and lets the report sum its totalled columns; the other joins two rows into a line
// and prints totals handed in by the caller.
constexpr double kRowHeight = 5.0;

void addPageFooter(BandedReport& r)
{
    r.pageFooter().label(QStringLiteral("当前页数："), 0, 0, 20);
    r.pageFooter().pageNumber(20, 0, 15);
}

// Column titles and the detail cells of one set of columns starting at x; returns the width used.
double addColumns(BandedReport& r, const QList<PrintColumn>& columns, double x, const QString& suffix)
{
    double at = x;
    for (const PrintColumn& c : columns) {
        r.pageHeader().label(c.title, at, 10, c.width).bold();
        // The suffix selects the half of a joined row: field "je" with "_right" reads "je_right".
        ReportItem& cell = r.detail().field(c.field + suffix, at, 0, c.width);
        if (!c.mask.isEmpty())
            cell.mask(c.mask).right();
        at += c.width;
    }
    return at - x;
}

void addTitle(BandedReport& r, double width)
{
    r.pageHeader().label(r.title(), 0, 0, width).size(14).bold().center();
    r.pageHeader().setMinimumHeight(16);
    r.pageHeader().line(0, 15, width);
    r.detail().setMinimumHeight(kRowHeight);
}

} // namespace

std::unique_ptr<BandedReport> MakeListReport(const QString& title, const QList<PrintColumn>& columns,
    const ReportRows& rows, QPageLayout::Orientation orientation)
{
    auto r = std::make_unique<BandedReport>(title);
    r->setPage(QPageSize::A4, orientation);
    double width = 0;
    for (const PrintColumn& c : columns)
        width += c.width;
    addTitle(*r, width);
    addColumns(*r, columns, 0, QString());
    bool anyTotal = false;
    double at = 0;
    for (const PrintColumn& c : columns) {
        if (c.total) {
            ReportItem& s = r->summary().sum(c.field, at, 2, c.width);
            if (!c.mask.isEmpty())
                s.mask(c.mask).right();
            anyTotal = true;
        }
        // Moves on for untotalled columns too, so a sum stands under its own column: after widths
        // 14 and 40 the third starts at 54.
        at += c.width;
    }
    if (anyTotal) {
        r->summary().line(0, 0, width);
        r->summary().label(QStringLiteral("合计栏："), 0, 2, columns.value(0).width);
    }
    addPageFooter(*r);
    r->setRows(rows);
    return r;
}

std::unique_ptr<BandedReport> MakeTwoColumnReport(
    const QString& title, const QList<PrintColumn>& columns, const ReportRows& rows, const QVariantMap& totals)
{
    auto r = std::make_unique<BandedReport>(title);
    double half = 0;
    for (const PrintColumn& c : columns)
        half += c.width;
    const double gap = 8;
    addTitle(*r, 2 * half + gap);
    addColumns(*r, columns, 0, QString());
    addColumns(*r, columns, half + gap, QStringLiteral("_right"));
    // Each printed line carries row j of a page's left half and row j + kRowsPerHalfPage on its right.
    ReportRows lines;
    for (int page = 0; page * 2 * kRowsPerHalfPage < rows.size(); ++page) {
        const int base = page * 2 * kRowsPerHalfPage;
        for (int j = 0; j < kRowsPerHalfPage && base + j < rows.size(); ++j) {
            QVariantMap line = rows.at(base + j);
            const int right = base + kRowsPerHalfPage + j;
            // Both rows use the same field names, so the right one goes in under suffixed keys;
            // otherwise it would overwrite the left.
            if (right < rows.size())
                for (auto it = rows.at(right).begin(); it != rows.at(right).end(); ++it)
                    line.insert(it.key() + QStringLiteral("_right"), it.value());
            lines.append(line);
        }
    }
    r->summary().line(0, 0, half);
    r->summary().label(QStringLiteral("合计栏："), 0, 2, columns.value(0).width);
    double at = 0;
    for (const PrintColumn& c : columns) {
        // Printed as ready text: with rows joined in pairs, a sum over the plain field would cover
        // the left halves only.
        if (c.total)
            r->summary().label(FormatWithMask(totals.value(c.field), c.mask), at, 2, c.width).right();
        at += c.width;
    }
    addPageFooter(*r);
    r->setRows(lines);
    return r;
}
