// .xls files: the record writers byte for byte, grid exports, read-back by a spreadsheet program
// and by the worksheet reader.
#include <QDesktopServices>
#include <QFileDialog>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <limits>

#include "core/data_module.h"
#include "core/gbk.h"
#include "platform/xls/grid_export.h"
#include "platform/xls/xls_reader.h"
#include "platform/xls/xls_writer.h"
#include "support/fixture.h"

namespace {

QByteArray readAll(const QString& path)
{
    // A file that cannot be opened reads as empty, so a missing export fails the comparison that
    // follows and does not stop the run.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds one record: number, length, data. The number is given in file order, low byte first, so
// "0400" is record 4. The length counts only the data, not the four bytes before it.
QByteArray rec(const char* numberHex, const QByteArray& data)
{
    QByteArray r = QByteArray::fromHex(numberHex);
    char len[2];
    qToLittleEndian(quint16(data.size()), len);
    return r + QByteArray(len, 2) + data;
}

QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}

// The header every BIFF2 file starts with: BOF, CODEPAGE 936, FORMATCOUNT 21, the 21 formats.
QByteArray biff2Header()
{
    // Each of these three is a whole record. In the second, 4200 is the number, 0200 the length
    // and a803 the value 0x03A8, which is 936.
    QByteArray b = hex("0900040005001000") + hex("42000200a803") + hex("1f0002001500");
    const char* formats[] = {"General", "0", "0.00", "#,##0", "#,##0.00", R"(/"$/"#,##0_);//(/"$/"#,##0//))",
        R"(/"$/"#,##0_);[Red]//(/"$/"#,##0//))", R"(/"$/"#,##0.00_);//(/"$/"#,##0.00//))",
        R"(/"$/"#,##0.00_);[Red]//(/"$/"#,##0.00//))", "0%", "0.00%", "0.00E+00", "m/d/yy", "d//-mmm//-yy", "d//-mmm",
        "mmm//-yy", "h:mm// AM/PM", "h:mm:ss// AM/PM", "h:mm", "h:mm:ss", "m/d/yy// h:mm"};
    // The lengths guard the list above against a slip in copying. A wrong string stops the run
    // here and does not pass for a fault in the writer.
    const int sizes[] = {7, 1, 4, 5, 8, 29, 34, 35, 40, 2, 5, 8, 6, 12, 7, 8, 12, 15, 4, 7, 13};
    for (int i = 0; i < 21; ++i) {
        const QByteArray t(formats[i]);
        if (t.size() != sizes[i])
            qFatal("format %d has %d bytes", i + 1, int(t.size()));
        // The format text is preceded by its own length byte, so the record length is one more
        // than the text.
        b += rec("1e00", char(t.size()) + t);
    }
    return b;
}

// Cells of a BIFF2 file: "row,col" → "L:text", "I:n" or "N:x".
QMap<QString, QString> biff2Cells(const QByteArray& file)
{
    // Walks the records by their lengths and keeps only cells. The prefix records which kind of
    // record held the value, so a number written as text does not compare equal to a real one. A
    // second record for the same cell would replace the first.
    QMap<QString, QString> cells;
    int p = 0;
    while (p + 4 <= file.size()) {
        const quint16 number = qFromLittleEndian<quint16>(file.constData() + p);
        const quint16 len = qFromLittleEndian<quint16>(file.constData() + p + 2);
        const QByteArray d = file.mid(p + 4, len);
        // The position moves on before the record is examined, so skipping an unwanted one cannot
        // stall the loop.
        p += 4 + len;
        if (number != 2 && number != 3 && number != 4)
            continue;
        // All three cell records begin with row and column, two bytes each, followed by three
        // attribute bytes. The content therefore starts at byte 7.
        const QString key = QStringLiteral("%1,%2")
                                .arg(qFromLittleEndian<quint16>(d.constData()))
                                .arg(qFromLittleEndian<quint16>(d.constData() + 2));
        // For a label, byte 7 is the length in bytes and the text starts at 8. It is cut by bytes
        // first and decoded from GBK afterwards, because a Chinese character takes two.
        if (number == 4)
            cells[key] = "L:" + gbk::decode(d.mid(8, uchar(d[7])));
        else if (number == 2)
            cells[key] = "I:" + QString::number(qFromLittleEndian<quint16>(d.constData() + 7));
        else
            cells[key] = "N:" + QString::number(qFromLittleEndian<double>(d.constData() + 7));
    }
    return cells;
}

// A small list of items behind a grid: text, money, a hidden remark, a float and an integer column.
struct ItemGrid {
    DisplayModel model;
    QTableView view;
    explicit ItemGrid(TestFixture& fx)
    {
        fx.exec("create table t_export (iid integer primary key autoincrement, xmmc varchar(40), "
                "je currency, bz varchar(20), sl double, cs integer)");
        // The rows cover a plain case, one with nothing but a name, and one with a negative number
        // and an integer beyond 16 bits. Money is held in ten-thousandths, so 125000 stands for
        // 12.50 and 19990000 for 1999.00.
        fx.exec("insert into t_export (xmmc, je, bz, sl, cs) values "
                "('青岛啤酒(大)', 125000, '冰', 2.5, 3), ('绿茶', null, null, null, null), "
                "('长城干红', 19990000, '-', -1, 70000)");
        model.addMoneyColumns({"je"});
        model.setStatement("select xmmc, je, bz, sl, cs from t_export order by iid");
        model.setHeaders({QStringLiteral("项目名称"), QStringLiteral("金额"), QStringLiteral("备注"),
            QStringLiteral("数量"), QStringLiteral("次数")});
        view.setModel(&model);
        // The hidden column lies in the middle, so the exports differ visibly in whether they
        // leave a gap for it or close up.
        view.setColumnHidden(2, true);
    }
};

} // namespace

class TestXls : public QObject {
    Q_OBJECT
public Q_SLOTS:
    // QDesktopServices calls this by name, so it has to remain a slot and keep the name given in
    // initTestCase.
    void recordOpenedUrl(const QUrl& url) { m_opened << url; }

private:
    // Filled by recordOpenedUrl and emptied before each test, so it lists only what the current
    // one opened.
    QList<QUrl> m_opened;
    // Answers the next save dialog with a file name, or cancels it when the name is empty.
    static void chooseFile(TestFixture& fx, const QString& name, int* asked = nullptr)
    {
        // The name is captured by value because the handler runs after chooseFile has returned.
        // The counter is a bare pointer and must outlive the dialog.
        fx.prompts.onDialog([name, asked](QDialog* d) {
            // Counted before the type check, so a dialog of any kind shows up in the counter.
            if (asked)
                ++*asked;
            // Anything that is not a file dialog is turned down, so an unexpected dialog cannot
            // pass as a successful save.
            auto* fd = qobject_cast<QFileDialog*>(d);
            if (!fd || name.isEmpty())
                return int(QDialog::Rejected);
            fd->selectFile(name);
            return int(QDialog::Accepted);
        });
    }

private Q_SLOTS:
    // Catches every "file" URL the exports open, so that no desktop program is started and the
    // target can be checked.
    void initTestCase() { QDesktopServices::setUrlHandler("file", this, "recordOpenedUrl"); }
    // The handler refers to this object, so it is taken out before the object is gone.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }
    void init() { m_opened.clear(); }

    void biff2RecordsByteExact()
    {
        TestFixture fx;
        const QString path = fx.folder() + "a.xls";
        XlsHandle h = XlsCreateFile(path);
        XlsWriteFormat(h, "yyyy-mm-dd hh:mm:ss");
        XlsWriteLabel(h, 1, 2, QStringLiteral("啤酒"));
        // 65535 is the largest value that the two unsigned bytes of an INTEGER record hold.
        XlsWriteInteger(h, 3, 0, 65535);
        XlsWriteNumber(h, 0, 4, 2.5);
        // An empty text still produces a label, with length 0, at the end of the expected bytes.
        XlsWriteLabel(h, 2, 0, QString());
        XlsCloseFile(h);
        // The label's data, for instance, is row 0100, column 0200, three attribute bytes, length
        // 04 and the GBK bytes of the two characters. The format record follows the 21 built-in
        // ones, with 0x13 for its 19 characters. The record 0a00 without data ends the file.
        const QByteArray expected = biff2Header()
            + rec("1e00",
                "\x13"
                "yyyy-mm-dd hh:mm:ss")
            + rec("0400", hex("01000200000000") + "\x04" + hex("c6a1bec6")) + rec("0200", hex("03000000000000ffff"))
            + rec("0300", hex("00000400000000") + hex("0000000000000440")) + rec("0400", hex("0200000000000000"))
            + hex("0a000000");
        QCOMPARE(readAll(path).toHex(), expected.toHex());
    }

    void biff2ValuesARecordCannotHold()
    {
        TestFixture fx;
        const QString path = fx.folder() + "limits.xls";
        XlsFile x(path);
        // 253 Latin bytes and then Chinese: the text stops before the character that would not fit.
        QVERIFY(x.writeLabel(0, 0, QString(253, 'a') + QStringLiteral("啤酒")));
        QVERIFY(x.writeInteger(0, 1, 65536)); // NUMBER
        QVERIFY(x.writeInteger(0, 2, -1)); // NUMBER
        // The last row and column allowed, 65535 and 255, must still be written; one step further
        // in either direction is refused.
        QVERIFY(x.writeLabel(kXlsMaxRow, kXlsMaxColumn, "z"));
        QVERIFY(!x.writeLabel(kXlsMaxRow + 1, 0, "beyond"));
        QVERIFY(!x.writeNumber(0, kXlsMaxColumn + 1, 1));
        QVERIFY(!x.writeInteger(kXlsMaxRow + 1, 0, 5));
        // The sheet has to be closed before it is read, since the file at the path is only
        // replaced then.
        x.close();
        const auto cells = biff2Cells(readAll(path));
        // 253 bytes and one two-byte character make 255, the most a one-byte length can state. The
        // second character is dropped whole and not cut in half.
        QCOMPARE(cells.value("0,0"), "L:" + QString(253, 'a') + QStringLiteral("啤"));
        QCOMPARE(cells.value("0,1"), QStringLiteral("N:65536"));
        QCOMPARE(cells.value("0,2"), QStringLiteral("N:-1"));
        QCOMPARE(cells.value("65535,255"), QStringLiteral("L:z"));
        // Four cells from seven calls: the three refused ones returned false and left no record
        // behind.
        QCOMPARE(cells.size(), 4);
    }

    void matrixWriterByteExact()
    {
        TestFixture fx;
        const QString path = fx.folder() + "m.xls";
        {
            // The earlier file is longer than the new one, so bytes left over from it would show
            // at the end.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(5000, 'x'));
        }
        ExportRowsToExcel({{QStringLiteral("名称"), QString()}, {QStringLiteral("A")}}, path);
        // This writer uses other record numbers than the BIFF2 one. The empty text becomes a blank
        // record, 0102, with only row, column and format. The second row is shorter, and the cell
        // it lacks gets no record. Label lengths are 8 plus the text: 0c for four bytes, 09 for
        // one.
        const QByteArray expected = hex("090808000000100000000000") + hex("42000200a803") + hex("0402") + hex("0c00")
            + hex("0000000000000400") + hex("c3fbb3c6") + hex("01020600") + hex("000001001700") + hex("0402")
            + hex("0900") + hex("0100000000000100") + "A" + hex("0a000000");
        QCOMPARE(readAll(path).toHex(), expected.toHex());
    }

    void unwritableFilesFailAndKeepTheOldFile()
    {
        TestFixture fx;
        const QString missingFolder = fx.folder() + "no/such/folder/x.xls";
        // The folder does not exist and is not created. The error comes when the file is made, not
        // later at the first cell.
        QVERIFY_THROWS_EXCEPTION(XlsError, XlsCreateFile(missingFolder));
        QVERIFY_THROWS_EXCEPTION(XlsError, ExportRowsToExcel({{"a"}}, missingFolder));
        // A sheet dropped before it is closed leaves the earlier file as it was.
        const QString path = fx.folder() + "keep.xls";
        ExportRowsToExcel({{"old"}}, path);
        const QByteArray before = readAll(path);
        {
            // The inner scope destroys the sheet without a close(), as happens when an exception
            // interrupts an export.
            XlsFile x(path);
            x.writeLabel(0, 0, "new");
        }
        QCOMPARE(readAll(path), before);
    }

    void gridSheetFollowsColumnPositionsAndTypes()
    {
        TestFixture fx;
        ItemGrid g(fx);
        const QString path = fx.folder() + "grid.xls";
        WriteGridToXls(&g.view, path);
        const QByteArray file = readAll(path);
        // The export puts its date format right behind the built-in ones, before any cell.
        QVERIFY(file.startsWith(biff2Header()
            + rec("1e00",
                "\x13"
                "yyyy-mm-dd hh:mm:ss")));
        const auto cells = biff2Cells(file);
        // Cells keep the grid's column numbers, so the hidden column 2 leaves a gap. Money is
        // written as text with two decimals. A null becomes an empty label for money but 0 for the
        // number columns, and 70000 no longer fits an integer record and becomes a number.
        const QMap<QString, QString> expected = {
            {"0,0", QStringLiteral("L:项目名称")},
            {"0,1", QStringLiteral("L:金额")},
            {"0,3", QStringLiteral("L:数量")},
            {"0,4", QStringLiteral("L:次数")},
            {"1,0", QStringLiteral("L:青岛啤酒(大)")},
            {"1,1", "L:12.50"},
            {"1,3", "N:2.5"},
            {"1,4", "I:3"},
            {"2,0", QStringLiteral("L:绿茶")},
            {"2,1", "L:"},
            {"2,3", "N:0"},
            {"2,4", "I:0"},
            {"3,0", QStringLiteral("L:长城干红")},
            {"3,1", "L:1999.00"},
            {"3,3", "N:-1"},
            {"3,4", "N:70000"},
        };
        QCOMPARE(cells, expected);

        // Starting at column 1 drops the first column, heading included, while the others stay
        // where they were and do not move left.
        WriteGridToXls(&g.view, path, 1);
        const auto numbered = biff2Cells(readAll(path));
        QVERIFY(!numbered.contains("0,0") && !numbered.contains("1,0"));
        QCOMPARE(numbered.value("1,1"), QStringLiteral("L:12.50"));
    }

    void gridExportAsksForAFileAndOpensItsFolder()
    {
        TestFixture fx;
        ItemGrid g(fx);
        const QString path = fx.folder() + "out/rooms.xls";
        // The folder has to exist beforehand, as the writer does not create it.
        QDir().mkpath(fx.folder() + "out");
        chooseFile(fx, path);
        ExportDBGridToXls(&g.view);
        QVERIFY(QFile::exists(path));
        QCOMPARE(fx.prompts.last(), QStringLiteral("数据导出完毕！"));
        // What is opened is the folder holding the file, not the file itself.
        QCOMPARE(m_opened, QList<QUrl> {QUrl::fromLocalFile(fx.folder() + "out")});

        // Numbered grids leave the first column out; the suffix is added to a bare name.
        chooseFile(fx, fx.folder() + "out/wine");
        ExportNumberedGridToXls(&g.view);
        QVERIFY(!biff2Cells(readAll(fx.folder() + "out/wine.xls")).contains("1,0"));

        // Cancelled: no file, no message.
        fx.prompts.clear();
        // An empty name makes chooseFile cancel. The prompts were cleared just before, so the
        // check cannot be met or spoiled by the earlier export's message.
        chooseFile(fx, QString());
        ExportGridEhToXls(&g.view);
        QVERIFY(fx.prompts.texts().isEmpty());

        // An empty grid asks nothing.
        fx.prompts.dialogs.clear();
        fx.exec("delete from t_export");
        // The model holds the rows it has already loaded, so deleting them in the database empties
        // the grid only after a refresh.
        g.model.refresh();
        // A cancelled dialog leaves no message either, so only the counter can show that none was
        // opened.
        int asked = 0;
        chooseFile(fx, path, &asked);
        ExportDBGridToXls(&g.view);
        QCOMPARE(asked, 0);
        QVERIFY(fx.prompts.texts().isEmpty());
    }

    void gridToExcel()
    {
        TestFixture fx;
        ItemGrid g(fx);
        // A name ending in ".XLS" still gets ".xls"; visible columns are counted without gaps.
        chooseFile(fx, fx.folder() + "stock.XLS");
        QVERIFY(GridToExcel(&g.view));
        const QString path = fx.folder() + "stock.XLS.xls";
        const auto cells = biff2Cells(readAll(path));
        // The quantity is column 3 of the grid but column 2 of the sheet, because the hidden
        // column is not counted here.
        QCOMPARE(cells.value("0,2"), QStringLiteral("L:数量"));
        QCOMPARE(cells.value("1,1"), QStringLiteral("L:12.50"));
        // This export writes numbers as text too: 2.5 arrives as a label, where WriteGridToXls
        // writes a number.
        QCOMPARE(cells.value("1,2"), QStringLiteral("L:2.5"));
        QVERIFY(!cells.contains("2,1")); // null stays empty
        // Here the file itself is opened, unlike the exports above, which open its folder.
        QCOMPARE(m_opened, QList<QUrl> {QUrl::fromLocalFile(path)});

        // An existing file: No keeps it and ends with false; Yes replaces it.
        ExportRowsToExcel({{"old"}}, path);
        // The earlier content differs from any export of the grid, so comparing bytes tells
        // whether the file was replaced.
        const QByteArray old = readAll(path);
        chooseFile(fx, path);
        fx.prompts.answer(false);
        QVERIFY(!GridToExcel(&g.view));
        QCOMPARE(fx.prompts.last(), QStringLiteral("该文件已经存在，要覆盖吗？"));
        QCOMPARE(readAll(path), old);
        chooseFile(fx, path);
        QVERIFY(GridToExcel(&g.view));
        QVERIFY(readAll(path) != old);

        // Cancelled save dialog: true, nothing written.
        chooseFile(fx, QString());
        // Cancelling the dialog counts as success; false is kept for a declined question or a
        // failed export.
        QVERIFY(GridToExcel(&g.view));

        // An unwritable place: the one failure message.
        chooseFile(fx, fx.folder() + "no/such/x.xls");
        QVERIFY(!GridToExcel(&g.view));
        QCOMPARE(fx.prompts.last(), QStringLiteral("无法调用Excel/Excel没有安装office办公软件Excel或没有安装正确！"));
    }

    void savedRowsOverAnExistingFile_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("replaced");
        // With Replace nobody is asked, so the prepared No must have no effect and the file is
        // replaced all the same.
        QTest::newRow("replace") << int(ExistingXlsFile::Replace) << false << false << true;
        QTest::newRow("ask, no") << int(ExistingXlsFile::Ask) << false << true << false;
        QTest::newRow("ask, yes") << int(ExistingXlsFile::Ask) << true << true << true;
    }

    void savedRowsOverAnExistingFile()
    {
        QFETCH(int, existing);
        QFETCH(bool, yes);
        QFETCH(bool, asked);
        QFETCH(bool, replaced);
        TestFixture fx;
        const QString path = fx.folder() + "rows.XLS";
        ExportRowsToExcel({{"old"}}, path);
        const QByteArray old = readAll(path);
        chooseFile(fx, path);
        fx.prompts.answer(yes);
        SaveRowsToXls(nullptr, {{"new"}}, QStringLiteral("rows"), {}, {}, ExistingXlsFile(existing));
        QCOMPARE(fx.prompts.saw(QStringLiteral("该文件已经存在，要覆盖吗？")), asked);
        // The file changes, and the message that the data was exported appears, only when
        // replacing was allowed; after a No neither happens.
        QCOMPARE(readAll(path) != old, replaced);
        QCOMPARE(fx.prompts.saw(QStringLiteral("数据已经导出")), replaced);
        // The suffix is recognised in capitals here, so no second one is added. GridToExcel does
        // add it to such a name.
        QVERIFY(!QFile::exists(path + ".xls"));
    }

    void gridToExcelAsksBeforeTooManyRows()
    {
        TestFixture fx;
        // One row more than the 65536 a sheet can hold, the smallest size that brings up the
        // question.
        QStandardItemModel model(65537, 1);
        QTableView view;
        view.setModel(&model);
        fx.prompts.answer(false);
        // No save dialog has been prepared: the question comes first, and a No ends the export
        // before a file is asked for.
        QVERIFY(!GridToExcel(&view));
        QCOMPARE(fx.prompts.last(), QStringLiteral("需要导出的数据过大，Excel最大只能容纳65536行,是否还要继续？"));
    }

    void spreadsheetProgramReadsTheSheetsBack()
    {
        TestFixture fx;
        ItemGrid g(fx);
        const QString grid = fx.folder() + "grid.xls";
        const QString matrix = fx.folder() + "matrix.xls";
        // Both files are written before the search for the converter, so the export itself still
        // runs on a machine where the rest is skipped.
        WriteGridToXls(&g.view, grid);
        ExportRowsToExcel({{QStringLiteral("项目名称"), QStringLiteral("销售单价"), QString(), QStringLiteral("备注")},
                              {QStringLiteral("绿茶"), "12.5", QString(), QStringLiteral("“冰”")}},
            matrix);
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("LibreOffice is not installed");
        QProcess p;
        // The profile inside the fixture's folder keeps the run apart from the user's settings and
        // from an instance already open. The three numbers ask for a comma, a double quote and
        // UTF-8, which is how the result is read below.
        p.start(soffice,
            {"--headless", "--norestore", "-env:UserInstallation=file://" + fx.folder() + "profile", "--convert-to",
                "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", fx.folder() + "csv", grid, matrix});
        // Only the end of the process is checked here. If the conversion failed, the CSV files are
        // missing, read as empty and fail the comparisons.
        QVERIFY(p.waitForFinished(25000));
        // The hidden column comes out as an empty field in each line, which confirms the gap seen
        // in the records.
        QCOMPARE(QString::fromUtf8(readAll(fx.folder() + "csv/grid.csv")),
            QStringLiteral("项目名称,金额,,数量,次数\n"
                           "青岛啤酒(大),12.50,,2.5,3\n"
                           "绿茶,,,0,0\n"
                           "长城干红,1999.00,,-1,70000\n"));
        QCOMPARE(QString::fromUtf8(readAll(fx.folder() + "csv/matrix.csv")),
            QStringLiteral("项目名称,销售单价,,备注\n绿茶,12.5,,“冰”\n"));
    }

    void readerReadsAWorkbook()
    {
        TestFixture fx;
        ItemGrid g(fx);
        const QString grid = fx.folder() + "items.xls";
        WriteGridToXls(&g.view, grid);
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("LibreOffice is not installed");
        // Saved again as an Excel 97-2003 workbook, as the import files are.
        QProcess p;
        p.start(soffice,
            {"--headless", "--norestore", "-env:UserInstallation=file://" + fx.folder() + "profile", "--convert-to",
                "xls:MS Excel 97", "--outdir", fx.folder() + "book", grid});
        QVERIFY(p.waitForFinished(25000));
        const XlsSheet sheet = ReadXlsFirstSheet(fx.folder() + "book/items.xls");
        // The heading and three items make four rows. The five columns include the empty one left
        // by the hidden column.
        QCOMPARE(sheet.rowCount(), 4);
        QCOMPARE(sheet.columnCount(), 5);
        QCOMPARE(sheet.rows()[0],
            (QStringList {QStringLiteral("项目名称"), QStringLiteral("金额"), "", QStringLiteral("数量"),
                QStringLiteral("次数")}));
        QCOMPARE(sheet.rows()[1], (QStringList {QStringLiteral("青岛啤酒(大)"), "12.50", "", "2.5", "3"}));
        QCOMPARE(sheet.rows()[3], (QStringList {QStringLiteral("长城干红"), "1999.00", "", "-1", "70000"}));
        // A position outside the sheet gives an empty text, so callers need not check the bounds
        // first.
        QCOMPARE(sheet.text(9, 9), QString());

        // Logical cells read as a spreadsheet shows them.
        QFile csv(fx.folder() + "flags.csv");
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write(QStringLiteral("名称,库存,价格\n可乐,TRUE,12.5\n茶,FALSE,3\n").toUtf8());
        // Closing writes out what is buffered; the other program must find the complete file.
        csv.close();
        // The same process object and profile serve again, which works only because the first run
        // has finished.
        p.start(soffice,
            {"--headless", "--norestore", "-env:UserInstallation=file://" + fx.folder() + "profile",
                "--infilter=CSV:44,34,76", "--convert-to", "xls:MS Excel 97", "--outdir", fx.folder() + "book",
                csv.fileName()});
        QVERIFY(p.waitForFinished(25000));
        const XlsSheet flags = ReadXlsFirstSheet(fx.folder() + "book/flags.xls");
        // Logical cells become the words "True" and "False", not 1 and 0, and whole numbers carry
        // no decimals.
        QCOMPARE(flags.rows(),
            (QList<QStringList> {{QStringLiteral("名称"), QStringLiteral("库存"), QStringLiteral("价格")},
                {QStringLiteral("可乐"), "True", "12.5"}, {QStringLiteral("茶"), "False", "3"}}));
    }

    void numbersReadAsPlainDecimalText()
    {
        // An exponent in a cell's text would reach the item import's parser.
        TestFixture fx;
        const QString path = fx.folder() + "numbers.xls";
        XlsFile x(path);
        // Picked for values whose usual text would have an exponent or rounding noise: 0.1 + 0.2
        // is stored as slightly more than 0.3.
        const QList<double> values {1e20, -1.5e-7, 0.1 + 0.2, 12.5, 123456789012345678.0, 0.0};
        for (int c = 0; c < values.size(); ++c)
            QVERIFY(x.writeNumber(0, c, values[c]));
        x.close();
        // Numbers are rounded to 15 significant digits and written out in full, so
        // 123456789012345678 ends in 346000 and 0.1 + 0.2 reads as 0.3.
        QCOMPARE(ReadXlsFirstSheet(path).rows().value(0),
            (QStringList {"100000000000000000000", "-0.00000015", "0.3", "12.5", "123456789012346000", "0"}));
        // Infinity has no decimal form, so it gives an empty text and not a word that a parser
        // would stumble over.
        QCOMPARE(PlainDecimalText(std::numeric_limits<double>::infinity()), QString());
    }

    void readerReadsTheProgramsOwnExports()
    {
        TestFixture fx;
        ItemGrid g(fx);
        const QString grid = fx.folder() + "grid.xls";
        // With the first column left out, the sheet starts at column 1. The reader must still
        // count from 0 and give an empty first cell.
        WriteGridToXls(&g.view, grid, 1);
        const XlsSheet sheet = ReadXlsFirstSheet(grid);
        // The null amount was written as an empty label and the hidden column not at all; both
        // read back as an empty text.
        QCOMPARE(sheet.rows(),
            (QList<QStringList> {{"", QStringLiteral("金额"), "", QStringLiteral("数量"), QStringLiteral("次数")},
                {"", "12.50", "", "2.5", "3"}, {"", "", "", "0", "0"}, {"", "1999.00", "", "-1", "70000"}}));
        const QString matrix = fx.folder() + "matrix.xls";
        ExportRowsToExcel(
            {{QStringLiteral("项目名称"), QString(), QStringLiteral("销售单价")}, {QStringLiteral("绿茶")}}, matrix);
        // The second row has one cell but is filled up to the three columns of the widest, so each
        // row can be indexed alike.
        QCOMPARE(ReadXlsFirstSheet(matrix).rows(),
            (QList<QStringList> {
                {QStringLiteral("项目名称"), "", QStringLiteral("销售单价")}, {QStringLiteral("绿茶"), "", ""}}));
        // A bare sheet cut in the middle of a record is refused.
        QFile cut(matrix);
        QVERIFY(cut.open(QIODevice::ReadWrite));
        // Six bytes take away the four of the end record and the last two of the label before it,
        // so that label promises more text than the file still holds.
        cut.resize(cut.size() - 6);
        cut.close();
        QVERIFY_THROWS_EXCEPTION(XlsError, ReadXlsFirstSheet(matrix));
    }

    void readerRefusesDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("garbage") << QByteArray("this is not a workbook at all, just some text");
        // Begins with the signature of a compound file but breaks off within its header, so
        // recognising the signature is not enough.
        QTest::newRow("cut compound file") << hex("d0cf11e0a1b11ae1000000000000000000000000000000003e000300feff0900");
        QTest::newRow("empty") << QByteArray();
    }
    void readerRefusesDamagedFiles()
    {
        QFETCH(QByteArray, content);
        TestFixture fx;
        const QString path = fx.folder() + "bad.xls";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // Written out by hand because the message is checked as well: it names the file without
        // its folder, since users see this text.
        try {
            ReadXlsFirstSheet(path);
            QFAIL("no error");
        } catch (const XlsError& e) {
            QVERIFY2(e.text().startsWith(QStringLiteral("无法读取Excel文件 bad.xls：")), qPrintable(e.text()));
        }
        // A file that does not exist raises the same error type as a damaged one, so callers need
        // a single handler for both.
        QVERIFY_THROWS_EXCEPTION(XlsError, ReadXlsFirstSheet(fx.folder() + "missing.xls"));
    }
};

KARVEX_TEST(TestXls)
#include "test_xls.moc"
