// The panels the checkout and the debt payment show for a sign-bill company and for a member card.
#pragma once

#include <QString>

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// "签单单位" and the amount at its rate.
struct CompanyPanel {
    QFrame* frame;
    QComboBox* company;
    QLineEdit* due;
    QGridLayout* grid;
};
CompanyPanel MakeCompanyPanel(QWidget* parent);

// Card number, password, holder, balance or received, the amount at the card's rate and the change.
struct CardPanel {
    QFrame* frame;
    QLineEdit* cardNo;
    QLineEdit* password;
    QLineEdit* holder;
    QLabel* amountLabel;
    QLineEdit* amount;
    QLineEdit* due;
    QLabel* changeLabel;
    QLineEdit* change;
    QGridLayout* grid;
};
// The balance-or-received label carries each dialog's own given name and first caption; a holder row
// without a caption shows the name alone.
CardPanel MakeCardPanel(
    QWidget* parent, const char* amountLabelName, const QString& amountCaption, const QString& holderCaption);
