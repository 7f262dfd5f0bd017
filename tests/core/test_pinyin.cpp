// Pinyin initials and full pinyin of names.
#include <QTest>

#include "core/gbk.h"
#include "core/pinyin.h"
#include "support/fixture.h"

// Checks how names are turned into pinyin for text, for single GBK characters and for GBK byte
// strings, and that the caching component agrees with the free functions. Initials keep ASCII
// letters and digits as typed and drop blanks and most signs; the full form puts a blank between
// the readings. A character has one fixed reading here, whatever word it stands in.
class TestPinyin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initials_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("initials");
        // Readings ignore context: 重庆 gives zq and 长城 gives zc, as 重 and 长 have the same reading
        // in other words too. Number signs give the first digit of their value, so ⑩ and Ⅻ both
        // give 1, but the small ⅻ gives nothing. Full-width letters and brackets come out as
        // ASCII, and characters with no reading, such as Hangul or an emoji, vanish without
        // disturbing their neighbours.
        const char* cases[][2] = {
            {"张三", "zs"},
            {"A01 大厅", "A01dt"},
            {"绿茶", "lc"},
            {"青岛啤酒(大)", "qdpj(d)"},
            {"果盘（大）", "gp(d)"},
            {"红茶/绿茶", "hclc"},
            {"⑩", "1"},
            {"θ", "t"},
            {"Coke 330ml", "Coke330ml"},
            {"、", ""},
            {"", ""},
            {"   ,;/\\_'`{}|~=", ""},
            {"可乐", "kl"},
            {"啤酒", "pj"},
            {"长城干红", "zcgh"},
            {"银行卡", "yhk"},
            {"重庆火锅", "zqhg"},
            {"欢乐颂", "hls"},
            {"我的歌", "wdg"},
            {"地瓜", "dg"},
            {"嗯", "e"},
            {"略", "l"},
            {"啊", "a"},
            {"Ｃ罗", "Cl"},
            {"ⅻ", ""},
            {"Ⅻ号", "1h"},
            {"α啤", "ap"},
            {"水果拼盘", "sgpp"},
            {"芝华士12年", "zhs12n"},
            {"瓩", "q"},
            {"兝瓱", ""},
            {"€5", "5"},
            {"한국", ""},
            {"😀酒", "j"},
        };
        for (const auto& c : cases)
            QTest::newRow(c[0]) << QString::fromUtf8(c[0]) << QString::fromUtf8(c[1]);
    }
    void initials()
    {
        QFETCH(QString, text);
        QFETCH(QString, initials);
        QCOMPARE(GetPyHead(text), initials);
        // The static member must give the same initials as the free function for all these texts.
        QCOMPARE(PinyinSpeller::PyHeadOf(text), initials);
    }

    void fullPinyin_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spell");
        QTest::newRow("啤酒") << QStringLiteral("啤酒") << QStringLiteral("pi jiu");
        // The blank separates characters, not words, so even a letter and a digit are split.
        QTest::newRow("A1") << QStringLiteral("A1") << QStringLiteral("A 1");
        QTest::newRow("dropped signs add no blank") << QStringLiteral("绿 、茶") << QStringLiteral("lv cha");
        // The vowel ü has two spellings in the output: 绿 gives lv in the row above, but 略 gives
        // lue and not lve.
        QTest::newRow("lue") << QStringLiteral("略") << QStringLiteral("lue");
        QTest::newRow("hang") << QStringLiteral("行") << QStringLiteral("hang");
        QTest::newRow("number form") << QStringLiteral("⒛") << QStringLiteral("20");
        QTest::newRow("greek") << QStringLiteral("Ψω") << QStringLiteral("ps o");
        QTest::newRow("unit character") << QStringLiteral("兡") << QStringLiteral("baike");
        QTest::newRow("empty") << QString() << QString();
    }
    void fullPinyin()
    {
        QFETCH(QString, text);
        QFETCH(QString, spell);
        QCOMPARE(GetHzSpellText(text), spell);
    }

    void everyGbkIdeographHasAReading()
    {
        // All of the basic CJK block that GBK holds reads, except two unit characters and
        // three with no Mandarin reading at all.
        const QString none = QStringLiteral("兝瓱桛烪瓼");
        // Missing readings are counted rather than failed one by one, so a single run shows how
        // many characters are affected.
        int missing = 0;
        for (char16_t u = 0x4E00; u <= 0x9FA5; ++u) {
            const QChar c(u);
            // Characters outside GBK are skipped, and so are the five known exceptions, which are
            // checked on their own below.
            if (!gbk::canEncode(c) || none.contains(c))
                continue;
            if (GetPyHead(QString(c)).isEmpty())
                ++missing;
        }
        QCOMPARE(missing, 0);
        // The exceptions must stay empty: if one of them gains a reading, this list has to change
        // with it.
        for (const QChar c : none)
            QVERIFY(GetPyHead(QString(c)).isEmpty());
    }

    // Feeds raw bytes, so lengths are given where a literal holds a pair. A pair needs a valid
    // lead byte and a valid trail byte, otherwise the result is empty. In the last case B0 and 31
    // are taken together and give nothing, so just the letter a remains; the literal is split in
    // two because the hex escape would otherwise swallow the characters 1a.
    void bytesOutsideTheTable()
    {
        QCOMPARE(CharToPinyin(QByteArray()), QString());
        QCOMPARE(CharToPinyin(QByteArray("A")), QStringLiteral("A"));
        QCOMPARE(CharToPinyin(QByteArray("'")), QString());
        QCOMPARE(CharToPinyin(QByteArray("\xB0", 1)), QString()); // lone lead byte
        QCOMPARE(CharToPinyin(QByteArray("\xB0\x30", 2)), QString()); // trail under 0x40
        QCOMPARE(CharToPinyin(QByteArray("\xFF\xA1", 2)), QString()); // lead 0xFF
        QCOMPARE(CharToPinyin(QByteArray("\xB0\xFF", 2)), QString()); // trail 0xFF
        QCOMPARE(CharToPinyin(QByteArray("\xB0\x7F", 2)), QString()); // trail 0x7F
        QCOMPARE(CharToPinyin(QByteArray("\xA1\xA2", 2)), QString()); // punctuation row
        QCOMPARE(CharToPinyin(QByteArray("\xB0\xA1", 2)), QStringLiteral("a")); // 啊
        // A cut character at the end gives nothing; the whole pair before it still reads.
        QCOMPARE(GetPyHeadOfGbk(gbk::encode(QStringLiteral("张三")).left(3)), QStringLiteral("z"));
        // A lead byte followed by a low byte eats both.
        QCOMPARE(GetPyHeadOfGbk(QByteArray("\xB0"
                                           "1a",
                     3)),
            QStringLiteral("a"));
    }

    void componentCachesUntilTextChanges()
    {
        QObject owner;
        // The owner, passed as parent, deletes the component at the end of the test, so it needs
        // no delete of its own.
        auto* spell = new PinyinSpeller(&owner);
        QCOMPARE(spell->parent(), &owner);
        QCOMPARE(spell->PyHead(), QString());
        spell->setHzText(QStringLiteral("青岛啤酒"));
        QCOMPARE(spell->HzText(), QStringLiteral("青岛啤酒"));
        QCOMPARE(spell->PyHead(), QStringLiteral("qdpj"));
        QCOMPARE(spell->HzSpell(), QStringLiteral("qing dao pi jiu"));
        // Both forms have been read for the first text by now, so a cache that was not dropped on
        // the change would still answer with qdpj.
        spell->setHzText(QStringLiteral("可乐"));
        QCOMPARE(spell->PyHead(), QStringLiteral("kl"));
        QCOMPARE(spell->HzSpell(), QStringLiteral("ke le"));
    }
};

KARVEX_TEST(TestPinyin)
#include "test_pinyin.moc"
