// A guest's two bottles, from the deposit with its voucher to the take-out a week later, the
// history, the customer found by phone, and a workbook of card numbers imported.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>

#include "core/dates.h"
#include "platform/report/report.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/xls_writer.h"
#include "support/pdf_text.h"
#include "wine/deposit_search.h"
#include "wine/wine_dialogs.h"
#include "wine/wine_registers.h"
#include "wine_test_support.h"

namespace {
// Closes the open child windows, runs a menu command by its code and returns whatever window the
// command left in ref. The QPointer is taken by reference and read only after the command and its
// events have run, so a window created by the command is seen. Treat a pointer from an earlier
// call as dead once this is called again.
template <typename W> W* open(const char* command, QPointer<W>& ref)
{
    CloseAllChildForms();
    QApplication::processEvents();
    CommandFor(command)();
    QApplication::processEvents();
    return ref;
}
} // namespace

// Qt Test runs each private slot as a separate test. Each one builds its own TestFixture and fills
// in what it needs, so neither relies on rows left by the other.
class TestWineRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoBottlesDepositedOneTakenOutAWeekLater()
    {
        TestFixture fx;
        fx.loginAs("c1", "张三", "003");
        fx.exec("update dycsb set gsmc='星光KTV'");
        AddWineLists(fx);
        QStringList pdfs;
        QStringList numbers; // as printed
        // The hook captures fx, pdfs and numbers by reference, so it has to be cleared before they
        // go out of scope. File names follow the count of successful renders: voucher1.pdf, then
        // voucher2.pdf.
        SetReportHook([&](BandedReport& r, ReportOutput) {
            const QString pdf = fx.folder() + QStringLiteral("voucher%1.pdf").arg(pdfs.size() + 1);
            if (r.renderToPdf(pdf))
                pdfs << pdf;
            numbers << r.textLines().filter("自动单号：");
            return true;
        });

        // Each bottle is a deposit of its own: print the voucher, then save.
        DepositEntryWindow* entry = open("N15", depositEntryWindow);
        FillDeposit(FormOf(entry), "J001", "王先生", "13800000001", "轩尼诗XO", "1");
        Control<QPushButton>(entry, "BitBtn4")->click();
        Control<QPushButton>(entry, "BitBtn2")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("保存成功！"));
        // This wine is not among the items AddWineLists inserts. setCurrentText takes unlisted
        // text only in an editable combo box, so the second voucher also shows that a typed name
        // is accepted.
        FillDeposit(FormOf(entry), "J002", "王先生", "13800000001", "长城干红", "1");
        Control<QPushButton>(entry, "BitBtn4")->click();
        Control<QPushButton>(entry, "BitBtn2")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("保存成功！"));
        // The numbers break down as CQ, 261220, 003 and 00001, matching the deposit date and the
        // login's third argument. The same two are expected on the vouchers, which were printed
        // before saving, so printing and saving must agree on the number.
        QCOMPARE(Column(Control<QTableView>(entry, "DBGrid1"), "djh"),
            (QStringList {"CQ26122000300001", "CQ26122000300002"}));
        SetReportHook({});
        QCOMPARE(pdfs.size(), 2);
        // QFile::copy does not overwrite, so an older wine-voucher.pdf in that folder has to be
        // removed to get a new one.
        if (qEnvironmentVariableIsSet("KARVEX_LOOK_DIR"))
            QFile::copy(pdfs[0], qEnvironmentVariable("KARVEX_LOOK_DIR") + "/wine-voucher.pdf");
        const auto first = PdfText(pdfs[0]);
        const auto second = PdfText(pdfs[1]);
        // QSKIP leaves the whole test function, so without the tool the take-out, history and
        // customer steps do not run either.
        if (!first || !second)
            QSKIP("pdftotext is not installed");
        // Text extraction loses digits that follow Latin letters in this font, so the numbers are
        // read from the printed lines.
        QCOMPARE(numbers, (QStringList {"自动单号： CQ26122000300001", "自动单号： CQ26122000300002"}));
        for (const QString& e :
            {"星光KTV", "存酒凭证", "自动单号：", "轩尼诗XO", "王先生", "2026-12-20 21:05:09", "客人签名："})
            QVERIFY2(first->contains(e), qPrintable(e + "\n" + *first));
        QVERIFY2(second->contains("长城干红"), qPrintable(*second));

        // A week later the guest takes the brandy out, found by phone.
        Clock::setFixed(QDateTime(QDate(2026, 12, 27), QTime(20, 30, 0)));
        TakeOutWindow* out = open("N16", takeOutWindow);
        // No button is pressed before the list is read, so setting the text has to be enough to
        // fill it.
        Control<QLineEdit>(out, "Edit1")->setText("13800000001");
        QCOMPARE(Column(Control<QTableView>(out, "DBGrid1"), "jlmc"), (QStringList {"轩尼诗XO", "长城干红"}));
        SelectRow(Control<QTableView>(out, "DBGrid1"), 0);
        // Registered before the click that opens the dialog. A different dialog, or a bottle not
        // in the state 未取出, is rejected, which leaves the brandy in the list and fails the next
        // comparison.
        fx.prompts.onDialog([](QDialog* d) {
            auto* state = qobject_cast<DepositStateDialog*>(d);
            if (!state || Control<QComboBox>(state, "ComboBox1")->currentText() != "未取出")
                return int(QDialog::Rejected);
            Control<QComboBox>(state, "ComboBox1")->setCurrentText("已取出");
            Control<QPushButton>(state, "BitBtn1")->click();
            return state->result();
        });
        Control<QPushButton>(out, "spSkinButton7")->click();
        QCOMPARE(Column(Control<QTableView>(out, "DBGrid1"), "jlmc"),
            (QStringList {"长城干红"})); // the list holds what is left

        // The history shows both movements.
        DepositHistoryWindow* history = open("N18", depositHistoryWindow);
        QCOMPARE(Column(Control<QTableView>(history, "DBGrid1"), "jlmc"), (QStringList {"轩尼诗XO", "长城干红"}));
        QCOMPARE(Column(Control<QTableView>(history, "DBGrid1"), "zt"), (QStringList {"已取出", "未取出"}));
        QCOMPARE(Column(Control<QTableView>(history, "DBGrid1"), "crxssj"),
            (QStringList {"2026-12-20 21:05:09", "2026-12-20 21:05:09"}));
        // The bottle still in store has no take-out time. Column turns values into strings, so a
        // null and an empty text both compare as "".
        QCOMPARE(Column(Control<QTableView>(history, "DBGrid1"), "qcxssj"), (QStringList {"2026-12-27 20:30:00", ""}));

        // The customer, added by the first save, is found by phone.
        WineCustomersWindow* customers = open("N13", wineCustomersWindow);
        Control<QLineEdit>(customers, "Edit1")->setText("13800000001");
        Control<QPushButton>(customers, "BitBtn1")->click();
        // Both deposits carried the same name and phone, yet one row is expected: the second save
        // must not add the customer again.
        QCOMPARE(Column(Control<QTableView>(customers, "DBGrid1"), "khxm"), QStringList {"王先生"});
    }

    void twoHundredCardNumbersImportAcrossEmptyRows()
    {
        TestFixture fx;
        const QString path = fx.folder() + "cards.xls";
        {
            XlsFile f(path);
            f.writeLabel(0, 0, "卡号/编号");
            f.writeLabel(0, 1, "备注说明");
            // Rows count from 0 and the header takes row 0. Number 79 is on row 79, row 80 stays
            // empty and number 80 goes to row 81; row 151 is empty too, so number 200 ends on row
            // 202.
            int row = 1;
            for (int n = 1; n <= 200; ++n) {
                if (n == 80 || n == 150)
                    row += 1; // a row left empty
                f.writeLabel(row, 0, QStringLiteral("JK%1").arg(n, 4, 10, QLatin1Char('0')));
                f.writeLabel(row, 1, QStringLiteral("第%1号").arg(n));
                ++row;
            }
            f.close();
        }
        WineCardNumbersWindow* w = open("N14", wineCardNumbersWindow);
        // Two dialogs are nested here: the import dialog's button opens the file dialog, so the
        // handler for the second is registered inside the first, before that click.
        fx.prompts.onDialog([&fx, path](QDialog* d) {
            auto* dialog = qobject_cast<CardImportDialog*>(d);
            fx.prompts.onDialog([path](QDialog* files) {
                static_cast<QFileDialog*>(files)->selectFile(path);
                return int(QDialog::Accepted);
            });
            Control<QPushButton>(dialog, "BitBtn1")->click();
            return dialog->result();
        });
        Control<QPushButton>(w, "BitBtn7")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("导入成功，共导入200个卡号/编号"));
        QCOMPARE(fx.count("x_jkb"), 200);
        // The last number lies beyond both gaps, so its note shows that reading went on to the end
        // and kept each number with its own note.
        QCOMPARE(fx.scalar("select bzsm from x_jkb where jkbh='JK0200'").toString(), QStringLiteral("第200号"));
        QCOMPARE(GridModel<WineRowsModel>(w)->rowCount(), 200);
    }
};

// A Q_OBJECT class declared in a .cpp file needs its moc file included after the class, or linking
// fails for lack of the meta-object code.
KARVEX_TEST(TestWineRoad)
#include "test_wine_road.moc"
