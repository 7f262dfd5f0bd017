// The settings file: defaults, round trip, section spelling, values and write failures.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/settings.h"
#include "support/fixture.h"

#include <algorithm>

namespace {
// Opens without the Text flag so that \r\n stays visible; the yes/no test looks for it. A file
// that cannot be opened gives an empty text, which then fails the caller's comparison.
QString readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}
// Replaces the whole file and keeps the line ends exactly as given. The file is closed when f goes
// out of scope, so the settings object created afterwards sees the full text.
void writeAll(const QString& path, const QString& text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
}
} // namespace

// Checks the settings object against real files, each test in a temporary folder of its own that
// is deleted afterwards. The constructor reads the file and SaveSettings writes it back, so the
// tests prepare a text, build the object, change members and then look at the raw file or at a
// second object.
class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultsWithoutAFile()
    {
        QTemporaryDir dir;
        // The folder is new and empty, so the values below come from the defaults and the
        // constructor must cope with the absent file.
        ProgramSettings s(dir.filePath("karvex.ini"));
        QCOMPARE(s.smsModemAtStartup, false);
        QCOMPARE(s.smsComPort, QStringLiteral("1"));
        QCOMPARE(s.printLeftMargin, QStringLiteral("20"));
        QCOMPARE(s.staffReminderOn, true);
        QCOMPARE(s.roomFeeUnit, QStringLiteral("分钟"));
        QCOMPARE(s.extraHourAfterMinutes, QStringLiteral("15"));
        QCOMPARE(s.printBillAtCheckout, true);
        QCOMPARE(s.lastLoginCode, QStringLiteral("admin"));
        QCOMPARE(s.autoBackupFolder, QString());
        QCOMPARE(s.branchCode, QStringLiteral("01"));
        QCOMPARE(s.dbPassword, QStringLiteral("k7m2p9q4r8s3"));
        QCOMPARE(s.passwordKey, QStringLiteral("vob"));
    }

    void saveWritesEveryKeyInOrderAndReadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("karvex.ini");
        {
            ProgramSettings s(path);
            s.printLeftMargin = "35";
            // The value holds an equals sign and blanks around it: only the first = on a line may
            // part key from value.
            s.smsAdvert = "谢谢惠顾 = 欢迎";
            s.SaveSettings();
        }
        const QString text = readAll(path);
        QVERIFY(text.startsWith("[Judge]"));
        // Starting at -1 also catches a missing first key, as indexOf then returns -1, which is
        // not greater. After that, the growing positions prove the order of Keys().
        int last = -1;
        for (const auto& k : ProgramSettings::Keys()) {
            const int at = text.indexOf(QString::fromLatin1(k.name) + "=");
            QVERIFY2(at > last, k.name);
            last = at;
        }
        // A second object can know the changed values just from the file, since the first one is
        // gone.
        ProgramSettings again(path);
        QCOMPARE(again.printLeftMargin, QStringLiteral("35"));
        QCOMPARE(again.smsAdvert, QStringLiteral("谢谢惠顾 = 欢迎"));
        QVERIFY(!text.contains("db_password"));
    }

    // The yes/no keys: only the key's yes word is yes, and the file keeps the words.
    void yesNoKeyReadsAndWritesTheWords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("yesWord");
        QTest::addColumn<QString>("noWord");
        QTest::newRow("ss_dy 否") << "ss_dy"
                                  << "否" << false << "是"
                                  << "否";
        // Y is the yes word of strfdxr but not of ss_dy, where it reads as no. An empty value is
        // no as well, and a trailing blank after the yes word is ignored.
        QTest::newRow("ss_dy Y") << "ss_dy"
                                 << "Y" << false << "是"
                                 << "否";
        QTest::newRow("ss_dy empty") << "ss_dy"
                                     << "" << false << "是"
                                     << "否";
        QTest::newRow("ss_dy 是 ") << "ss_dy"
                                   << "是 " << true << "是"
                                   << "否";
        QTest::newRow("strfdxr Y") << "strfdxr"
                                   << "Y" << true << "Y"
                                   << "N";
        QTest::newRow("strtsp 1") << "strtsp"
                                  << "1" << true << "1"
                                  << "0";
    }
    void yesNoKeyReadsAndWritesTheWords()
    {
        QFETCH(QString, key);
        QFETCH(QString, word);
        QFETCH(bool, yes);
        QFETCH(QString, yesWord);
        QFETCH(QString, noWord);
        QTemporaryDir dir;
        const QString path = dir.filePath("karvex.ini");
        writeAll(path, "[judge]\n" + key + "=" + word + "\n");
        ProgramSettings s(path);
        // Looks the key up by its name in the file, which gives access to the member through the
        // pointer k->flag; the test thus needs no member names.
        const auto k = std::find_if(ProgramSettings::Keys().begin(), ProgramSettings::Keys().end(),
            [&](const ProgramSettings::Key& k) { return key == QLatin1String(k.name); });
        QVERIFY(k != ProgramSettings::Keys().end() && k->flag);
        QCOMPARE(s.*k->flag, yes);
        // Both values are set and saved in turn, whatever was read, so each row checks both words.
        // The line end in the search text makes sure that the word is the complete value.
        s.*k->flag = false;
        s.SaveSettings();
        QVERIFY(readAll(path).contains(key + "=" + noWord + "\r\n"));
        s.*k->flag = true;
        s.SaveSettings();
        QVERIFY(readAll(path).contains(key + "=" + yesWord + "\r\n"));
    }

    void lowerCaseSectionIsUpdatedInPlaceAndOtherKeysKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("karvex.ini");
        // The section is spelled in lower case and stands after a foreign one, and STRLEFT is in
        // capitals, to show that names are matched without regard to case.
        writeAll(path, "[other]\nx=1\n[judge]\nSTRLEFT=12\nstr_cgf=\nmykey=keep\\me,a\n");
        ProgramSettings s(path);
        QCOMPARE(s.printLeftMargin, QStringLiteral("12"));
        QCOMPARE(s.extraHourAfterMinutes, QString()); // present but empty: not the default
        s.SaveSettings();
        const QString text = readAll(path);
        // A search that minded case would have added a second [Judge] section here, and the same
        // goes for a second strleft key below.
        QCOMPARE(text.count("[judge]", Qt::CaseInsensitive), 1);
        // Backslash and comma must come back unchanged, without the escaping that the INI format
        // of QSettings applies.
        QVERIFY(text.contains("mykey=keep\\me,a"));
        QVERIFY(text.contains("[other]"));
        QVERIFY(text.contains("x=1"));
        QCOMPARE(text.count("strleft=", Qt::CaseInsensitive), 1);
    }

    void longValueIsCutAt2047Bytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("karvex.ini");
        // The letters are ASCII, so in this test the byte limit and the size of the string are the
        // same number.
        writeAll(path, "[judge]\nstrdxnr=" + QString(3000, 'a') + "\n");
        ProgramSettings s(path);
        QCOMPARE(s.smsProposedText.size(), 2047);
    }

    void failedWriteIsReported()
    {
        QTemporaryDir dir;
        // Reading treats the missing folder like a missing file, so the constructor succeeds;
        // saving cannot create the file there and must throw rather than lose the values silently.
        const QString path = dir.filePath("missing-folder/karvex.ini");
        ProgramSettings s(path);
        QVERIFY_THROWS_EXCEPTION(SettingsWriteError, s.SaveSettings());
    }
};

KARVEX_TEST(TestSettings)
#include "test_settings.moc"
