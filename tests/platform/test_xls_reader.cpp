// The worksheet reader process: workbooks that crash the reading library, the sheet's bounds, and
// replies the program does not take on trust.
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

#include "platform/xls/xls_reader.h"
#include "support/fixture.h"

namespace {

// Checks ReadXlsFirstSheet from outside, by the sheet it returns or the XlsError it throws. The
// byte helpers build small BIFF2 sheets record by record, so a cell can sit exactly on or past a
// bound; other tests swap the reader program for a shell script that prints a chosen reply. Both
// ways meet in failureOf, which cuts an error down to its bare reason for comparison. The reader's
// path and wall time are settings the tests share, so StandInReader has to put them back.
QByteArray u16(int value)
{
    char b[2];
    qToLittleEndian(quint16(value), b);
    return QByteArray(b, 2);
}

// Number and length are 16 bits each, so the data has to stay below 65536 bytes for the length to
// be true.
QByteArray record(int number, const QByteArray& data)
{
    return u16(number) + u16(int(data.size())) + data;
}

// A bare BIFF2 worksheet: BOF, the given cell records, EOF.
QByteArray bareSheet(const QByteArray& cells)
{
    return record(0x0009, QByteArray::fromHex("02001000")) + cells + record(0x000A, {});
}

// The three zero bytes are the cell attributes. The text length is a single byte, so the text may
// have at most 255 bytes.
QByteArray label(int row, int column, const QByteArray& text)
{
    return record(0x0004, u16(row) + u16(column) + QByteArray(3, '\0') + char(text.size()) + text);
}

// MULRK: the integer 7 in `count` cells from `first` on.
QByteArray mulrk(int row, int first, int count)
{
    QByteArray d = u16(row) + u16(first);
    // Each cell is a format index and a four-byte RK number. The bytes 1e000000 are 30 in
    // little-endian order; its low two bits mark an integer, and 30 >> 2 gives 7.
    for (int i = 0; i < count; ++i)
        d += u16(15) + QByteArray::fromHex("1e000000");
    // The closing column is inclusive: from 250, a count of 6 ends at 255 and a count of 7 at 256.
    return record(0x00BD, d + u16(first + count - 1));
}

// QVERIFY and QCOMPARE return from the function they stand in, so this has to stay void. On a
// failure the test is marked failed, but its caller runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The reason of the reader's message for the file, or "" when the sheet was read.
QString failureOf(const QString& path)
{
    try {
        ReadXlsFirstSheet(path);
    } catch (const XlsError& e) {
        const QString prefix = QStringLiteral("无法读取Excel文件 %1：").arg(QFileInfo(path).fileName());
        // A message without the usual prefix comes back whole in angle brackets, so it cannot pass
        // for one of the expected reasons.
        return e.text().startsWith(prefix) ? e.text().mid(prefix.size()) : QStringLiteral("<") + e.text() + ">";
    }
    return {};
}

const QString kDamaged = QStringLiteral("文件已损坏");

// Puts a stand-in reader in place for one test and the build's reader back afterwards.
struct StandInReader {
    QString build = XlsReaderProgram();
    StandInReader(const QString& path, const QByteArray& script)
    {
        writeFile(path, "#!/bin/sh\n" + script + "\n");
        // The script is started as a program through its #! line, which needs the execute bit.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetXlsReaderProgram(path);
    }
    ~StandInReader()
    {
        SetXlsReaderProgram(build);
        // Reset even if the test left it alone, so a short limit set inside one test cannot reach
        // the next.
        SetXlsReaderWallTime(10000);
    }
};

} // namespace

class TestXlsReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workbooksThatCrashTheLibraryAreDamaged_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason"); // "" when the library may end either way
        QTest::newRow("two flipped bits crash the library") << "workbook-freexl-crash.xls" << kDamaged;
        // Outside the address sanitizer the library usually reads on and fails on the name it read.
        QTest::newRow("directory name read past its buffer") << "workbook-freexl-overread.xls"
                                                             << "";
        QTest::newRow("4000 cells at column 65535") << "plain-stream-wide-columns.xls" << kDamaged;
    }
    void workbooksThatCrashTheLibraryAreDamaged()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        const QString path = QFINDTESTDATA("data/" + file);
        QVERIFY(!path.isEmpty());
        const QString failure = failureOf(path);
        // An empty string means the sheet was read, a leading '<' that the message lacked its
        // prefix. Either one fails, even in the row that leaves the reason open.
        QVERIFY2(!failure.isEmpty() && !failure.startsWith('<'), qPrintable(failure));
        if (!reason.isEmpty())
            QCOMPARE(failure, reason);
    }

    void bareSheetBounds_data()
    {
        QTest::addColumn<QByteArray>("cells");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        // Indices count from 0, so a single cell at row 3, column 255 makes a sheet of 4 rows and
        // 256 columns.
        QTest::newRow("last column") << label(3, 255, "x") << "" << 4 << 256;
        // The good cell at 0, 0 shows that one cell out of bounds rejects the whole sheet instead
        // of being dropped.
        QTest::newRow("beyond the last column") << label(0, 0, "a") + label(3, 256, "x") << kDamaged << 0 << 0;
        QTest::newRow("a run of numbers past the last column") << mulrk(0, 250, 7) << kDamaged << 0 << 0;
        QTest::newRow("a run of numbers up to the last column") << mulrk(0, 250, 6) << "" << 1 << 256;
        QByteArray everyRow;
        // The counter is an int because a 16-bit one would wrap to 0 after 65535 and never end the
        // loop.
        for (int r = 0; r <= 65535; ++r)
            everyRow += label(r, 255, "x");
        QTest::newRow("the last column of every row") << everyRow << "" << 65536 << 256;
    }
    void bareSheetBounds()
    {
        QFETCH(QByteArray, cells);
        QFETCH(QString, reason);
        QFETCH(int, rows);
        QFETCH(int, columns);
        TestFixture fx;
        const QString path = fx.folder() + "sheet.xls";
        writeFile(path, bareSheet(cells));
        QCOMPARE(failureOf(path), reason);
        if (!reason.isEmpty())
            return;
        // failureOf drops the sheet it reads, so the file is read a second time to look at the
        // cells.
        const XlsSheet sheet = ReadXlsFirstSheet(path);
        QCOMPARE(sheet.rowCount(), rows);
        QCOMPARE(sheet.columnCount(), columns);
        QVERIFY(!sheet.text(rows - 1, 255).isEmpty());
        QCOMPARE(sheet.text(0, 0), QString());
        // The importers take the columns they read, whatever the width.
        QCOMPARE(sheet.rows(2).value(rows - 1), (QStringList {"", ""}));
    }

    void repliesAreNotTakenOnTrust_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("reason");
        // Opens a single quote that each row using it has to close. The doubled backslash leaves
        // \n for the shell's printf to expand.
        const QByteArray head = "printf 'xls-sheet 1\\n";
        // Two rows, three columns and a name of length 2, then the name; the cell line gives row
        // 1, column 2 and text length 3, then the text.
        QTest::newRow("well formed") << head + "size 2 3 2\\nS1\\ncell 1 2 3\\nabc\\nend\\n'"
                                     << "";
        QTest::newRow("a failure it names") << head + "failed no-sheet\\n'" << QStringLiteral("工作簿中没有工作表");
        QTest::newRow("a failure it does not name") << head + "failed tired\\n'" << kDamaged;
        QTest::newRow("crashed") << QByteArray("kill -SEGV $$") << kDamaged;
        // The reply is complete, so only the way the process ended can turn it down.
        QTest::newRow("crashed after a whole reply") << head + "size 1 1 0\\n\\nend\\n'; kill -SEGV $$" << kDamaged;
        QTest::newRow("failed after a whole reply") << head + "size 1 1 0\\n\\nend\\n'; exit 3" << kDamaged;
        QTest::newRow("no reply") << QByteArray("exit 0") << kDamaged;
        QTest::newRow("another program's output") << QByteArray("echo hello") << kDamaged;
        QTest::newRow("endless output") << QByteArray("exec cat /dev/zero") << kDamaged;
        QTest::newRow("rows beyond the format") << head + "size 65537 1 0\\n\\nend\\n'" << kDamaged;
        QTest::newRow("columns beyond the format") << head + "size 1 257 0\\n\\nend\\n'" << kDamaged;
        // Columns count from 0, so column 1 already lies outside a sheet one column wide.
        QTest::newRow("a cell beyond its size") << head + "size 1 1 0\\n\\ncell 0 1 1\\nx\\nend\\n'" << kDamaged;
        QTest::newRow("a negative row") << head + "size 1 1 0\\n\\ncell -1 0 1\\nx\\nend\\n'" << kDamaged;
        QTest::newRow("a text longer than the reply") << head + "size 1 1 0\\n\\ncell 0 0 99\\nx\\nend\\n'" << kDamaged;
        QTest::newRow("a text longer than a cell holds")
            << head + "size 1 1 0\\n\\ncell 0 0 99000000\\nx\\nend\\n'" << kDamaged;
        QTest::newRow("cut before its end") << head + "size 1 1 0\\n\\ncell 0 0 1\\nx\\n'" << kDamaged;
        QTest::newRow("more after its end") << head + "size 1 1 0\\n\\nend\\nend\\n'" << kDamaged;
    }
    void repliesAreNotTakenOnTrust()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, reason);
        TestFixture fx;
        const QString book = fx.folder() + "book.xls";
        writeFile(book, "any");
        // Declared after fx and so destroyed before it: the build's reader is back in place while
        // the fixture still exists.
        StandInReader reader(fx.folder() + "reader.sh", script);
        QCOMPARE(failureOf(book), reason);
        if (!reason.isEmpty())
            return;
        const XlsSheet sheet = ReadXlsFirstSheet(book);
        QCOMPARE(sheet.name, QStringLiteral("S1"));
        QCOMPARE(sheet.rows(), (QList<QStringList> {{"", "", ""}, {"", "", "abc"}}));
    }

    void aReaderThatRunsOnIsEnded()
    {
        TestFixture fx;
        const QString book = fx.folder() + "book.xls";
        writeFile(book, "any");
        // With exec the sleep replaces the shell, so ending the started process ends the sleep
        // itself and leaves no child behind.
        StandInReader reader(fx.folder() + "reader.sh", "exec sleep 60");
        SetXlsReaderWallTime(300);
        QCOMPARE(failureOf(book), kDamaged);
    }

    void aMissingReaderIsNamed()
    {
        TestFixture fx;
        const QString book = fx.folder() + "book.xls";
        writeFile(book, "any");
        // Its script never runs; the object is here for its destructor, which undoes the
        // SetXlsReaderProgram call below.
        StandInReader reader(fx.folder() + "reader.sh", "");
        SetXlsReaderProgram(fx.folder() + "no-reader");
        QCOMPARE(failureOf(book), QStringLiteral("读取程序no-reader无法启动"));
    }

    void thePathReachesTheReaderAsItIs()
    {
        // Spaces, quotes and a leading dash: an argument, never a command line.
        TestFixture fx;
        const QString path = fx.folder() + QStringLiteral("-n 'a b'; \"$x\" 表.xls");
        writeFile(path, bareSheet(label(0, 0, "ok")));
        QCOMPARE(ReadXlsFirstSheet(path).text(0, 0), QStringLiteral("ok"));
        QCOMPARE(failureOf(fx.folder() + "missing.xls"), QStringLiteral("文件不存在或无法打开"));
    }
};

KARVEX_TEST(TestXlsReader)
#include "test_xls_reader.moc"
