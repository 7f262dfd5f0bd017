// "卡挂失" and "挂失取消": the two screens that switch a card's loss flag.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

struct LossCardLookup;
class QLineEdit;
class QPushButton;

class CardLossScreen : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Report, Cancel };
    CardLossScreen(Mode mode, QWidget* parent = nullptr);

public Q_SLOTS:
    void confirm();
    void cardEntered();
    void passwordEntered();
    void passwordLeft();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirmReport();
    void confirmCancel();
    // What reporting and cancelling a loss do differently once the fields are checked.
    struct LossSwitch {
        QString notFound;
        QLineEdit* focusWhenNotFound;
        bool refusedWhenLost; // report refuses a lost card, cancel one that is not lost
        QString refusal;
        QString question;
        QString (*apply)(const QString& cardNo); // the refusal text, empty when done
        QString done;
    };
    // Looks the card up, refuses a card already in the wanted state, asks, switches and says so.
    void switchLoss(const LossSwitch& step);
    void showCard(const QString& cardNo, const QString& holder);
    // The card of the card field, counted as not found when the password does not open it.
    LossCardLookup lookUpWithPassword() const;
    Mode m_mode;
    bool m_busy = false;
    QLineEdit* m_cardEdit;
    QLineEdit* m_passwordEdit;
    QLineEdit* m_holderEdit;
    QPushButton* m_confirmButton;
    QPushButton* m_backButton;
    QPushButton* m_helpButton;
};

class CardLossWindow : public CardLossScreen {
    Q_OBJECT
public:
    explicit CardLossWindow(QWidget* parent = nullptr) : CardLossScreen(Mode::Report, parent) { }
};

class CardLossCancelWindow : public CardLossScreen {
    Q_OBJECT
public:
    explicit CardLossCancelWindow(QWidget* parent = nullptr) : CardLossScreen(Mode::Cancel, parent) { }
};

extern QPointer<CardLossWindow> cardLossWindow;
extern QPointer<CardLossCancelWindow> cardLossCancelWindow;
