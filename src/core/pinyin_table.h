// The generated character table of the pinyin converter (see scripts/gen_pinyin_table.py).
#pragma once

namespace pinyin_data {
// Syllable numbers start at 1; entry 0 is the empty text.
extern const int kSyllableCount;
extern const char* const kSyllables[];
// Row = GBK lead byte - 0x81, column = trail byte - 0x40; 0 = no reading.
extern const unsigned short kCharTable[126][191];
} // namespace pinyin_data
