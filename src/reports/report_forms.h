// The printed lists of the manager's queries: a title, column titles, one line per row, totals.
#pragma once

#include <QList>
#include <QPageLayout>
#include <QString>

#include "platform/report/report.h"

#include <memory>

struct PrintColumn {
    QString title;
    QString field;
    double width; // mm
    QString mask; // "0.00" for money, empty for the shortest form
    bool total = false; // summed under its column in "合计栏："
};

// One column of rows down the page; a summary "合计栏：" when a column is totalled, and the page
// number at the foot ("当前页数：").
std::unique_ptr<BandedReport> MakeListReport(const QString& title, const QList<PrintColumn>& columns,
    const ReportRows& rows, QPageLayout::Orientation orientation = QPageLayout::Portrait);

// Two columns a page: the rows fill the left half of a page, then its right half. Totals are given
// by the caller (field → total text) and printed under the left half's columns.
std::unique_ptr<BandedReport> MakeTwoColumnReport(
    const QString& title, const QList<PrintColumn>& columns, const ReportRows& rows, const QVariantMap& totals);

// Rows a half page of the two-column reports holds.
constexpr int kRowsPerHalfPage = 48;
