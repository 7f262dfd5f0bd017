// The reprint window "帐单补打印": settled bills by number and date, and their receipt again.
#pragma once

#include <QPointer>
#include <QWidget>

class DateField;
class DisplayModel;
class QLineEdit;
class QTableView;

class BillReprintWindow : public QWidget {
    Q_OBJECT
public:
    explicit BillReprintWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void query(); // "查询"
    void reprint(); // "补打印"
private:
    DisplayModel* m_model;
    QLineEdit* m_billEdit; // Edit1 "结帐单号"
    DateField* m_fromDate; // Edit2 "消费日期从"
    DateField* m_toDate; // Edit3 "到"
    QTableView* m_grid; // DBGrid1 (qqd1)
};

extern QPointer<BillReprintWindow> billReprintWindow;
