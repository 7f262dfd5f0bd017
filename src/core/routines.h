// Shared routines: document numbers, rounding, money in capitals, number parsing.
#pragma once

#include <QString>

// Next number of a kind of document: prefix, YYMMDD of the clock, CurUserId, serial.
// Reads only: the caller stores it with the document.
QString NextDocumentNumber(const QString& prefix, const QString& table, const QString& column, int serialDigits = 5);
QString NextBillSerial();      // "XH", zdlshb.zdlsh
QString NextDepositNumber();   // "CQ", x_cqjb.djh
QString NextExpenseNumber();   // "ZC", x_zcb.djh
QString NextWineCardNumber();  // "CJ", x_cjb.djh

// x rounded to n decimals, halves to even, on the exact decimal value of x.
double RoundDecimals(int n, double x);

// Capital money text of an amount given as decimal text ("1234.5" → 壹仟贰佰叁拾肆元伍角整).
QString MoneyToChinese(const QString& amount);
QString MoneyDigitChar(QChar c);
QString MoneyIntegerUnit(int position);
QString MoneyFractionUnit(int position);

// Keys of amount and quantity fields: digits, '-', '.', Backspace, Escape pass.
bool NumericKeyAllowed(QChar c);

// A number as plain text for status bars and cells: 1234567.5 → "1234567.5", never an exponent.
QString FormatNumber(double value, int maxDecimals = 4);

// Numeric entry: empty text counts as 0; returns false when the text is not a number.
bool ParseNumber(const QString& text, double* value);
