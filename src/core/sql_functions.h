// SQL functions of the program's connection: money arithmetic and the date codec, exactly as the C++ side does them.
#pragma once

struct sqlite3;

// money(v): a stored money value as its count (what Money::fromVariant reads).
// money_times(amount, factor), money_discounted(amount, rate): Money::times and Money::discounted.
// money_rounded(amount, decimals): Money::rounded.
// db_date(v): the date a date or date-time column holds, as "yyyy-MM-dd" (null when none).
// yes(v): a Yes/No value as Query::flag reads it, 1 or 0.
void RegisterSqlFunctions(sqlite3* handle);
