// "口令修改": a card's password changed by its holder, or reset by the administrator.
#pragma once

#include <QPointer>
#include <QWidget>

// Declares the window in which a card's password is changed or reset, with one slot for each way
// of submitting and one for Enter in each password field.
class QLineEdit;
class QPushButton;

class CardPasswordWindow : public QWidget {
    Q_OBJECT
public:
    explicit CardPasswordWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    // Reached from the 确定 button and from Enter in the last field, so it checks all its input
    // itself.
    void change();
    void reset();
    void oldPasswordEntered();
    void newPasswordEntered();
    void confirmationEntered();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLineEdit* m_cardEdit;
    QLineEdit* m_oldEdit;
    QLineEdit* m_newEdit;
    QLineEdit* m_confirmEdit;
    QPushButton* m_confirmButton;
    QPushButton* m_resetButton;
    QPushButton* m_backButton;
    QPushButton* m_helpButton;
};

extern QPointer<CardPasswordWindow> dgdwfm;
