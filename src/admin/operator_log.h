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

    DateField* Edit1;  // 日期从
    DateField* Edit2;  // 到
    QTableView* DBGrid1;
    QPushButton* BitBtn1;  // 查询
    QPushButton* BitBtn2;  // 返回
    DisplayModel* model() const { return m_model; }

public Q_SLOTS:
    void BitBtn1Click();

private:
    DisplayModel* m_model;
};

extern QPointer<OperatorLogWindow> Formrzcx;
