// SQL functions registered on the program's connection, so set-based statements compute what the C++ code would.
#include "core/sql_functions.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include "core/dates.h"
#include "core/db.h"
#include "core/money.h"

#include <sqlite3.h>

#include <exception>

namespace {

// A column value as the Qt driver hands it to the program.
QVariant VariantOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    }
}

// A factor as Query::dbl reads it: null is 0.
double FactorOf(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL ? 0.0 : VariantOf(v).toDouble();
}

void MoneyOf(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) // what the column holds nearly always
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    else
        sqlite3_result_int64(ctx, Money::fromVariant(VariantOf(argv[0])).raw());
}

// amount × a whole-number factor, when the amount is a stored count and the factor a whole number that does
// not overflow: exact, so the general conversion is not needed.
bool WholeProduct(sqlite3_value** argv, int64_t* product)
{
    const double f = FactorOf(argv[1]);
    if (sqlite3_value_type(argv[0]) != SQLITE_INTEGER || !(f > -1e9 && f < 1e9) || f != double(int64_t(f)))
        return false;
    return !__builtin_mul_overflow(sqlite3_value_int64(argv[0]), int64_t(f), product);
}

// Money arithmetic of a statement: the fast result when there is one, else the general one; a failure fails the
// statement.
template <class Fast, class General>
void MoneyResult(sqlite3_context* ctx, sqlite3_value** argv, Fast fast, General general)
{
    int64_t product = 0;
    if (WholeProduct(argv, &product)) {
        sqlite3_result_int64(ctx, fast(product));
        return;
    }
    try {
        sqlite3_result_int64(ctx, general(Money::fromVariant(VariantOf(argv[0])), FactorOf(argv[1])).raw());
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void MoneyTimes(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    MoneyResult(
        ctx, argv, [](int64_t p) { return p; }, [](Money m, double f) { return m.times(f); });
}

void MoneyDiscounted(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // amount × rate / 10 on the integer, half to even, as Money::discounted
    MoneyResult(
        ctx, argv, [](int64_t p) { return DivRoundHalfEven(p, 10); },
        [](Money m, double rate) { return m.discounted(rate); });
}

void MoneyRounded(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int64(ctx, Money::fromVariant(VariantOf(argv[0])).rounded(int(FactorOf(argv[1]))).raw());
}

// The day of a text stored in one of the program's two forms, as it stands; empty for any other value.
QByteArrayView StoredDay(sqlite3_value* v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return {};
    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    if (!s || !dates::readStoredForm(QUtf8StringView(s, n), nullptr, nullptr))
        return {};
    return QByteArrayView(s, 10);
}

void DbDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QByteArrayView day = StoredDay(argv[0]);
    if (!day.isEmpty()) {
        sqlite3_result_text(ctx, day.data(), int(day.size()), SQLITE_TRANSIENT);
        return;
    }
    const QDate d = dates::dateFrom(VariantOf(argv[0]));
    if (!d.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray text = dates::toDb(d).toUtf8();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void Yes(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        sqlite3_result_int(ctx, sqlite3_value_int64(argv[0]) != 0 ? 1 : 0);
    else
        sqlite3_result_int(ctx, FlagOf(VariantOf(argv[0])) ? 1 : 0);
}

} // namespace

void RegisterSqlFunctions(sqlite3* h)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(h, "money", 1, flags, nullptr, MoneyOf, nullptr, nullptr);
    sqlite3_create_function(h, "money_times", 2, flags, nullptr, MoneyTimes, nullptr, nullptr);
    sqlite3_create_function(h, "money_discounted", 2, flags, nullptr, MoneyDiscounted, nullptr, nullptr);
    sqlite3_create_function(h, "money_rounded", 2, flags, nullptr, MoneyRounded, nullptr, nullptr);
    sqlite3_create_function(h, "db_date", 1, flags, nullptr, DbDate, nullptr, nullptr);
    sqlite3_create_function(h, "yes", 1, flags, nullptr, Yes, nullptr, nullptr);
}
