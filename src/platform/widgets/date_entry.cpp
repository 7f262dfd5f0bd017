// Dates typed into date boxes.
#include "platform/widgets/date_entry.h"

#include <QToolButton>

#include "platform/widgets/dialogs.h"
#include "platform/widgets/prompts.h"

// Reads typed dates and builds the date boxes. Blank text gives a null QDate without a message,
// while unreadable text shows one and gives nullopt, so callers must tell the two apart.
std::optional<QDate> ReadDateBox(const QString& text, const QString& caption)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    // Takes single digits, such as 2024-3-5.
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
    if (!d.isValid()) {
        InfoBox(QStringLiteral("“") + caption + QStringLiteral("”不是有效的日期：") + t);
        return std::nullopt;
    }
    return d;
}

DateField* MakeDateField(QWidget* parent, const char* editName, const char* buttonName)
{
    auto* f = new DateField(parent, QStringLiteral(">>>"));
    // Field and edit share this name, so a lookup needs the type too.
    f->setObjectName(QString::fromLatin1(editName));
    f->edit()->setObjectName(QString::fromLatin1(editName));
    f->button()->setObjectName(QString::fromLatin1(buttonName));
    return f;
}
