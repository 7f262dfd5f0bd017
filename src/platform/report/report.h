// Banded reports: receipts, tickets, vouchers and printed lists, with preview and direct printing.
//
// A report is a page header, optional group headers and footers, a detail band printed once per
// row, and a summary printed once after the last row. Each band holds items placed in
// millimetres from the band's top-left corner: fixed or run-time captions, data cells of the
// current row (with a display mask and a print event), sums of a field, horizontal rules and the
// page number. A cell's text may hold line breaks ("\r" or "\n"), and text wider than its cell
// wraps within it; the band grows with the lines. A cell never reaches past the band's right edge.
//
//   BandedReport r(QStringLiteral("结算单"));
//   r.pageHeader().label(QStringLiteral("公司名称"), 0, 0, 60).name("qgsmc").size(12).center();
//   r.pageHeader().line(0, 6, 59);
//   auto& g = r.addGroup("dl");                                  // new group when dl changes
//   r.detail().field("xmmcbz", 0, 0, 25).onPrint([](QString& t) { t = Wrap(t); });
//   r.detail().field("zkhje", 40, 0, 18).mask("0.00").right();
//   g.footer().label(QStringLiteral("小计栏："), 20, 0);
//   g.footer().sum("zkhje", 40, 0, 18).mask("0.00").right();    // reset after each group
//   r.summary().sum("zkhje", 40, 0, 18).mask("0.00").right();   // over all rows
//   r.setText("qgsmc", companyName);                             // caption set at run time
//   r.setRows(LoadReportRows("select * from ftjzmxlsb order by dl, iid"));
//   r.setLeftMargin(ReportLeftMargin());                          // from setting printLeftMargin
//   r.preview();   // modal QPrintPreviewDialog through RunModal;  r.print() prints directly
//
// Captions set at run time keep their text until set again, so a report kept for the whole run
// shows the last values a caller gave it. Tests read what would print with textLines(), render
// with renderToPdf(), or catch preview and print with SetReportHook().
#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <deque>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

// The rows a report prints: field name (any case) → value. Money columns hold Money values.
using ReportRows = QList<QVariantMap>;

// Runs a statement on the program's connection and reads all its rows; columns declared CURRENCY
// (and those named in extraMoney, e.g. aliased sums) become Money values.
ReportRows LoadReportRows(const QString& sql, const QVariantMap& params = {}, const QStringList& extraMoney = {});

// The left margin in millimetres from setting printLeftMargin: its whole number, never below 0.
int ReportLeftMargin();
int ReportLeftMargin(const QString& setting);

// Formats a value with a display mask: "0.00", "#,##0.00", "0" (an empty mask: shortest form).
// Text that is not a number is returned unchanged.
QString FormatWithMask(const QVariant& value, const QString& mask);

class ReportItem {
public:
    enum class Kind { Label, Field, Sum, Line, PageNumber };

    ReportItem(Kind kind, QString source, double x, double y, double width);

    // Fluent settings, used when the report is laid out.
    ReportItem& name(const QString& name);
    ReportItem& size(double points);
    ReportItem& bold(bool on = true);
    ReportItem& left();
    ReportItem& center();
    ReportItem& right();
    ReportItem& mask(const QString& displayMask);
    // Called with the text about to print; may replace it (e.g. wrap a long name).
    ReportItem& onPrint(std::function<void(QString& text)> handler);

    // A label's caption (fields, sums: the field name). Captions can change between prints.
    void setText(const QString& text) { m_source = text; }
    QString text() const { return m_source; }

    Kind kind() const { return m_kind; }
    QString objectName() const { return m_name; }
    double x() const { return m_x; }
    double y() const { return m_y; }
    double width() const { return m_width; }
    double points() const { return m_points; }
    bool isBold() const { return m_bold; }
    Qt::Alignment alignment() const { return m_align; }
    QString displayMask() const { return m_mask; }
    const std::function<void(QString&)>& printHandler() const { return m_onPrint; }

private:
    Kind m_kind;
    QString m_source;
    QString m_name;
    double m_x, m_y, m_width;
    double m_points = 0; // 0: the report's font size
    bool m_bold = false;
    Qt::Alignment m_align = Qt::AlignLeft;
    QString m_mask;
    std::function<void(QString&)> m_onPrint;
};

class ReportBand {
public:
    // A fixed or run-time caption.
    ReportItem& label(const QString& caption, double x, double y, double width = 0);
    // The value of a field of the current row.
    ReportItem& field(const QString& field, double x, double y, double width = 0);
    // The sum of a field: over the group in a group footer, over all rows elsewhere.
    ReportItem& sum(const QString& field, double x, double y, double width = 0);
    // A horizontal rule of the given length.
    ReportItem& line(double x, double y, double length);
    ReportItem& pageNumber(double x, double y, double width = 0);

    void setMinimumHeight(double mm) { m_minHeight = mm; }
    double minimumHeight() const { return m_minHeight; }
    void setVisible(bool on) { m_visible = on; }
    bool isVisible() const { return m_visible; }
    const std::deque<ReportItem>& items() const { return m_items; }
    std::deque<ReportItem>& items() { return m_items; }

private:
    std::deque<ReportItem> m_items; // stable addresses: callers keep references
    double m_minHeight = 0;
    bool m_visible = true;
};

class ReportGroup {
public:
    explicit ReportGroup(QString field) : m_field(std::move(field)) { }
    QString field() const { return m_field; }
    ReportBand& header() { return m_header; }
    ReportBand& footer() { return m_footer; }
    const ReportBand& header() const { return m_header; }
    const ReportBand& footer() const { return m_footer; }

private:
    QString m_field;
    ReportBand m_header;
    ReportBand m_footer;
};

class BandedReport {
public:
    explicit BandedReport(const QString& title = {});
    ~BandedReport();
    BandedReport(const BandedReport&) = delete;
    BandedReport& operator=(const BandedReport&) = delete;

    QString title() const { return m_title; }

    // Paper and margins in millimetres (defaults: A4 portrait, all margins 10 mm).
    void setPage(QPageSize::PageSizeId size, QPageLayout::Orientation orientation = QPageLayout::Portrait);
    void setMargins(double top, double bottom, double right);
    void setLeftMargin(double mm) { m_left = mm > 0 ? mm : 0; }
    double leftMargin() const { return m_left; }
    // Font size of items that set none (default 9 points).
    void setFontSize(double points) { m_points = points; }

    ReportBand& pageHeader() { return m_pageHeader; }
    ReportBand& detail() { return m_detail; }
    ReportBand& summary() { return m_summary; }
    ReportBand& pageFooter() { return m_pageFooter; }
    // Groups nest in the order added: the first is the outermost.
    ReportGroup& addGroup(const QString& field);

    // The item with this name in any band; throws std::out_of_range when there is none.
    ReportItem& item(const QString& name);
    void setText(const QString& name, const QString& text) { item(name).setText(text); }
    QString text(const QString& name) { return item(name).text(); }

    void setRows(ReportRows rows);
    const ReportRows& rows() const { return m_rows; }

    // Modal preview through RunModal. Its 打印 (the action named "printAction") prints as print()
    // does: the preview closes when the spooler took the job and stays open after the message
    // when it did not. True when a job from it was taken.
    bool preview(QWidget* parent = nullptr);
    // Prints on the default printer without preview: the report goes to the spooler as a PDF
    // document with the form's paper size and orientation. False, after a message saying why,
    // when the spooler did not take the job.
    bool print();
    // The same without the message: the failure text, empty when the spooler took the job.
    QString tryPrint();
    // Renders the report to a PDF file; false when the file cannot be written.
    bool renderToPdf(const QString& path);
    // Paints every page on a printer or other paged device.
    void render(QPagedPaintDevice* device);

    // What would print, page by page and line by line: the texts of one line joined by a blank.
    QStringList textLines();
    int pageCount();

private:
    struct Layout;
    std::unique_ptr<Layout> layout();
    void paint(QPainter& painter, QPagedPaintDevice* device, const Layout& l);
    QPageLayout pageLayout() const;

    QString m_title;
    QPageSize::PageSizeId m_size = QPageSize::A4;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    double m_top = 10, m_bottom = 10, m_right = 10, m_left = 10;
    double m_points = 9;
    ReportBand m_pageHeader, m_detail, m_summary, m_pageFooter;
    std::deque<ReportGroup> m_groups;
    ReportRows m_rows;
};

// How a report leaves the program.
enum class ReportOutput { Preview, Print };
// Tests: called before every preview and direct print; returning true skips the real output
// (a preview skipped so counts as printed from).
using ReportHook = std::function<bool(BandedReport& report, ReportOutput output)>;
void SetReportHook(ReportHook hook);
