// The GBK code page: text as the printer, the spreadsheet files and the modem's old peers count it.
#pragma once

#include <QByteArray>
#include <QString>

namespace gbk {
QByteArray encode(const QString& text); // characters GBK cannot hold become '?'
QString decode(const QByteArray& bytes);
int byteWidth(const QString& text); // width in GBK bytes: 2 per Chinese character
bool canEncode(QChar c);
// Builds the conversion table now (a few milliseconds), so that the first sort or encoding does not wait for it.
void prepare();
// Compares two texts in GBK byte order (pinyin order for the common characters).
int compare(const QString& a, const QString& b);
} // namespace gbk
