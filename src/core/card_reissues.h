// A member card through its reissues: a card number names a card only at a moment, since a refunded
// number may be issued again to another member.
#pragma once

#include <QString>

// The number that the card which held `number` at `moment` carries now: its reissues (gzkgs) after that
// moment followed one after the other. Empty when that card is gone: refunded, or the number it ended
// with now belongs to a card issued after it passed there (fkb.bkrq, gzkgs.bkrq). `moment` is a stored
// date-time, or a date for a whole day (a card issued on that day counts as issued before it).
QString CardNumberNow(const QString& number, const QString& moment);
