// "销售分析图示": settled sales of a date range as bars, one per day or one per month, with paging, zoom and styles.
#pragma once

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/money.h"

class DateField;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class SalesChart;

struct SalesPoint {
    QString label; // the date "yyyy-MM-dd" or the month "YYYYMM"
    Money sales;
};

// The day's or month's sales of the settled bill headers, both limits inclusive; a month range
// compares the six-digit month texts, so any day of a month selects the whole month.
QList<SalesPoint> LoadSalesTrend(bool byMonth, const QDate& from, const QDate& to);

class SalesChartWindow : public QWidget {
public:
    explicit SalesChartWindow(QWidget* parent = nullptr);
    void query();
    void chooseMode();
    void save();

private:
    SalesChart* currentChart() const;
    void showPage();
    bool byMonth() const;
    DateField* m_from;
    DateField* m_to;
    QRadioButton* m_byDay;
    QStackedWidget* m_charts;
    SalesChart* m_day;
    SalesChart* m_month;
    QComboBox* m_style;
    QSlider* m_depth;
    QCheckBox* m_threeD;
    QCheckBox* m_scaleLastPage;
    QCheckBox* m_marks;
    QSpinBox* m_perPage;
    QRadioButton* m_allPoints;
    QLabel* m_pageText;
    QPushButton* m_reset;
    QPushButton* m_first;
    QPushButton* m_last;
    QPushButton* m_previous;
    QPushButton* m_next;
};

extern QPointer<SalesChartWindow> salesChartWindow;
