// "清除提示": the date range of a clearing, shared by the wage query and the expense list.
#pragma once

#include <QDate>
#include <QDialog>

#include <optional>

class DateField;
class QPushButton;

class DateRangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit DateRangeDialog(QWidget* parent = nullptr);
    // The boxes' texts as typed; AskClearingRange reads them as dates.
    QString fromText() const;
    QString toText() const;

private:
    DateField* m_fromDate;
    DateField* m_toDate;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};

struct DateRange {
    QDate from;
    QDate to;
};

// Shows the dialog (a year to half a year back); the range after "确定", nothing after "取消".
// A box that holds no date is named in a message and gives nothing.
std::optional<DateRange> AskClearingRange(QWidget* parent);
