// "退卡操作": a member card taken back, its balance paid out.
#pragma once

#include <QPointer>
#include <QWidget>

// Declares the refund window, whose two public slots both lead to a refund: one directly, the
// other after a look at the password text.
class QLineEdit;
class QPushButton;

class CardRefundWindow : public QWidget {
    Q_OBJECT
public:
    explicit CardRefundWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void refund();
    void passwordEntered();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // These pointers have no initializers; the constructor sets them all before it connects any
    // signal.
    QLineEdit* m_cardEdit;
    QLineEdit* m_passwordEdit;
    QPushButton* m_confirmButton;
    QPushButton* m_backButton;
    QPushButton* m_helpButton;
};

extern QPointer<CardRefundWindow> dgdwfmtk;
