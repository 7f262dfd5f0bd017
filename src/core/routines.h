// Shared routines: document numbers, rounding, money in capitals, number parsing.
#pragma once

#include <QString>

#include <optional>

#include "core/money.h"

// Next number of a kind of document: prefix, YYMMDD of the clock, CurUserId, serial.
// Reads only: the caller stores it with the document.
QString NextDocumentNumber(const QString& prefix, const QString& table, const QString& column, int serialDigits = 5);
QString NextBillSerial(); // "XH", zdlshb.zdlsh
QString NextDepositNumber(); // "CQ", x_cqjb.djh
QString NextExpenseNumber(); // "ZC", x_zcb.djh
QString NextWineCardNumber(); // "CJ", x_cjb.djh

// x rounded to n decimals, halves to even, on the exact decimal value of x.
double RoundDecimals(int n, double x);

// Capital money text of an amount given as decimal text ("1234.5" → 壹仟贰佰叁拾肆元伍角整).
QString MoneyToChinese(const QString& amount);
QString MoneyDigitChar(QChar c);
QString MoneyIntegerUnit(int position);
QString MoneyFractionUnit(int position);

// '0'..'9' only: full-width and other scripts' digits are not numbers here.
bool IsAsciiDigit(QChar c);
// Keys of amount and quantity fields: digits, '-', '.', Backspace, Escape pass.
bool NumericKeyAllowed(QChar c);

// A number as plain text for status bars and cells: 1234567.5 → "1234567.5", never an exponent.
QString FormatNumber(double value, int maxDecimals = 4);

// Numeric entry: empty text counts as 0; returns false when the text is not a plain decimal number
// (see ScanDecimalText: no separators, at most 15 integer digits, no exponent, no nan/inf).
bool ParseNumber(const QString& text, double* value);
inline constexpr int kMaxNumberIntegerDigits = 15;

// The ranges of typed numbers: quantities ±99999, prices and amounts ±99 999 999.99, guests 0–999.
inline constexpr double kQuantityLimit = 99999;
inline constexpr Money kAmountLimit = Money::fromRaw(999999999900);
inline constexpr int kGuestsLimit = 999;
bool InQuantityRange(double quantity);
bool InAmountRange(Money amount);
// An amount kept as a plain number (a wage, an expense).
bool InAmountRange(double amount);
// A quantity that is never negative (an alarm level, hours, a percent): 0 to kQuantityLimit.
bool InCountRange(double count);
// A quantity (ParseNumber) within ±kQuantityLimit; empty text counts as 0.
bool ParseQuantity(const QString& text, double* value);
// An amount (Money::parse, separators allowed) within ±kAmountLimit; empty text is no amount.
std::optional<Money> ParseAmount(const QString& text);
// Guests: a whole number 0–kGuestsLimit; empty text counts as 0.
bool ParseGuestCount(const QString& text, int* value);
// The refusals of a value outside its range, naming the field.
QString QuantityRangeText(const QString& field);
QString AmountRangeText(const QString& field);
QString GuestsRangeText(const QString& field);
QString CountRangeText(const QString& field);
// The refusal of a change that would take a total beyond what Money holds, naming the total.
QString TotalRangeText(const QString& total);
