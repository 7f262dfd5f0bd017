// The wine customers and card-number windows: search, add (dialog stays open), edit by the row it
// was opened for, delete, and the card-number import through its dialog.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "core/globals.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/xls_writer.h"
#include "wine/wine_registers.h"
#include "wine_test_support.h"

namespace {

// Runs the menu command and lets pending events finish before the window is used. The pointer is
// read through the reference only afterwards, because the command is what sets it.
template <typename W> W* open(const char* command, QPointer<W>& ref)
{
    CommandFor(command)();
    QApplication::processEvents();
    return ref;
}

// A workbook as a spreadsheet program would keep card numbers: texts, a title row first.
void writeWorkbook(const QString& path, const QList<QStringList>& rows)
{
    // Cells are written as text, so a long run of digits stays as typed. An empty cell is not
    // written at all, and an empty list leaves a gap, yet the following rows keep their positions
    // because r counts on.
    XlsFile f(path);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                f.writeLabel(r, c, rows[r][c]);
    f.close();
}

// Runs the import dialog on a file; returns whether the dialog closed.
bool importThroughDialog(TestFixture& fx, WineCardNumbersWindow* w, const QString& path)
{
    bool closed = false;
    // The clicks run the dialogs to their end before they return, so closed is set by the time the
    // function reads it. It becomes true only if the import dialog was accepted and its progress
    // bar stands at 0 again.
    fx.prompts.onDialog([&fx, path, &closed](QDialog* d) {
        auto* dialog = qobject_cast<CardImportDialog*>(d);
        // The file dialog opens from inside the import dialog, so its answer has to be prepared
        // here, before the click on BitBtn1. Prepared outside, it would be given to the import
        // dialog.
        fx.prompts.onDialog([path](QDialog* files) {
            static_cast<QFileDialog*>(files)->selectFile(path);
            return int(QDialog::Accepted);
        });
        Control<QPushButton>(dialog, "BitBtn1")->click();
        closed = dialog->result() == QDialog::Accepted;
        if (Control<QProgressBar>(dialog, "pg1")->value() != 0)
            closed = false;
        // Passes on the result the dialog set itself. A failed import therefore does not look
        // accepted to the window.
        return dialog->result();
    });
    Control<QPushButton>(w, "BitBtn7")->click();
    return closed;
}

// The content of the shipped sample file. The first row is the title that the import skips. The
// values are repeated in the expected text of theShippedSampleImports, so a change here needs one
// there, and the file written again.
const QList<QStringList> kSample {
    {"卡号/编号", "备注说明"},
    {"JK0001", "金卡"},
    {"JK0002", "银卡"},
    {"JK0003", ""},
    {"JK0004", "VIP包厢专用"},
};

} // namespace

// Each test needs its TestFixture before it opens a window. Windows and dialogs are driven through
// their controls' object names, and the dialogs by handlers that must be registered before the
// click that opens them.
class TestWineRegisters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void customersAreSearchedAddedAndEdited()
    {
        TestFixture fx;
        fx.exec("insert into x_cjrb(khxm,lxdh,bzsm) values('王先生','13800000001',''),('李女士','13900000002','常客')");
        WineCustomersWindow* w = open("N13", wineCustomersWindow);
        QCOMPARE(w->windowTitle(), QStringLiteral("存酒人(客户管理)"));
        QCOMPARE(
            Column(Control<QTableView>(w, "DBGrid1"), "khxm"), (QStringList {"李女士", "王先生"})); // in pinyin order
        // Here the beginning of a phone is enough, unlike in the deposit search, where a phone
        // must match whole.
        Control<QLineEdit>(w, "Edit1")->setText("1380");
        Control<QPushButton>(w, "BitBtn1")->click();
        QCOMPARE(Column(Control<QTableView>(w, "DBGrid1"), "khxm"), QStringList {"王先生"});
        // Brings back the full list, so that the edit further down has more than one row to choose
        // from.
        Control<QLineEdit>(w, "Edit1")->clear();
        Control<QPushButton>(w, "BitBtn1")->click();
        // Two saves in one visit of the dialog; a phone in use replaces its customer.
        int saves = 0;
        bool enterMoved = false;
        // The handler plays the whole visit to the dialog. It rejects a dialog with another object
        // name or title, which would leave saves at 0 and fail the test.
        fx.prompts.onDialog([&](QDialog* d) {
            auto* add = qobject_cast<WineFieldsDialog*>(d);
            if (!add || add->objectName() != "TFormxzcjr" || add->windowTitle() != "新增存酒人")
                return int(QDialog::Rejected);
            Control<QLineEdit>(add, "Edit2")->setText("13700000003");
            Control<QPushButton>(add, "BitBtn1")->click(); // no name
            // The refused save left the phone in its box, so the name alone completes the first
            // customer, 赵总 with 13700000003.
            Control<QLineEdit>(add, "Edit1")->setText("赵总");
            Control<QPushButton>(add, "BitBtn1")->click();
            // A successful save empties the boxes for the next customer, so an empty name box is
            // the sign of a save and adds 1.
            saves += Control<QLineEdit>(add, "Edit1")->text().isEmpty();
            // By keyboard: Enter walks the boxes and saves from the last one.
            Control<QLineEdit>(add, "Edit1")->setText("王总");
            QTest::keyClick(Control<QLineEdit>(add, "Edit1"), Qt::Key_Return);
            // The focus is read inside the handler, while the dialog is still there. It should
            // have moved to the phone box without saving.
            enterMoved = add->focusWidget() == Control<QLineEdit>(add, "Edit2");
            Control<QLineEdit>(add, "Edit2")->setText("13800000001");
            Control<QLineEdit>(add, "Edit3")->setText("改名");
            QTest::keyClick(Control<QLineEdit>(add, "Edit3"), Qt::Key_Return);
            saves += Control<QLineEdit>(add, "Edit1")->text().isEmpty();
            // The dialog is left by rejecting it. The two customers are stored all the same, since
            // each save was complete by itself.
            return int(QDialog::Rejected);
        });
        Control<QPushButton>(w, "BitBtn2")->click();
        QVERIFY(fx.prompts.saw("存酒人姓名不能为空！"));
        QCOMPARE(saves, 2);
        QVERIFY(enterMoved);
        // 王总 has taken the place of 王先生 at 13800000001, so three customers remain and not four.
        QCOMPARE(
            fx.scalar("select group_concat(khxm||'/'||lxdh||'/'||bzsm, ';') from (select * from x_cjrb order by lxdh)")
                .toString(),
            QStringLiteral("赵总/13700000003/;王总/13800000001/改名;李女士/13900000002/常客"));
        // The edit changes the row it was opened for and finds the clicked phone again.
        SelectRow(Control<QTableView>(w, "DBGrid1"), 0);
        // Stands in for a click and holds only the start of the phone of 李女士, the customer being
        // edited.
        CurRowKey = "139";
        fx.prompts.onDialog([w](QDialog* d) {
            auto* edit = qobject_cast<WineFieldsDialog*>(d);
            if (edit->objectName() != "TFormxgcjr" || Control<QLineEdit>(edit, "Edit1")->text() != "李女士")
                return int(QDialog::Rejected);
            Control<QLineEdit>(edit, "Edit3")->setText("老客户");
            // Moves the selection to another customer while the dialog is open. A save that took
            // the grid's current row at that moment would put the remark on the wrong customer.
            SelectRow(Control<QTableView>(w, "DBGrid1"), 2);
            Control<QPushButton>(edit, "BitBtn1")->click();
            return edit->result();
        });
        Control<QPushButton>(w, "BitBtn3")->click();
        QCOMPARE(fx.scalar("select bzsm from x_cjrb where khxm='李女士'").toString(), QStringLiteral("老客户"));
        // The value is read at the current row, which shows that the selection has returned to the
        // edited customer after the reload.
        QCOMPARE(GridModel<WineRowsModel>(w)
                     ->value(Control<QTableView>(w, "DBGrid1")->currentIndex().row(), "khxm")
                     .toString(),
            QStringLiteral("李女士"));
    }

    void cardNumbersAreAddedEditedAndDeleted()
    {
        TestFixture fx;
        fx.exec("insert into x_jkb(jkbh,bzsm) values('J002','旧'),('J001','')");
        fx.exec("insert into x_cqjb(djh,jkbh,zt) values('CQ1','J001','未取出')");
        WineCardNumbersWindow* w = open("N14", wineCardNumbersWindow);
        QCOMPARE(w->windowTitle(), QStringLiteral("酒卡号管理"));
        // The rows were inserted the other way round: the list sorts by number.
        QCOMPARE(Column(Control<QTableView>(w, "DBGrid1"), "jkbh"), (QStringList {"J001", "J002"}));
        fx.prompts.onDialog([](QDialog* d) {
            auto* add = qobject_cast<WineFieldsDialog*>(d);
            // The first click meets empty boxes and must be refused with the dialog still usable,
            // as the same visit then stores J002.
            Control<QPushButton>(add, "BitBtn1")->click();
            Control<QLineEdit>(add, "Edit1")->setText("J002");
            Control<QLineEdit>(add, "Edit3")->setText("新");
            Control<QPushButton>(add, "BitBtn1")->click();
            return int(QDialog::Rejected);
        });
        Control<QPushButton>(w, "BitBtn2")->click();
        QVERIFY(fx.prompts.saw("卡号不能为空！"));
        // A second row left with J002 would appear in the joined text. The one row shows that
        // adding replaced the old entry.
        QCOMPARE(fx.scalar("select group_concat(jkbh||'/'||bzsm) from x_jkb where jkbh='J002'").toString(),
            QStringLiteral("J002/新"));
        QCOMPARE(Control<QTableView>(w, "DBGrid1")->currentIndex().row(), 1); // the list's last row
        SelectRow(Control<QTableView>(w, "DBGrid1"), 0);
        // Covers only the next question. The first click leaves both rows, and the second is
        // answered with yes and deletes J001.
        fx.prompts.answer(false);
        Control<QPushButton>(w, "BitBtn4")->click();
        QCOMPARE(fx.count("x_jkb"), 2);
        Control<QPushButton>(w, "BitBtn4")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除你选择的这条记录吗？"));
        QCOMPARE(Column(Control<QTableView>(w, "DBGrid1"), "jkbh"), QStringList {"J002"});
        QCOMPARE(fx.count("x_cqjb", "jkbh='J001'"), 1); // deposits keep the number
    }

    void importThroughTheDialog()
    {
        TestFixture fx;
        fx.exec("insert into x_jkb(jkbh,bzsm) values('J001','旧')");
        WineCardNumbersWindow* w = open("N14", wineCardNumbersWindow);
        // A search that matches nothing leaves the list empty, so the rows seen after the import
        // show that the window has dropped the search.
        Control<QLineEdit>(w, "Edit1")->setText("X");
        Control<QPushButton>(w, "BitBtn1")->click();
        const QString path = fx.folder() + "numbers.xls";
        // The empty third row still counts, so the long number is reported as row 4. J001 is
        // replaced and J002 is new, which makes two imported.
        writeWorkbook(path, {{"卡号/编号", "备注说明"}, {"J001", "新"}, {}, {QString(51, '7'), "太长"}, {"J002", ""}});
        QVERIFY(importThroughDialog(fx, w, path));
        QCOMPARE(fx.prompts.last(),
            "导入成功，共导入2个卡号/编号\n以下行没有导入：\n第4行：卡号“" + QString(51, '7') + "”超过50个字符");
        QCOMPARE(Column(Control<QTableView>(w, "DBGrid1"), "jkbh"),
            (QStringList {"J001", "J002"})); // every number, whatever was searched
        QCOMPARE(fx.scalar("select bzsm from x_jkb where jkbh='J001'").toString(), QStringLiteral("新"));
    }

    void anUnreadableFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // Returns no bytes if the data file cannot be opened; the test checks for that before it
        // uses the content.
        auto file = [](const QString& name) {
            QFile f(QFINDTESTDATA("../platform/data/" + name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QTest::newRow("not a workbook") << QByteArray("not a workbook") << QStringLiteral("文件已损坏");
        QTest::newRow("crashes the reading library")
            << file("workbook-freexl-crash.xls") << QStringLiteral("文件已损坏");
        QTest::newRow("cells beyond the last column")
            << file("plain-stream-wide-columns.xls") << QStringLiteral("文件已损坏");
    }
    void anUnreadableFileChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        // Without this a data file that was not found would become an empty workbook, fail to
        // import as well, and pass the test for the wrong reason.
        QVERIFY(!content.isEmpty());
        TestFixture fx;
        fx.exec("insert into x_jkb(jkbh,bzsm) values('J001','旧')");
        WineCardNumbersWindow* w = open("N14", wineCardNumbersWindow);
        const QString path = fx.folder() + "broken.xls";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // The import dialog must not have closed as accepted after the error.
        QVERIFY(!importThroughDialog(fx, w, path));
        QCOMPARE(fx.prompts.entries.last().kind, PromptResponder::Error);
        // The message names the file without its folder.
        QCOMPARE(fx.prompts.last(), "无法读取Excel文件 broken.xls：" + reason);
        QCOMPARE(fx.scalar("select group_concat(jkbh||bzsm) from x_jkb").toString(), QStringLiteral("J001旧"));
    }

    void exportAsksForAFileOnlyWithRows_data()
    {
        QTest::addColumn<QString>("command");
        // The name the window is looked up by. The button differs as well, since the export button
        // has another object name in some of the windows.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::newRow("customers") << "N13"
                                   << "TFormcjrgl"
                                   << "BitBtn5";
        QTest::newRow("card numbers") << "N14"
                                      << "TFormjkhgl"
                                      << "BitBtn5";
        QTest::newRow("deposits") << "N15"
                                  << "TFormjcrgl"
                                  << "BitBtn10";
        QTest::newRow("take-out") << "N16"
                                  << "TFormcjkcx"
                                  << "spSkinButton3";
        QTest::newRow("history") << "N18"
                                 << "TFormcqcx"
                                 << "spSkinButton3";
    }
    void exportAsksForAFileOnlyWithRows()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QString, button);
        TestFixture fx;
        CommandFor(command)();
        QApplication::processEvents();
        // The temporary byte array lives until the end of this full expression, so the pointer
        // from constData() holds during the call but must not be kept.
        QWidget* w = FindTaskWindow(window.toLatin1().constData());
        QVERIFY(w);
        auto* grid = w->findChild<QTableView*>("DBGrid1");
        int dialogs = 0;
        // Counts the dialogs and cancels each one, so no file is written.
        auto count = [&dialogs](QDialog*) {
            ++dialogs;
            return int(QDialog::Rejected);
        };
        fx.prompts.onDialog(count);
        w->findChild<QPushButton*>(button)->click();
        // With an empty list the click must end before a file name is asked for.
        QCOMPARE(dialogs, 0);
        // One row in each table gives every window something to list. The deposit is dated on the
        // clock's own day and is not taken out, so the opening filters let it through.
        fx.exec("insert into x_cjrb(khxm,lxdh) values('王一','1')");
        fx.exec("insert into x_jkb(jkbh) values('J1')");
        fx.exec("insert into x_cqjb(djh,khxm,lxdh,crdrq,zt) values('CQ1','王一','1','2026-12-20 00:00:00','未取出')");
        if (window == "TFormjcrgl")
            w->findChild<QLineEdit*>("Edit3")->setText("1"); // the deposits of the phone typed
        else
            static_cast<WineRowsModel*>(grid->model())->reload();
        // The export is clicked with a row selected and the list filled, so the one dialog that
        // follows is due to the rows and not to a second click.
        SelectRow(grid, 0);
        w->findChild<QPushButton*>(button)->click();
        QCOMPARE(dialogs, 1); // the save dialog, cancelled: nothing written
    }

    void theShippedSampleImports()
    {
        // KARVEX_WRITE_SAMPLE=1 writes the sample again with the program's own writer.
        const QString sample = QFileInfo(QStringLiteral(__FILE__)).absolutePath()
            + QStringLiteral("/../../resources/导入格式/卡号编号导入格式.xls");
        // Written before the import below, so a run with the variable set also checks the file it
        // has just produced. The path is built from this source file's location and needs the
        // source tree to be in place.
        if (qEnvironmentVariableIsSet("KARVEX_WRITE_SAMPLE"))
            writeWorkbook(sample, kSample);
        TestFixture fx;
        // Calls the import directly, without the dialogs. Four numbers come out of five rows
        // because the title is skipped.
        const CardImportResult r = ImportWineCardFile(sample);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(
            fx.scalar("select group_concat(jkbh||'/'||bzsm, ';') from (select * from x_jkb order by jkbh)").toString(),
            QStringLiteral("JK0001/金卡;JK0002/银卡;JK0003/;JK0004/VIP包厢专用"));
    }
};

KARVEX_TEST(TestWineRegisters)
#include "test_wine_registers.moc"
