// What the card and recharge windows share on screen: their layout and the number prompt of a reprint.
#pragma once

#include <QString>

#include <initializer_list>

class QAction;
class QGridLayout;
class QPushButton;
class QWidget;

// The fields' grid above a row of buttons (Enter in a field never presses them).
void LayOutCardWindow(QWidget* window, QGridLayout* fields, std::initializer_list<QPushButton*> buttons);
// Asks for a number in an input box; empty when cancelled or nothing was typed.
QString AskNumber(QWidget* parent, const QString& title, const QString& label);
// The window's pop-up item "重打凭证" (N1).
QAction* AddReprintAction(QWidget* window);
