// The banded report engine: lays the bands out on pages in millimetres and paints them with QPainter.
#include "platform/report/report.h"

#include <QAction>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextLayout>

#include "core/data_module.h"
#include "core/db.h"
#include "core/money.h"
#include "core/settings.h"
#include "platform/widgets/prompts.h"

#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace {

// Set by SetReportHook. Returning true means it has dealt with the report, and preview() and
// tryPrint() then report success without a window or a job.
ReportHook g_hook;

const QString kFontFamily = QStringLiteral("Noto Sans CJK SC");

bool isMoney(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Money>();
}

QString shortText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (isMoney(v))
        return v.value<Money>().toShortText();
    // 15 significant digits drop binary noise: 0.1 + 0.2 prints as 0.3, not 0.30000000000000004.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Line height of a font size, in millimetres.
double lineHeight(double points)
{
    // Points to millimetres plus 30% leading: 9 points give 4.1275 mm. layout() and paint() must
    // both use it, or the lines would no longer match the heights reserved for them.
    return points * 25.4 / 72.0 * 1.3;
}

QFont reportFont(double points, bool bold)
{
    QFont f(kFontFamily);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Splits one line of text into the lines that fit a cell of the given width.
QStringList fitToWidth(const QString& text, double widthMm, double points, bool bold)
{
    // Still one line, so a blank line in the text keeps its height.
    if (text.isEmpty())
        return {text};
    // Measured at print resolution, so that what fits here fits on paper.
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_Mono);
        img.setDotsPerMeterX(int(1200 / 0.0254));
        img.setDotsPerMeterY(int(1200 / 0.0254));
        return img;
    }();
    const double dotsPerMm = 1200 / 25.4;
    const QFont font(reportFont(points, bold), &device);
    if (QFontMetricsF(font, &device).horizontalAdvance(text) <= widthMm * dotsPerMm)
        return {text};
    QTextLayout layout(text, font, &device);
    QTextOption option;
    // Breaks between words where it can and inside one otherwise, so a long number or Chinese text
    // without spaces still wraps.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthMm * dotsPerMm);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// Why the spooler refused a job, in the operator's words.
QString spoolerCause(ipp_status_t status, const QString& printer)
{
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("打印机“%1”现在不接受打印任务").arg(printer);
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("找不到打印机“%1”").arg(printer);
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return QStringLiteral("打印服务没有运行");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        return QStringLiteral("没有使用打印机“%1”的权限").arg(printer);
    default:
        return QStringLiteral("打印服务拒绝了打印任务（%1）").arg(QString::fromUtf8(ippErrorString(status)));
    }
}

// A running sum: exact when the field holds money, a double otherwise.
struct Accumulator {
    // Becomes true at the first money value and stays so; value() then adds in whatever came as
    // plain numbers.
    bool money = false;
    Money m;
    double d = 0;
    void add(const QVariant& v)
    {
        if (isMoney(v)) {
            money = true;
            m += v.value<Money>();
        } else if (v.isValid() && !v.isNull()) {
            // Text that is no number counts as 0, so layout() can add every column without knowing
            // its type.
            d += v.toDouble();
        }
    }
    QVariant value() const
    {
        if (money)
            return QVariant::fromValue(m + Money::fromDouble(d));
        return d;
    }
};
using Sums = std::map<QString, Accumulator>;

} // namespace

int ReportLeftMargin(const QString& setting)
{
    bool ok = false;
    const double mm = setting.trimmed().toDouble(&ok);
    if (!ok || !(mm > 0))
        return 0;
    // Capped before the cast because converting a huge or infinite double to int is undefined. The
    // fraction is dropped: "12.7" gives 12.
    return int(std::min(mm, 1000.0));
}

int ReportLeftMargin()
{
    return ReportLeftMargin(AppSettings().printLeftMargin);
}

// Runs the query and returns rows keyed by lower-case column name, with the columns named by
// MoneyColumns() or extraMoney turned into Money. Use extraMoney for computed or renamed columns
// that MoneyColumns() does not list.
ReportRows LoadReportRows(const QString& sql, const QVariantMap& params, const QStringList& extraMoney)
{
    QSet<QString> money = dataModule().MoneyColumns();
    for (const QString& n : extraMoney)
        money.insert(n.toLower());
    Query q(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindVariant(it.key(), it.value());
    q.exec();
    ReportRows rows;
    while (q.next()) {
        const QVariantMap fields = q.row();
        QVariantMap row;
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const QString name = it.key().toLower();
            QVariant v = it.value();
            const int t = v.typeId();
            // NULL stays NULL so that it prints blank and is skipped by the sums; text is left
            // alone even in a money column.
            if (money.contains(name) && !v.isNull()
                && (t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double))
                v = QVariant::fromValue(Money::fromVariant(v));
            row.insert(name, v);
        }
        rows.append(row);
    }
    return rows;
}

// Without a mask the value prints in its short form, null prints nothing, and text that is no
// number comes back unchanged. Otherwise the mask sets the decimals after its dot and asks for
// thousands separators by a comma before it.
QString FormatWithMask(const QVariant& value, const QString& mask)
{
    if (mask.isEmpty())
        return shortText(value);
    if (!value.isValid() || value.isNull())
        return {};
    Money m;
    if (isMoney(value)) {
        m = value.value<Money>();
    } else {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return value.toString();
        m = Money::fromDouble(d);
    }
    const qsizetype dot = mask.indexOf(QLatin1Char('.'));
    int minDec = 0, maxDec = 0;
    if (dot >= 0) {
        for (qsizetype i = dot + 1; i < mask.size(); ++i) {
            // A 0 is a decimal that is kept, a # one that may be dropped when zero: "0.0#" gives a
            // minimum of 1 and a maximum of 2.
            if (mask[i] == QLatin1Char('0'))
                ++minDec, ++maxDec;
            else if (mask[i] == QLatin1Char('#'))
                ++maxDec;
        }
    }
    // At most four decimals are asked of Money::format; minDec is then held to that, so that the
    // minimum cannot exceed the maximum.
    maxDec = std::min(maxDec, 4);
    minDec = std::min(minDec, maxDec);
    QString text = m.format(maxDec);
    if (maxDec > minDec) {
        int strip = maxDec - minDec;
        // With "0.##" 12.50 becomes 12.5, and 12.00 loses both zeros and then the bare dot. The
        // count stops the loop from eating decimals the mask requires.
        while (strip-- > 0 && text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (mask.left(dot < 0 ? mask.size() : dot).contains(QLatin1Char(','))) {
        const bool negative = text.startsWith(QLatin1Char('-'));
        if (negative)
            text.remove(0, 1);
        qsizetype end = text.indexOf(QLatin1Char('.'));
        if (end < 0)
            end = text.size();
        // Works leftwards from the dot so that an insertion does not move the later ones:
        // 1234567.5 gets a comma at 4, then at 1, giving 1,234,567.5. The sign was taken off so
        // that -123456 does not become -,123,456.
        for (qsizetype i = end - 3; i > 0; i -= 3)
            text.insert(i, QLatin1Char(','));
        if (negative)
            text.prepend(QLatin1Char('-'));
    }
    return text;
}

// ---- items and bands ----

ReportItem::ReportItem(Kind kind, QString source, double x, double y, double width)
    : m_kind(kind), m_source(std::move(source)), m_x(x), m_y(y), m_width(width)
{
}

ReportItem& ReportItem::name(const QString& name)
{
    m_name = name;
    return *this;
}
ReportItem& ReportItem::size(double points)
{
    // Zero or less means the report's own size, chosen in layout().
    m_points = points;
    return *this;
}
ReportItem& ReportItem::bold(bool on)
{
    m_bold = on;
    return *this;
}
ReportItem& ReportItem::left()
{
    m_align = Qt::AlignLeft;
    return *this;
}
ReportItem& ReportItem::center()
{
    m_align = Qt::AlignHCenter;
    return *this;
}
ReportItem& ReportItem::right()
{
    m_align = Qt::AlignRight;
    return *this;
}
ReportItem& ReportItem::mask(const QString& displayMask)
{
    m_mask = displayMask;
    return *this;
}
// The handler may change the text just before it is wrapped. It can run more than once for a cell,
// because layout() builds page footers to measure them, builds a band again after a page break,
// and itself runs anew for each output, so it should not count calls or keep totals.
ReportItem& ReportItem::onPrint(std::function<void(QString&)> handler)
{
    m_onPrint = std::move(handler);
    return *this;
}

ReportItem& ReportBand::label(const QString& caption, double x, double y, double width)
{
    return m_items.emplace_back(ReportItem::Kind::Label, caption, x, y, width);
}
ReportItem& ReportBand::field(const QString& field, double x, double y, double width)
{
    return m_items.emplace_back(ReportItem::Kind::Field, field, x, y, width);
}
// Which total it shows depends on the band: a group's header and footer use that group's sums, the
// other bands the report's running sums.
ReportItem& ReportBand::sum(const QString& field, double x, double y, double width)
{
    return m_items.emplace_back(ReportItem::Kind::Sum, field, x, y, width);
}
ReportItem& ReportBand::line(double x, double y, double length)
{
    return m_items.emplace_back(ReportItem::Kind::Line, QString(), x, y, length);
}
ReportItem& ReportBand::pageNumber(double x, double y, double width)
{
    return m_items.emplace_back(ReportItem::Kind::PageNumber, QString(), x, y, width);
}

// ---- the report ----

struct BandedReport::Layout {
    // One cell or rule at its final place. Text is already formatted and wrapped, so paint() and
    // textLines() need neither rows nor bands.
    struct Op {
        bool rule = false;
        double x = 0, y = 0, width = 0; // mm from the paper's corner
        QStringList lines;
        double points = 9;
        bool bold = false;
        Qt::Alignment align = Qt::AlignLeft;
    };
    QList<QList<Op>> pages;
};

BandedReport::BandedReport(const QString& title) : m_title(title) { }
BandedReport::~BandedReport() = default;

void BandedReport::setPage(QPageSize::PageSizeId size, QPageLayout::Orientation orientation)
{
    m_size = size;
    m_orientation = orientation;
}

void BandedReport::setMargins(double top, double bottom, double right)
{
    m_top = top;
    m_bottom = bottom;
    m_right = right;
}

ReportGroup& BandedReport::addGroup(const QString& field)
{
    return m_groups.emplace_back(field);
}

// Searches the four fixed bands first, then each group's header and footer; with a repeated name
// the first one found wins, and an unknown name throws.
ReportItem& BandedReport::item(const QString& name)
{
    auto find = [&](ReportBand& b) -> ReportItem* {
        for (ReportItem& i : b.items())
            if (i.objectName() == name)
                return &i;
        return nullptr;
    };
    for (ReportBand* b : {&m_pageHeader, &m_detail, &m_summary, &m_pageFooter})
        if (ReportItem* i = find(*b))
            return *i;
    for (ReportGroup& g : m_groups)
        for (ReportBand* b : {&g.header(), &g.footer()})
            if (ReportItem* i = find(*b))
                return *i;
    throw std::out_of_range("report item " + name.toStdString());
}

void BandedReport::setRows(ReportRows rows)
{
    for (QVariantMap& row : rows) {
        QVariantMap lower;
        // layout() looks fields up in lower case. Keys that differ only in case fall together, and
        // the one sorting later wins.
        for (auto it = row.begin(); it != row.end(); ++it)
            lower.insert(it.key().toLower(), it.value());
        row = std::move(lower);
    }
    m_rows = std::move(rows);
}

QPageLayout BandedReport::pageLayout() const
{
    // Zero margins, because the cells already carry the margins in their coordinates.
    return QPageLayout(QPageSize(m_size), m_orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Places everything in one pass over the rows: a change of group value closes the finished groups
// from the inside out and opens the new ones, then the row is added to the sums and its detail
// band printed. Bands are measured before they are placed, so page breaks fall between bands and
// not inside them.
std::unique_ptr<BandedReport::Layout> BandedReport::layout()
{
    auto out = std::make_unique<Layout>();
    const QSizeF paper = pageLayout().fullRect(QPageLayout::Millimeter).size();
    const double bandWidth = std::max(1.0, paper.width() - m_left - m_right);
    const QVariantMap emptyRow;

    // Sums: one set per group level, and the whole report at the end.
    std::vector<Sums> groupSums(m_groups.size());
    Sums totalSums;

    // The ops of a band for a row, and its height.
    auto build = [&](const ReportBand& band, const QVariantMap& row, const Sums& sums, int page, double& height) {
        QList<Layout::Op> ops;
        height = band.minimumHeight();
        for (const ReportItem& it : band.items()) {
            Layout::Op op;
            op.x = it.x();
            op.y = it.y();
            op.points = it.points() > 0 ? it.points() : m_points;
            op.bold = it.isBold();
            op.align = it.alignment();
            // A cell ends at the band's right edge at the latest.
            const double room = std::max(1.0, bandWidth - it.x());
            // No width means all the room to the right. In a band 190 mm wide, a 60 mm cell at x
            // 150 is cut to 40.
            op.width = it.width() > 0 ? std::min(it.width(), room) : room;
            if (it.kind() == ReportItem::Kind::Line) {
                op.rule = true;
                op.width = it.width();
                height = std::max(height, it.y() + 0.5);
                ops.append(op);
                continue;
            }
            QString text;
            switch (it.kind()) {
            case ReportItem::Kind::Label:
                text = it.text();
                break;
            case ReportItem::Kind::Field:
                text = FormatWithMask(row.value(it.text().toLower()), it.displayMask());
                break;
            case ReportItem::Kind::Sum: {
                // Before the first row there are no sums yet, and a field that no row has does not
                // get one: both count as 0.
                const auto s = sums.find(it.text().toLower());
                text = FormatWithMask(s == sums.end() ? QVariant(0.0) : s->second.value(), it.displayMask());
                break;
            }
            case ReportItem::Kind::PageNumber:
                text = QString::number(page + 1);
                break;
            case ReportItem::Kind::Line:
                break;
            }
            if (it.printHandler())
                it.printHandler()(text);
            // The order matters: replacing a lone \r first would turn \r\n into two line breaks.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            for (const QString& line : text.split(QLatin1Char('\n')))
                op.lines += fitToWidth(line, op.width, op.points, op.bold);
            // A band grows to hold its wrapped text: three lines of 9 points at y 2 need 2 + 3 ×
            // 4.1275, about 14.4 mm.
            height = std::max(height, it.y() + op.lines.size() * lineHeight(op.points));
            ops.append(op);
        }
        return ops;
    };

    double y = 0;
    double footerTop = paper.height() - m_bottom;
    bool pageHasBody = false;
    auto place = [&](const QList<Layout::Op>& ops, double top) {
        for (Layout::Op op : ops) {
            op.x += m_left;
            op.y += top;
            out->pages.last().append(op);
        }
    };
    auto finishPage = [&](const QVariantMap& row) {
        if (!m_pageFooter.isVisible())
            return;
        double h = 0;
        const auto ops = build(m_pageFooter, row, totalSums, int(out->pages.size()) - 1, h);
        place(ops, paper.height() - m_bottom - h);
    };
    // Measures the footer before anything is placed, since footerTop is what emitBand checks
    // against. The page header does not count as body.
    auto startPage = [&](const QVariantMap& row) {
        out->pages.append(QList<Layout::Op>());
        y = m_top;
        pageHasBody = false;
        double fh = 0;
        if (m_pageFooter.isVisible())
            build(m_pageFooter, row, totalSums, 0, fh);
        footerTop = paper.height() - m_bottom - fh;
        if (m_pageHeader.isVisible()) {
            double h = 0;
            const auto ops = build(m_pageHeader, row, totalSums, int(out->pages.size()) - 1, h);
            place(ops, y);
            y += h;
        }
    };
    auto emitBand = [&](const ReportBand& band, const QVariantMap& row, const Sums& sums) {
        if (!band.isVisible())
            return;
        double h = 0;
        auto ops = build(band, row, sums, int(out->pages.size()) - 1, h);
        if (h <= 0 && ops.isEmpty())
            return;
        // A band that does not fit moves whole to a new page. Without pageHasBody a band taller
        // than a page would leave a page with no body in front of it; on a fresh page it is placed
        // even if it overruns.
        if (y + h > footerTop && pageHasBody) {
            finishPage(row);
            startPage(row);
            // Built again so that a page number in the band is that of the new page.
            ops = build(band, row, sums, int(out->pages.size()) - 1, h);
        }
        place(ops, y);
        y += h;
        pageHasBody = true;
    };

    const int levels = int(m_groups.size());
    auto groupValue = [&](int level, const QVariantMap& row) {
        return row.value(m_groups[size_t(level)].field().toLower()).toString();
    };
    auto footers = [&](int downTo, const QVariantMap& lastRow) {
        // Innermost first. Each group's sums are cleared once its footer is out, so that the next
        // group starts at zero; with downTo equal to levels nothing happens.
        for (int g = levels - 1; g >= downTo; --g) {
            emitBand(m_groups[size_t(g)].footer(), lastRow, groupSums[size_t(g)]);
            groupSums[size_t(g)].clear();
        }
    };

    startPage(m_rows.isEmpty() ? emptyRow : m_rows.first());
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const QVariantMap& row = m_rows[i];
        // The outermost level whose value differs from the row before; levels means none. With two
        // groups, a change at level 0 also closes and reopens level 1, even if its own value is
        // the same.
        int changed = levels;
        if (i == 0) {
            changed = 0;
        } else {
            for (int g = 0; g < levels; ++g)
                if (groupValue(g, row) != groupValue(g, m_rows[i - 1])) {
                    changed = g;
                    break;
                }
            footers(changed, m_rows[i - 1]);
        }
        // Comes before the row is added, so a sum in a group header counts as 0.
        for (int g = changed; g < levels; ++g)
            emitBand(m_groups[size_t(g)].header(), row, groupSums[size_t(g)]);
        // Added before the detail band is printed, so a sum there is a running total that includes
        // the current row.
        for (auto it = row.begin(); it != row.end(); ++it) {
            for (Sums& s : groupSums)
                s[it.key()].add(it.value());
            totalSums[it.key()].add(it.value());
        }
        emitBand(m_detail, row, totalSums);
    }
    const QVariantMap& last = m_rows.isEmpty() ? emptyRow : m_rows.last();
    if (!m_rows.isEmpty())
        footers(0, last);
    emitBand(m_summary, last, totalSums);
    // The last page still lacks its footer, as emitBand finishes only the pages it breaks.
    finishPage(last);
    return out;
}

void BandedReport::paint(QPainter& painter, QPagedPaintDevice* device, const Layout& l)
{
    const double sx = device->logicalDpiX() / 25.4;
    const double sy = device->logicalDpiY() / 25.4;
    for (qsizetype p = 0; p < l.pages.size(); ++p) {
        if (p > 0)
            device->newPage();
        for (const Layout::Op& op : l.pages[p]) {
            if (op.rule) {
                QPen pen(Qt::black);
                pen.setWidthF(0.2 * sy);
                painter.setPen(pen);
                painter.drawLine(QPointF(op.x * sx, op.y * sy), QPointF((op.x + op.width) * sx, op.y * sy));
                continue;
            }
            painter.setFont(reportFont(op.points, op.bold));
            painter.setPen(Qt::black);
            const double lh = lineHeight(op.points);
            for (qsizetype i = 0; i < op.lines.size(); ++i) {
                const QRectF r(op.x * sx, (op.y + i * lh) * sy, op.width * sx, lh * sy);
                painter.save();
                // Nothing draws past the cell's sides; the clip is kept clear of the glyphs'
                // height, so that text readers still take every character as visible.
                painter.setClipRect(QRectF(r.x(), r.y() - r.height(), r.width(), 3 * r.height()));
                painter.drawText(r, int(op.align | Qt::AlignVCenter), op.lines[i]);
                painter.restore();
            }
        }
    }
}

void BandedReport::render(QPagedPaintDevice* device)
{
    device->setPageLayout(pageLayout());
    // Puts the origin at the paper's corner, which the coordinates from layout() count from.
    if (auto* printer = dynamic_cast<QPrinter*>(device))
        printer->setFullPage(true);
    const auto l = layout();
    QPainter painter(device);
    if (!painter.isActive())
        return;
    paint(painter, device, *l);
}

bool BandedReport::renderToPdf(const QString& path)
{
    QPdfWriter writer(path);
    writer.setTitle(m_title);
    writer.setResolution(600);
    writer.setPageLayout(pageLayout());
    const auto l = layout();
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    paint(painter, &writer, *l);
    return painter.end();
}

// True only when a job was accepted or the hook took the report; closing the window returns false.
bool BandedReport::preview(QWidget* parent)
{
    if (g_hook && g_hook(*this, ReportOutput::Preview))
        return true;
    // The preview's printer only shows the pages; its 打印 goes the way print() does, so that a
    // refused job or a missing printer is said and no file is written in the printer's stead.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setDocName(m_title);
    printer.setPageLayout(pageLayout());
    printer.setFullPage(true);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(m_title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this](QPrinter* p) { render(p); });
    bool printed = false;
    const QString printCaption = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    const QString pageSetupCaption = QCoreApplication::translate("QPrintPreviewDialog", "Page setup");
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (action->text() == printCaption) {
            // Removes the dialog's own print handling, which would otherwise run as well.
            QObject::disconnect(action, nullptr, &dialog, nullptr);
            action->setObjectName(QStringLiteral("printAction"));
            QObject::connect(action, &QAction::triggered, &dialog, [this, &dialog, &printed] {
                // On failure print() has already shown the reason, and the preview stays open for
                // another try.
                if (print()) {
                    printed = true;
                    dialog.accept();
                }
            });
        } else if (action->text() == pageSetupCaption) {
            action->setVisible(false); // the form fixes its paper; a job carries it
        }
    }
    if (!dialog.findChild<QAction*>(QStringLiteral("printAction")))
        qCWarning(lcWidgets) << "the preview has no print action to send through the spooler";
    // A whole A4 page in the window makes a receipt strip unreadable: open at the paper's width.
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
        view->fitToWidth();
    RunModal(&dialog);
    return printed;
}

bool BandedReport::print()
{
    const QString failure = tryPrint();
    if (failure.isEmpty())
        return true;
    ErrorBox(failure);
    return false;
}

// Returns an empty text on success, else the message for the operator. The printer is settled
// first, then the report is written as a PDF and handed to CUPS with its paper and orientation.
QString BandedReport::tryPrint()
{
    if (g_hook && g_hook(*this, ReportOutput::Print))
        return {};
    // The default destination (LPDEST, PRINTER, the user's or the spooler's default), else the
    // only one there is.
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests);
    if (!dest && count == 1)
        dest = dests;
    // Copied before cupsFreeDests, which frees the name along with the list.
    const QString printer = dest ? QString::fromUtf8(dest->name) : QString();
    cupsFreeDests(count, dests);
    if (printer.isEmpty())
        return count > 1 ? QStringLiteral("没有设置默认打印机，无法打印。")
                         : QStringLiteral("没有可用的打印机，无法打印。");

    // Deleted on return. That is late enough, as cupsPrintFile2 sends the file's contents before
    // it returns.
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/report.pdf");
    if (!dir.isValid() || !renderToPdf(file))
        return QStringLiteral("打印失败：无法生成打印文件。");
    const QByteArray title = (m_title.isEmpty() ? QStringLiteral("report") : m_title).toUtf8();
    // The queue's own paper is not the form's: without these a B5 voucher comes out scaled to A4.
    const QSizeF paper = QPageSize(m_size).size(QPageSize::Millimeter);
    // PWG sizes are in hundredths of a millimetre: B5, 176 × 250 mm, is looked up as 17600 ×
    // 25000. A size with no match is left out of the job, and the queue's paper applies.
    const pwg_media_t* media
        = pwgMediaForSize(int(std::lround(paper.width() * 100)), int(std::lround(paper.height() * 100)));
    cups_option_t* options = nullptr;
    int optionCount = 0;
    if (media)
        optionCount = cupsAddOption("media", media->pwg, optionCount, &options);
    optionCount = cupsAddOption(
        "orientation-requested", m_orientation == QPageLayout::Landscape ? "4" : "3", optionCount, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), file.toLocal8Bit().constData(),
        title.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job <= 0) {
        qCWarning(lcWidgets) << "the spooler refused" << m_title << "on" << printer << ":" << cupsLastErrorString();
        return QStringLiteral("打印失败：%1。").arg(spoolerCause(cupsLastError(), printer));
    }
    return {};
}

// Gives the laid-out texts as plain lines, page by page, top to bottom and left to right, with
// empty cells and rules left out.
QStringList BandedReport::textLines()
{
    const auto l = layout();
    QStringList out;
    for (const auto& page : l->pages) {
        // Visual lines by their top in tenths of a millimetre, texts in order of x.
        QMap<long, QMap<long, QStringList>> lines;
        for (const Layout::Op& op : page) {
            if (op.rule)
                continue;
            const double lh = lineHeight(op.points);
            for (qsizetype i = 0; i < op.lines.size(); ++i) {
                if (op.lines[i].isEmpty())
                    continue;
                // Rounding to tenths lets cells with slightly different tops share a line: 10.02
                // and 10.04 mm both give 100, while 10.06 gives 101.
                const long top = std::lround((op.y + i * lh) * 10);
                lines[top][std::lround(op.x * 10)].append(op.lines[i]);
            }
        }
        for (const auto& line : lines) {
            QStringList parts;
            for (const QStringList& texts : line)
                parts += texts;
            out.append(parts.join(QLatin1Char(' ')));
        }
    }
    return out;
}

// Lays the whole report out on each call. At least 1, since layout() starts a page even without
// rows.
int BandedReport::pageCount()
{
    return int(layout()->pages.size());
}

void SetReportHook(ReportHook hook)
{
    g_hook = std::move(hook);
}
