// "办理新卡": issuing cards, the single-card query, saving changes and reprinting the card voucher.
#pragma once

#include <QPointer>
#include <QWidget>

#include "members/card_issue.h"

// One widget gathers a card's fields and acts on them through five public slots, with raw pointers
// to the controls they work on. m_storedKind is the one piece of plain state; it starts true, and
// outsiders read it through storedValueKind() but cannot set it, as setKind() is private.
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CardWindow : public QWidget {
    Q_OBJECT
public:
    explicit CardWindow(QWidget* parent = nullptr);

    bool storedValueKind() const { return m_storedKind; }

public Q_SLOTS:
    void issueCard();
    void queryCard();
    void saveCard();
    void reprintVoucher();
    void typeChosen();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_typeBox;
    QLineEdit* m_cardNoEdit;
    QLineEdit* m_holderEdit;
    QLineEdit* m_phoneEdit;
    QLineEdit* m_cashEdit;
    QLineEdit* m_spendableEdit;
    QLineEdit* m_dateEdit;
    QComboBox* m_staffBox;
    QLineEdit* m_commissionEdit;
    QLineEdit* m_birthdayEdit;
    QLineEdit* m_remarkEdit;
    QCheckBox* m_printCheck;
    QPushButton* m_issueButton;
    QPushButton* m_queryButton;
    QPushButton* m_saveButton;
    QPushButton* m_closeButton;
    QPushButton* m_helpButton; // 帮助&H
    QAction* m_reprintAction;
    CardForm form() const;
    void setKind(bool stored);
    void clearCardFields();
    void checkBirthday();
    QLabel* m_cashLabel;
    QLabel* m_spendableLabel;
    bool m_storedKind = true;
};

// A QPointer turns null by itself once the window is deleted, so test it before each use instead
// of keeping a copy as a raw pointer.
extern QPointer<CardWindow> cardWindow;
