// The frame that the card loss, reissue, password and refund screens share.
#pragma once

#include <QList>

#include "members/card_help.h"

class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// Fields above a row of buttons, with optional widgets above and below the fields; "返回" closes the
// screen and "帮助&H" opens the guide at the screen's topic.
void LayOutCardScreen(QWidget* screen, QFormLayout* fields, const QList<QPushButton*>& buttons, QPushButton* back,
    QPushButton* help, int helpTopic, const QList<QWidget*>& above = {}, const QList<QWidget*>& below = {});

// A card-number field, as long as the card number column allows.
QLineEdit* MakeCardNumberEdit(QWidget* parent, const char* objectName);
