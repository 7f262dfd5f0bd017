// The frame of the member query screens: the result grid over a display model, the totals under
// it, and for the screens that text the listed members the SMS buttons and failure list.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class DateField;
class DisplayModel;
class MemberSmsSender;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;
class SmsFailurePanel;
class TotalsBar;

class MemberQueryWindow : public QWidget {
    Q_OBJECT
protected:
    QTableView* m_grid; // DBGrid1
    TotalsBar* m_totals; // sb1
    QPushButton* m_closeButton; // 返回
    MemberQueryWindow(const char* objectName, const QString& caption, QWidget* parent);
    // DBGrid1 over a new display model, taking the free height; with wheelMovesRows the wheel
    // moves the current row.
    void addGrid(QVBoxLayout* layout, bool wheelMovesRows);
    void addTotals(QVBoxLayout* layout, const QStringList& captions);
    // The click runs the action, its failures reported by Guarded.
    void onClick(QPushButton* button, const std::function<void()>& action);
    // m_closeButton: closes the screen's task window.
    void makeCloseButton(QWidget* parent);
    DisplayModel* m_model;
};

// "日期从" Edit1, "到" Edit2 (both today) and "会员卡号" Edit3, laid out in the criteria row.
struct DatesAndCard {
    DateField* from;
    DateField* to;
    QLineEdit* card;
};
DatesAndCard MakeDatesAndCard(QWidget* criteria, const QString& buttonText = QStringLiteral("..."));
void AddDatesAndCard(QHBoxLayout* row, const DatesAndCard& fields);

class MemberSmsQueryWindow : public MemberQueryWindow {
    Q_OBJECT
public:
    ~MemberSmsQueryWindow() override;

public Q_SLOTS:
    void sendToOne();
    void sendToMany();

protected:
    QPushButton* m_smsOneButton; // 单个发短信
    QPushButton* m_smsManyButton; // BitBtn10 批量发短信
    SmsFailurePanel* m_failures; // Panel3
    QLabel* m_progress; // lts
    MemberSmsQueryWindow(const char* objectName, const QString& caption, QWidget* parent);
    // The two SMS buttons (the single one under its given name) and the progress label.
    void makeSmsControls(QWidget* parent, const char* smsOneName);
    // The wheel-driven grid, the failure list and the totals.
    void addResult(QVBoxLayout* layout, const QStringList& totals);
    bool m_queried = false; // a result is listed: the SMS buttons send to its rows
    std::function<QString(int row)> m_phoneOf; // the recipient's phone; tell of the row when empty

private:
    std::unique_ptr<MemberSmsSender> m_sms;
};
