// The debt settlement dialog "欠款补交".
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class DebtPaymentDialog : public QDialog {
    Q_OBJECT
public:
    explicit DebtPaymentDialog(QWidget* parent = nullptr);
    // The debt bill being paid (the debt list's chosen header).
    void setBill(const QString& reallsh) { m_reallsh = reallsh; }
    QString bill() const { return m_reallsh; }

    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit9;
    QLineEdit* Edit10;
    QLineEdit* Edit11;
    QLineEdit* Edit12;
    QLineEdit* Edit13;
    QLineEdit* edit14;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label6;
    QLabel* Label10;
    QLabel* Label14;
    QCheckBox* cb1;
    QFrame* pqd;
    QFrame* fy;
    QPushButton* spSkinButton5;
    QPushButton* spSkinButton1;

public Q_SLOTS:
    void FormShow();
    void ComboBox1Change();
    void Edit1Change();
    void cb1Click();
    void Edit8Exit();
    void Edit11Change();
    void ComboBox2Change();
    void spSkinButton5Click();
    void spSkinButton1Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showReceived(bool on);
    QString m_reallsh;
};

// Opens the settlement of one debt bill as the debt list does: room name, room number and the
// amount due filled in, shown modally. Returns the dialog's result.
int OpenDebtSettlement(const QString& reallsh);
