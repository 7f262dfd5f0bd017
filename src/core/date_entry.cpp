// Dates typed into date boxes.
#include "core/date_entry.h"

#include "core/prompts.h"

// A blank box returns an engaged optional holding a null date, so callers must check isValid() as
// well as the optional.
std::optional<QDate> ReadDateBox(const QString& text, const QString& caption)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    // Takes unpadded text such as 2024-3-5, which the two-digit MM and dd above reject.
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
    if (!d.isValid()) {
        InfoBox(QStringLiteral("“") + caption + QStringLiteral("”不是有效的日期：") + t);
        return std::nullopt;
    }
    return d;
}
