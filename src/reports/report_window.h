// What every query screen of the manager shares: the criteria panel, the grid, the sums in the status bar.
#pragma once

#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "platform/report/report.h"

#include <optional>
#include <tuple>
#include <utility>

class DateField;
class DisplayModel;
class QBoxLayout;

class QHBoxLayout;
class QPushButton;
class QStatusBar;
class QTableView;

// A sum as the status bar shows it: plain decimal text without trailing zeros, "0" for no rows.
QString SumText(const QVariant& value, bool money);

// The rows of a grid's model for a print form: money columns (declared or named) as Money values.
ReportRows RowsOfModel(const DisplayModel& model, const QStringList& extraMoney = {});

// The two date boxes of a query, read as dates: both must be filled ("日期不能为空！" or the
// screen's own message), and each must hold a date. Nothing when a check refused.
struct DateRange {
    QDate from;
    QDate to;
};
std::optional<DateRange> ReadDateRange(
    DateField* from, DateField* to, const QString& emptyMessage = QStringLiteral("日期不能为空！"));

// A grid over the wheel: one notch moves the current row by one instead of scrolling.
void InstallGridWheel(QTableView* grid);

class ReportWindow : public QWidget {
public:
    ReportWindow(const char* objectName, const QString& caption, QWidget* parent = nullptr);

protected:
    // The panel "查询条件" above the grid; controls are added to its rows.
    QHBoxLayout* criteriaRow();
    QGroupBox* criteriaPanel() const { return m_criteria; }
    DateField* addDateBox(QHBoxLayout* row, const QString& caption, const char* editName, const char* buttonName);
    // "<fromCaption>" Edit1 with BitBtn1 and "到" Edit2 with BitBtn2; picking the first date moves on to the second.
    std::pair<DateField*, DateField*> addDateRange(QHBoxLayout* row, const QString& fromCaption);
    QPushButton* addButton(QHBoxLayout* row, const char* objectName, const QString& caption);
    // The grid below the criteria, on a model of this window.
    QTableView* addGrid(const char* objectName, DisplayModel* model, QBoxLayout* into = nullptr);
    // The status bar: labels in panels 0, 2, 4 ..., values in panels 1, 3, 5 ...
    QStatusBar* addStatusBar(
        const QStringList& labels, const char* objectName = "StatusBar1", QBoxLayout* into = nullptr);
    void setSum(int valuePanel, const QString& text, QStatusBar* bar = nullptr);
    void clearSums(QStatusBar* bar = nullptr);
    QString sumText(int valuePanel, QStatusBar* bar = nullptr) const;
    QBoxLayout* body() const { return m_body; }
    // The first box's picker moves the focus on to the next control.
    static void focusAfterPick(DateField* field, QWidget* next);

private:
    QGroupBox* m_criteria;
    QBoxLayout* m_criteriaRows;
    QBoxLayout* m_body;
    QStatusBar* m_status = nullptr;
};
