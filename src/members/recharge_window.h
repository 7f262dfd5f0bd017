// "卡充值": recharging stored-value cards, the voucher reprint and the daily report; the card picker.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

class DisplayModel;
class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

// The picker shown when a lookup finds several cards: "卡号" and "姓名"; 确定, Enter or a double click take the row.
class CardPickerDialog : public QDialog {
    Q_OBJECT
public:
    CardPickerDialog(DisplayModel* cards, QWidget* parent = nullptr);
    int chosenRow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_grid;
    QPushButton* m_okButton;
};

class RechargeWindow : public QWidget {
    Q_OBJECT
public:
    explicit RechargeWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void lookUpCard();
    void recharge();
    void reprintVoucher();
    void dailyReport();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* m_cardNoEdit;
    QPushButton* m_lookupButton;
    QLineEdit* m_holderEdit;
    QLineEdit* m_phoneEdit;
    QLineEdit* m_totalEdit;
    QLineEdit* m_balanceEdit;
    QLineEdit* m_cashEdit;
    QLineEdit* m_creditEdit;
    QCheckBox* m_printCheck;
    QPushButton* m_rechargeButton;
    QPushButton* m_dailyReportButton;
    QPushButton* m_closeButton;
    QPushButton* m_helpButton; // 帮助&H
    QAction* m_reprintAction;
    void clearFields();
    void clearShownCard();
    QString m_cardNo; // the card the last lookup found
};

extern QPointer<RechargeWindow> rechargeWindow;
