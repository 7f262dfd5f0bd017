// The sales trend chart: paging, the value legend, bar styles and depth on top of Qt Charts.
#include "reports/sales_chart_view.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QGraphicsItem>
#include <QGraphicsSimpleTextItem>
#include <QLinearGradient>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

// Bars in the styles Qt Charts 6.4 does not draw, and the depth of the 3D view.
class BarShapesItem : public QGraphicsItem {
public:
    // Parented to the chart, the item paints in the chart's coordinates, the ones plotArea() and
    // mapToPosition() use, and is deleted with it.
    BarShapesItem(SalesChart* view, QBarSeries* series) : QGraphicsItem(view->chart()), m_view(view), m_series(series)
    {
        setZValue(5);
    }
    // Decides who draws the bars: when true, paint() does and refill() makes the Qt bars
    // transparent; when false, paint() returns at once. Both must ask this one test, or bars would
    // show twice or not at all.
    bool active() const { return m_view->style() != SalesChart::Rectangle || m_view->threeD(); }
    void setDepth(int percent)
    {
        m_depth = percent;
        update();
    }
    void refresh()
    {
        // boundingRect() follows the plot area, so the scene must be told that the geometry it has
        // cached is out of date.
        prepareGeometryChange();
        update();
    }
    QRectF boundingRect() const override { return m_view->chart()->plotArea().adjusted(-40, -40, 40, 40); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        if (!active())
            return;
        QChart* chart = m_view->chart();
        const QList<double> values = m_view->shownValues();
        // Slots are counted on the axis, not in the values, because refill() may pad the axis: 3
        // bars on a page of 12 still get a twelfth of the width each. The minimum of 1 keeps an
        // empty chart from dividing by zero.
        const int slotCount = std::max<int>(1,
            chart->axes(Qt::Horizontal).isEmpty()
                ? values.size()
                : static_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first())->count());
        const double slotWidth = chart->plotArea().width() / slotCount;
        const double w = slotWidth * m_series->barWidth();
        // The depth is a percentage of the bar width: a bar 40 wide at 15 percent projects by 6.
        const double depth = m_view->threeD() ? w * m_depth / 100.0 : 0;
        p->setRenderHint(QPainter::Antialiasing);
        // The clip is widened only at the top and right, where the depth faces project.
        p->setClipRect(chart->plotArea().adjusted(0, -depth - 2, depth + 2, 0));
        for (int i = 0; i < values.size(); ++i) {
            // A category's centre lies at its whole-number index, so x is the middle of the slot.
            // Pixel y grows downwards; min and abs below keep the rectangle upright for negative
            // values too: base 300 and value 340 give top 300, height 40.
            const QPointF top = chart->mapToPosition(QPointF(i, values.at(i)), m_series);
            const QPointF base = chart->mapToPosition(QPointF(i, 0), m_series);
            QRectF bar(top.x() - w / 2, std::min(top.y(), base.y()), w, std::abs(base.y() - top.y()));
            if (depth > 0) {
                // The side and top faces behind the front.
                p->setPen(Qt::NoPen);
                p->setBrush(QColor(128, 0, 0));
                p->drawPolygon(QPolygonF {bar.topRight(), bar.topRight() + QPointF(depth, -depth),
                    bar.bottomRight() + QPointF(depth, -depth), bar.bottomRight()});
                p->setBrush(QColor(200, 40, 40));
                p->drawPolygon(QPolygonF {bar.topLeft(), bar.topLeft() + QPointF(depth, -depth),
                    bar.topRight() + QPointF(depth, -depth), bar.topRight()});
            }
            drawFront(p, bar);
            if (m_view->marksVisible()) {
                p->setPen(Qt::black);
                const QString mark = QString::number(values.at(i));
                // y is the text's baseline. A positive mark must clear the top face as well: bar
                // top 120 and depth 6 put it at 110.
                const double y = values.at(i) >= 0 ? bar.top() - depth - 4 : bar.bottom() + 14;
                p->drawText(QPointF(bar.center().x() - p->fontMetrics().horizontalAdvance(mark) / 2.0, y), mark);
            }
        }
    }

private:
    // Fits each style to the same rectangle, so the height keeps showing the value whatever the
    // shape.
    void drawFront(QPainter* p, const QRectF& r) const
    {
        p->setPen(QPen(Qt::black, 1));
        p->setBrush(Qt::red);
        switch (m_view->style()) {
        case SalesChart::Rectangle:
            p->drawRect(r);
            break;
        case SalesChart::Pyramid:
            p->drawPolygon(QPolygonF {r.bottomLeft(), QPointF(r.center().x(), r.top()), r.bottomRight()});
            break;
        case SalesChart::InvertedPyramid:
            p->drawPolygon(QPolygonF {r.topLeft(), r.topRight(), QPointF(r.center().x(), r.bottom())});
            break;
        case SalesChart::Cylinder: {
            // The caps are a third of the width high, at most 12: width 30 gives 10, width 60
            // gives 12. The lighter lid is drawn last to cover the body's top edge.
            const double e = std::min(r.width() / 3, 12.0);
            p->drawRect(r);
            p->drawEllipse(QRectF(r.left(), r.bottom() - e / 2, r.width(), e));
            p->setBrush(QColor(255, 120, 120));
            p->drawEllipse(QRectF(r.left(), r.top() - e / 2, r.width(), e));
            break;
        }
        case SalesChart::Ellipse:
            p->drawEllipse(r);
            break;
        case SalesChart::Arrow: {
            // The head takes at most a third of the height, so a short bar keeps a shaft: 40 by 90
            // gives a head of 30 and a shaft of 60.
            const double head = std::min(r.width(), r.height() / 3);
            p->drawRect(QRectF(r.left() + r.width() / 4, r.top() + head, r.width() / 2, r.height() - head));
            p->drawPolygon(QPolygonF {QPointF(r.left(), r.top() + head), QPointF(r.center().x(), r.top()),
                QPointF(r.right(), r.top() + head)});
            break;
        }
        case SalesChart::Gradient: {
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, Qt::red);
            g.setColorAt(1, Qt::white);
            p->setBrush(g);
            p->drawRect(r);
            break;
        }
        }
    }
    SalesChart* m_view;
    QBarSeries* m_series;
    // Percent of the bar width. The start value must equal the one in SalesChart, whose
    // constructor does not pass its own on.
    int m_depth = 15;
};

SalesChart::SalesChart(QWidget* parent) : QChartView(parent)
{
    QChart* c = chart();
    c->setAnimationOptions(QChart::NoAnimation);
    c->setTitleBrush(QColor(0, 0, 128));
    QLinearGradient background(0, 0, 0, 1);
    // In object mode the coordinates run from 0 to 1 over the painted area, so the gradient
    // stretches with the chart.
    background.setCoordinateMode(QGradient::ObjectMode);
    background.setColorAt(0, Qt::white);
    background.setColorAt(1, QColor(64, 128, 128));
    c->setBackgroundBrush(background);
    c->setPlotAreaBackgroundBrush(QColor(Qt::white));
    c->setPlotAreaBackgroundVisible(true);
    c->legend()->hide();
    // The wide right margin holds the value legend and the bottom one the footer;
    // placeDecorations() positions both there.
    c->setMargins(QMargins(10, 10, 210, 30));
    m_series = new QBarSeries(c);
    m_set = new QBarSet(QStringLiteral("销售"), m_series);
    m_series->append(m_set);
    m_set->setLabelColor(Qt::black);
    m_series->setLabelsVisible(true);
    m_series->setLabelsFormat(QStringLiteral("@value"));
    m_series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    c->addSeries(m_series);
    m_axisX = new QBarCategoryAxis(c);
    m_axisY = new QValueAxis(c);
    c->addAxis(m_axisX, Qt::AlignBottom);
    c->addAxis(m_axisY, Qt::AlignLeft);
    // An axis can be attached only once both it and the series belong to the chart, hence the
    // order above.
    m_series->attachAxis(m_axisX);
    m_series->attachAxis(m_axisY);
    m_footer = new QGraphicsSimpleTextItem(c);
    m_footer->setBrush(Qt::red);
    m_legend = new QGraphicsSimpleTextItem(c);
    m_shapes = new BarShapesItem(this, m_series);
    // The layout can move the plot area without a resize, for instance when axis labels get wider.
    // The handler uses the footer, legend and shapes, so it is connected after they exist.
    connect(c, &QChart::plotAreaChanged, this, [this] { placeDecorations(); });
    setRenderHint(QPainter::Antialiasing);
    refill();
}

void SalesChart::setTitles(const QString& title, const QString& footer)
{
    chart()->setTitle(title);
    m_footer->setText(footer);
    placeDecorations();
}

// Both lists run in parallel and need the same length, since refill() looks up a label for each
// value. The page goes back to 1 before refilling because the old page may not exist in the new
// data; listeners are told last and so read the finished state.
void SalesChart::setPoints(const QList<QString>& labels, const QList<double>& values)
{
    m_labels = labels;
    m_values = values;
    m_page = 1;
    refill();
    Q_EMIT pageChanged();
}

void SalesChart::clearPoints()
{
    setPoints({}, {});
}

// Needs a full refill, not just a repaint: leaving or entering the plain rectangle can change who
// draws the bars and marks.
void SalesChart::setStyle(Style s)
{
    m_style = s;
    refill();
}

void SalesChart::setThreeD(bool on)
{
    m_threeD = on;
    refill();
}

// Depth affects only the painted shapes, so a repaint is enough and the zoom survives.
void SalesChart::setDepth(int percent)
{
    m_depth = percent;
    m_shapes->setDepth(percent);
    viewport()->update();
}

void SalesChart::setMarksVisible(bool on)
{
    m_marks = on;
    refill();
}

void SalesChart::setPointsPerPage(int n)
{
    m_perPage = std::max(0, n);
    m_page = 1;
    refill();
    Q_EMIT pageChanged();
}

void SalesChart::setScaleLastPage(bool on)
{
    m_scaleLastPage = on;
    refill();
}

// Rounds up: 25 points at 12 per page give (25 + 11) / 12 = 3. An empty chart counts as one page,
// which keeps the bounds in setPage() valid.
int SalesChart::pageCount() const
{
    if (m_perPage <= 0 || m_labels.isEmpty())
        return 1;
    return (m_labels.size() + m_perPage - 1) / m_perPage;
}

// Out-of-range pages are clamped, so a caller may step past either end. If the page stays the
// same, nothing is refilled or signalled and the zoom is kept.
void SalesChart::setPage(int page)
{
    const int p = std::clamp(page, 1, pageCount());
    if (p == m_page)
        return;
    m_page = p;
    refill();
    Q_EMIT pageChanged();
}

QList<QString> SalesChart::shownLabels() const
{
    if (m_perPage <= 0)
        return m_labels;
    return m_labels.mid((m_page - 1) * m_perPage, m_perPage);
}

// Must cut the same slice as shownLabels(). mid() shortens at the end: page 3 of 25 points at 12
// per page starts at 24 and returns one value.
QList<double> SalesChart::shownValues() const
{
    if (m_perPage <= 0)
        return m_values;
    return m_values.mid((m_page - 1) * m_perPage, m_perPage);
}

void SalesChart::zoomIn()
{
    chart()->zoom(1.2);
    m_zoomed = true;
}

void SalesChart::zoomOut()
{
    chart()->zoom(0.8);
    m_zoomed = true;
}

void SalesChart::resetZoom()
{
    chart()->zoomReset();
    m_zoomed = false;
}

void SalesChart::refill()
{
    // Resetting the zoom restores the earlier axis ranges, so it has to come before the new range
    // is set below.
    chart()->zoomReset();
    m_zoomed = false;
    QStringList labels = shownLabels();
    const QList<double> values = shownValues();
    // The last, shorter page keeps the width of a full page: empty slots after its bars.
    if (m_scaleLastPage && m_perPage > 0)
        for (int i = labels.size(); i < m_perPage && !m_labels.isEmpty(); ++i)
            labels << QString(i - int(values.size()) + 1, QLatin1Char(' '));
    m_set->remove(0, m_set->count());
    m_axisX->clear();
    // The axis keeps only distinct categories, which is why the padding differs in length: 10 bars
    // on a page of 12 add one blank, then two.
    m_axisX->append(labels);
    m_set->append(values);
    // Starting both at 0 keeps the base line in range even when all values share a sign.
    double top = 0, bottom = 0;
    for (double v : values) {
        top = std::max(top, v);
        bottom = std::min(bottom, v);
    }
    // Leaves 15 percent of headroom for marks and depth: 200 gives 230, and -40 gives -46. Without
    // a positive value the top is 1, so the range never collapses.
    m_axisY->setRange(bottom * 1.15, top > 0 ? top * 1.15 : 1);
    const bool ours = m_shapes->active();
    m_series->setLabelsVisible(m_marks && !ours);
    // The Qt bars turn transparent rather than being removed, because the series still supplies
    // the bar width and the mapping for paint().
    m_set->setColor(ours ? QColor(Qt::transparent) : QColor(Qt::red));
    m_set->setBorderColor(ours ? QColor(Qt::transparent) : QColor(Qt::black));
    QStringList legend;
    // Runs over the values, not the labels, so padded slots get no legend line.
    for (int i = 0; i < values.size(); ++i)
        legend << QStringLiteral("%1  %2").arg(labels.at(i)).arg(QString::number(values.at(i), 'f', 2), 10);
    m_legend->setText(legend.join(QLatin1Char('\n')));
    placeDecorations();
    m_shapes->update();
    viewport()->update();
}

void SalesChart::placeDecorations()
{
    const QRectF plot = chart()->plotArea();
    m_footer->setPos(12, chart()->size().height() - 30);
    m_legend->setPos(plot.right() + 20, plot.top());
    m_shapes->refresh();
}

void SalesChart::resizeEvent(QResizeEvent* event)
{
    // The base class resizes the chart first; the positions are then taken from the new size.
    QChartView::resizeEvent(event);
    placeDecorations();
}
