// Item names wrapped by GBK byte width.
#include <QTest>

#include "core/text_wrap.h"
#include "support/fixture.h"

// Checks that WrapItemName breaks a name with a lone carriage return once the current line has
// reached the width, counting an ASCII character as 1 byte and a Chinese one as 2.
class TestTextWrap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wrap_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString cr(QChar(13));
        QTest::newRow("empty") << 10 << ""
                               << "";
        QTest::newRow("ten Chinese at 10") << 10 << "一二三四五六七八九十"
                                           << "一二三四五" + cr + "六七八九十";
        // 9 + 2 = 11 bytes pass the width of 10, yet the name stays whole: the character that
        // crosses the limit ends its line, and no break follows the last character.
        QTest::newRow("nine ASCII and one Chinese") << 10 << "ABCDEFGHI中"
                                                    << "ABCDEFGHI中";
        QTest::newRow("one more ASCII") << 10 << "ABCDEFGHI中J"
                                        << "ABCDEFGHI中" + cr + "J";
        QTest::newRow("short") << 14 << "可乐"
                               << "可乐";
        QTest::newRow("kitchen width") << 14 << "鲜榨西瓜汁大杯加冰块"
                                       << "鲜榨西瓜汁大杯" + cr + "加冰块";
        // 1 + 1 + 2 = 4 bytes fill the line exactly.
        QTest::newRow("mixed") << 4 << "ab中cd"
                               << "ab中" + cr + "cd";
    }
    void wrap()
    {
        QFETCH(int, width);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(WrapItemName(width, text), expected);
    }
};

KARVEX_TEST(TestTextWrap)
#include "test_text_wrap.moc"
