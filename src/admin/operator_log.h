// "操作员日志查询": the operator log of logins and exits for a range of days.
#pragma once

#include <QPointer>
#include <QWidget>

class DateField;
class DisplayModel;
class QPushButton;
class QTableView;

class OperatorLogWindow : public QWidget {
    Q_OBJECT
public:
    explicit OperatorLogWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void query();

private:
    DateField* m_fromField; // 日期从
    DateField* m_toField; // 到
    QTableView* m_grid;
    QPushButton* m_queryButton; // 查询
    QPushButton* m_closeButton; // 返回
    DisplayModel* m_model;
};

extern QPointer<OperatorLogWindow> operatorLogWindow;
