// "商品退单赠单查询": returned goods from the returns log, or goods given away picked out of the settled lines.
#pragma once

#include <QDate>
#include <QPointer>

#include "reports/report_window.h"

class DisplayModel;
class QComboBox;
class QLineEdit;

// Refills `tdlsb` with the given-away lines of the settled lines of the range (and of one room
// when given); false, leaving the table as it was, when the range holds no settled line at all.
// Runs in the caller's transaction when one is open.
bool RebuildGiveAways(const QDate& from, const QDate& to, const QString& room);

class ReturnsQueryWindow : public ReportWindow {
public:
    explicit ReturnsQueryWindow(QWidget* parent = nullptr);
    void query();
    void preview();
    void typeChanged();
    static std::unique_ptr<BandedReport> printForm(const ReportRows& rows, bool giveAways);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool giveAways() const;
    DateField* m_from;
    DateField* m_to;
    QComboBox* m_type;
    QLineEdit* m_room;
    DisplayModel* m_model;
    QTableView* m_grid;
};

extern QPointer<ReturnsQueryWindow> returnsQueryWindow;
