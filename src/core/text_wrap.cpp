// Wrapping of item names for receipts and tickets.
#include "core/text_wrap.h"

#include <QStringList>

#include "core/gbk.h"

QString WrapItemName(int width, const QString& text)
{
    QStringList lines {QString()};
    for (const QChar c : text) {
        if (gbk::byteWidth(lines.back()) + 1 > width)
            lines << QString(c);
        else
            lines.back() += c;
    }
    return lines.join(QChar(13));
}
