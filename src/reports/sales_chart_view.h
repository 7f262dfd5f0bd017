// The bar chart of the sales trend: Qt Charts for series, axes, labels and zoom; paging, the value
// legend, the bar styles and the 3D depth drawn here.
#pragma once

#include <QChartView>
#include <QList>
#include <QString>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QGraphicsSimpleTextItem;
class QValueAxis;
class BarShapesItem;

class SalesChart : public QChartView {
    Q_OBJECT
public:
    enum Style { Rectangle, Pyramid, InvertedPyramid, Cylinder, Ellipse, Arrow, Gradient };

    explicit SalesChart(QWidget* parent = nullptr);
    void setPoints(const QList<QString>& labels, const QList<double>& values);
    void clearPoints();
    void setTitles(const QString& title, const QString& footer);

    void setStyle(Style s);
    Style style() const { return m_style; }
    void setThreeD(bool on);
    bool threeD() const { return m_threeD; }
    void setDepth(int percent);
    void setMarksVisible(bool on);
    bool marksVisible() const { return m_marks; }
    // 0: every point on one page.
    void setPointsPerPage(int n);
    int pointsPerPage() const { return m_perPage; }
    void setScaleLastPage(bool on);

    int page() const { return m_page; }
    int pageCount() const;
    void setPage(int page);
    // The bars of the current page, as (label, value).
    QList<QString> shownLabels() const;
    QList<double> shownValues() const;

    void zoomIn();
    void zoomOut();
    void resetZoom();
    bool zoomed() const { return m_zoomed; }

Q_SIGNALS:
    void pageChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refill();
    void placeDecorations();
    QList<QString> m_labels;
    QList<double> m_values;
    QBarSeries* m_series;
    QBarSet* m_set;
    QBarCategoryAxis* m_axisX;
    QValueAxis* m_axisY;
    QGraphicsSimpleTextItem* m_footer;
    QGraphicsSimpleTextItem* m_legend;
    BarShapesItem* m_shapes;
    Style m_style = Rectangle;
    bool m_threeD = true;
    bool m_marks = true;
    int m_depth = 15;
    int m_perPage = 0;
    bool m_scaleLastPage = true;
    int m_page = 1;
    bool m_zoomed = false;
};
