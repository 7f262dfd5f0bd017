// Breaking an item name into printed lines by its width in GBK bytes.
#pragma once

#include <QString>

// Lines of at most `width` bytes (a Chinese character counts 2), joined by a carriage return.
// A line ends once it holds width bytes or more before the next character; nothing is cut, so a
// two-byte character added at width − 1 bytes makes a line of width + 1.
QString WrapItemName(int width, const QString& text);
