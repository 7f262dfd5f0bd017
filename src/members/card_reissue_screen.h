// "挂失补办": a lost card reissued under a new number.
#pragma once

#include <QPointer>
#include <QWidget>

// Declares the window that replaces a lost card: lookUp identifies the card, confirm checks it
// again and passes it to reissue.
class QLineEdit;
class QPushButton;

class CardReissueWindow : public QWidget {
    Q_OBJECT
public:
    explicit CardReissueWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void confirm();
    void lookUp();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirmChecked();
    void reissue(const QString& oldCardNo, const QString& newCardNo, bool needsPassword);
    // True while a lookup or a confirmation runs, message boxes included; both slots and the focus
    // filter then do nothing.
    bool m_busy = false;
    QLineEdit* m_cardEdit;
    QLineEdit* m_passwordEdit;
    QLineEdit* m_holderEdit;
    QLineEdit* m_newCardEdit;
    QPushButton* m_confirmButton;
    QPushButton* m_backButton;
    QPushButton* m_helpButton;
};

extern QPointer<CardReissueWindow> cardReissueWindow;
