// Sign-bill companies: the checks of new and edited rows, deleting, and the screen's grid.
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>

#include "checkout/checkout_rates.h"
#include "checkout/sign_companies.h"
#include "core/data_module.h"
#include "core/db.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"

namespace {

// The keys are column names of qddwb. Rate and number stay text, as typed, so a test can pass an
// empty rate or a malformed one such as "8..5".
QVariantMap company(const QString& code, const QString& name, const QString& discount = {}, const QString& note = {})
{
    return {{"dwbh", code}, {"dwmc", name}, {"zkd", discount}, {"bz", note}};
}

// Saves and tells whether the row was refused.
bool refused(qint64 iid, const QVariantMap& row)
{
    // Only SaveRefused counts as a refusal. Any other exception passes through and fails the test
    // instead of looking like a rejected row.
    try {
        SaveSignBillCompany(iid, row);
        return false;
    } catch (const SaveRefused&) {
        return true;
    }
}

// The screen's rows as its grid shows them.
QStandardItemModel* companies(const SignCompaniesWindow& screen)
{
    return ShownModel<QStandardItemModel>(&screen, "DBGrid1");
}

// Writes through the model, so no cell editor opens and the cursor stays where it is. The caller
// still has to click save or move the cursor to another row to get the edit posted.
void typeInto(QTableView* grid, int row, int column, const QString& text)
{
    grid->model()->setData(grid->model()->index(row, column), text);
}

} // namespace

// Works on two levels. The first tests call SaveSignBillCompany and DeleteSignBillCompany directly
// and check table and message; the later ones drive the window by clicks, keys and cursor moves
// and compare its grid with the table. Each test has its own fixture and seeds its own companies,
// so none depends on another's rows. Tests that build the window themselves call prepareOnShow()
// before they touch the grid. fx.prompts records what the user was told, which separates a silent
// refusal from an explained one.
class TestSignCompanies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each refused row breaks one rule only, measured against the companies D01 and D09 that
    // newRows() seeds, so a failure points to a single check.
    void newRows_data()
    {
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("message"); // empty: refused silently; "-": saved
        QTest::newRow("saved with rate 10 when empty") << company("D02", "乙公司") << "-";
        QTest::newRow("saved with its rate") << company("D02", "乙公司", "7.5") << "-";
        QTest::newRow("no name") << company("D02", "") << "";
        QTest::newRow("no number") << company("", "乙公司") << "";
        QTest::newRow("name in use") << company("D02", "甲公司") << "签单单位名称相同不能保存！";
        // Matches the seeded "ABC公司", so names are compared without regard to case. The next row
        // shows the same for numbers, with "d01" against D01.
        QTest::newRow("name in use, other case") << company("D02", "abc公司") << "签单单位名称相同不能保存！";
        QTest::newRow("number in use") << company("d01", "乙公司") << "签单单位编号相同不能保存！";
        QTest::newRow("number with a blank") << company("D 02", "乙公司") << "签单单位编号不能有空格！";
        // Together with the empty rate saved as 10, these rows fix the range: above 0, up to and
        // including 10. Text that is no number at all gets a different message from one out of
        // range.
        QTest::newRow("rate 0") << company("D02", "乙公司", "0") << InvalidRateText();
        QTest::newRow("rate above 10") << company("D02", "乙公司", "10.5") << InvalidRateText();
        QTest::newRow("rate negative") << company("D02", "乙公司", "-2") << InvalidRateText();
        QTest::newRow("rate no number") << company("D02", "乙公司", "8..5") << "“打几折/如7.5”输入的不是有效的数字！";
    }
    void newRows()
    {
        QFETCH(QVariantMap, row);
        QFETCH(QString, message);
        TestFixture fx;
        fx.exec("insert into qddwb(dwbh,dwmc,zkd) values('D01','甲公司',9),('D09','ABC公司',9)");
        // An iid of 0 stands for a row not yet in the table; editedRows() passes a real iid.
        const bool wasRefused = refused(0, row);
        QCOMPARE(wasRefused, message != "-");
        if (message == "-") {
            QVERIFY(fx.prompts.entries.isEmpty());
            // An empty rate is expected back as 10, the top of the range, which means no
            // reduction.
            const double discount
                = row.value("zkd").toString().isEmpty() ? 10.0 : row.value("zkd").toString().toDouble();
            QCOMPARE(fx.scalar("select zkd from qddwb where dwbh='D02'").toDouble(), discount);
        } else {
            // The two seeded companies must be all there is, so a refusal that had already
            // inserted its row would show here as 3.
            QCOMPARE(fx.count("qddwb"), 2);
            if (message.isEmpty())
                QVERIFY(fx.prompts.entries.isEmpty());
            else
                QCOMPARE(fx.prompts.last(), message);
        }
    }

    // Edits follow other rules than new rows: a name in use is accepted here but refused in
    // newRows(). The accepted edits come first and leave the row at D02 with rate 10; the refused
    // ones after them must not move it from there.
    void editedRows()
    {
        TestFixture fx;
        fx.exec("insert into qddwb(dwbh,dwmc,zkd) values('D01','甲公司',9),('D02','乙公司',8)");
        // The row is addressed by iid because its number is itself editable, and one of the edits
        // below tries to change it.
        const qint64 second = fx.scalar("select iid from qddwb where dwbh='D02'").toLongLong();
        // The name of an existing company may become one already in use.
        QVERIFY(!refused(second, company("D02", "甲公司", "8")));
        QCOMPARE(fx.count("qddwb", "dwmc='甲公司'"), 2);
        QVERIFY(!refused(second, company("D02", "乙公司", ""))); // kept as its own number; empty rate is 10
        QCOMPARE(fx.scalar("select zkd from qddwb where iid=:iid", {{"iid", second}}).toDouble(), 10.0);

        QVERIFY(refused(second, company("D01", "乙公司", "8")));
        QCOMPARE(fx.prompts.last(), QStringLiteral("签单单位编号相同不能保存！"));
        // An empty number is explained here, whereas the same gap in a new row is refused without
        // a message.
        QVERIFY(refused(second, company("", "乙公司", "8")));
        QCOMPARE(fx.prompts.last(), QStringLiteral("签单单位编号不能为空！"));
        // A tab counts as a blank too, not just the space character.
        QVERIFY(refused(second, company("D\t2", "乙公司", "8")));
        QCOMPARE(fx.prompts.last(), QStringLiteral("签单单位编号不能有空格！"));
        QVERIFY(refused(second, company("D02", "乙公司", "11")));
        QCOMPARE(fx.prompts.last(), InvalidRateText());
        // Number and rate are read as one text, so a partly stored refusal would show: D01 from
        // the first attempt, or 11 from the last.
        QCOMPARE(fx.scalar("select dwbh||'/'||zkd from qddwb where iid=:iid", {{"iid", second}}).toString(),
            QStringLiteral("D02/10.0"));
    }

    void deleting()
    {
        TestFixture fx;
        fx.exec("insert into qddwb(dwbh,dwmc,zkd) values('D01','甲公司',9),('D02','乙公司',8)");
        // Bills point to their company through khkh, which holds the company number. XH1 still has
        // the method 签单 and so blocks D01; XH2 has been settled in cash and leaves D02 free to go.
        fx.exec("insert into ftxhhzb(reallsh,khkh,jzfs) values('XH1','D01','签单'),('XH2','D02','现金结帐')");
        const qint64 first = fx.scalar("select iid from qddwb where dwbh='D01'").toLongLong();
        const qint64 second = fx.scalar("select iid from qddwb where dwbh='D02'").toLongLong();
        QVERIFY(!DeleteSignBillCompany(first));
        QCOMPARE(fx.prompts.last(), QStringLiteral("此签单单位还有未结的签单，不能删除！"));
        QCOMPARE(fx.count("qddwb"), 2);
        // A company whose sign bills are paid goes; the bills stay.
        QVERIFY(DeleteSignBillCompany(second));
        QCOMPARE(fx.count("qddwb"), 1);
        QCOMPARE(fx.count("ftxhhzb"), 2);
    }

    // Runs one window through its whole editing cycle, each step building on the rows left by the
    // one before: D01 is seeded as row 0, D02 becomes row 1, and a refused third row has to vanish
    // before the edits of row 0 begin.
    void screenAddsSavesAndDiscards()
    {
        TestFixture fx;
        fx.exec("insert into qddwb(dwbh,dwmc,zkd) values('D01','甲公司',9)");
        SignCompaniesWindow screen;
        screen.prepareOnShow();
        QCOMPARE(companies(screen)->rowCount(), 1);
        QCOMPARE(companies(screen)->item(0, SignCompaniesWindow::ColRate)->text(), QStringLiteral("9"));

        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton1"), Qt::LeftButton);
        QCOMPARE(companies(screen)->rowCount(), 2);
        // The cursor must land in the number column of the appended row, ready for typing.
        QCOMPARE(Control<QTableView>(&screen, "DBGrid1")->currentIndex(),
            companies(screen)->index(1, SignCompaniesWindow::ColNumber));
        typeInto(Control<QTableView>(&screen, "DBGrid1"), 1, SignCompaniesWindow::ColNumber, "D02");
        typeInto(Control<QTableView>(&screen, "DBGrid1"), 1, SignCompaniesWindow::ColName, "乙公司");
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton3"), Qt::LeftButton);
        QCOMPARE(fx.scalar("select zkd from qddwb where dwbh='D02'").toDouble(), 10.0);
        // The rate was left empty, so the 10 filled in while saving has to reach the grid as well
        // as the table.
        QCOMPARE(companies(screen)->item(1, SignCompaniesWindow::ColRate)->text(), QStringLiteral("10"));

        // A second company with a name in use: told, and the typed row is gone.
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton1"), Qt::LeftButton);
        typeInto(Control<QTableView>(&screen, "DBGrid1"), 2, SignCompaniesWindow::ColNumber, "D03");
        typeInto(Control<QTableView>(&screen, "DBGrid1"), 2, SignCompaniesWindow::ColName, "甲公司");
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton3"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("签单单位名称相同不能保存！"));
        QCOMPARE(companies(screen)->rowCount(), 2);
        QCOMPARE(fx.count("qddwb"), 2);

        // An edit is posted when the cursor leaves the row; a refused one is discarded.
        typeInto(Control<QTableView>(&screen, "DBGrid1"), 0, SignCompaniesWindow::ColRate, "12");
        // Row 0 must be current before the cursor can leave it, so the cursor is placed here and
        // the rate written again; the move to row 1 is then what posts the edit.
        Control<QTableView>(&screen, "DBGrid1")
            ->setCurrentIndex(companies(screen)->index(0, SignCompaniesWindow::ColRate));
        typeInto(Control<QTableView>(&screen, "DBGrid1"), 0, SignCompaniesWindow::ColRate, "12");
        Control<QTableView>(&screen, "DBGrid1")
            ->setCurrentIndex(companies(screen)->index(1, SignCompaniesWindow::ColRate));
        QCOMPARE(fx.prompts.last(), InvalidRateText());
        // The grid is back at the stored 9, so the refused 12 does not linger on screen as if it
        // were saved.
        QCOMPARE(companies(screen)->item(0, SignCompaniesWindow::ColRate)->text(), QStringLiteral("9"));
        Control<QTableView>(&screen, "DBGrid1")
            ->setCurrentIndex(companies(screen)->index(0, SignCompaniesWindow::ColRemark));
        typeInto(Control<QTableView>(&screen, "DBGrid1"), 0, SignCompaniesWindow::ColRemark, "月结");
        Control<QTableView>(&screen, "DBGrid1")
            ->setCurrentIndex(companies(screen)->index(1, SignCompaniesWindow::ColRemark));
        // Read from the table, not the grid: leaving the row has to store the remark without a
        // click on the save button.
        QCOMPARE(fx.scalar("select bz from qddwb where dwbh='D01'").toString(), QStringLiteral("月结"));

        // An appended row left untouched is dropped without a word.
        fx.prompts.clear();
        // The prompts were cleared first because the earlier refusals are still in the list and
        // would spoil the check for silence.
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton1"), Qt::LeftButton);
        Control<QTableView>(&screen, "DBGrid1")
            ->setCurrentIndex(companies(screen)->index(0, SignCompaniesWindow::ColName));
        QVERIFY(fx.prompts.entries.isEmpty());
        QCOMPARE(companies(screen)->rowCount(), 2);
        QCOMPARE(fx.count("qddwb"), 2);
    }

    void enterWalksTheColumnsAndAppendsAfterTheRemark()
    {
        TestFixture fx;
        fx.exec("insert into qddwb(dwbh,dwmc,zkd) values('D01','甲公司',9)");
        SignCompaniesWindow screen;
        screen.prepareOnShow();
        Control<QTableView>(&screen, "DBGrid1")
            ->setCurrentIndex(companies(screen)->index(0, SignCompaniesWindow::ColNumber));
        QStringList columns;
        // Four presses from column 0 cover three steps to the right, 0:1 to 0:3, and then the step
        // from the remark to 1:0, where a new row has to be appended because row 0 was the last.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(Control<QTableView>(&screen, "DBGrid1"), Qt::Key_Return);
            columns << QString::number(Control<QTableView>(&screen, "DBGrid1")->currentIndex().row()) + ":"
                    + QString::number(Control<QTableView>(&screen, "DBGrid1")->currentIndex().column());
        }
        QCOMPARE(columns.join(' '), QStringLiteral("0:1 0:2 0:3 1:0"));
        QCOMPARE(companies(screen)->rowCount(), 2);
    }

    // Covers what typeInto() bypasses: text that exists only in an open cell editor. Enter must
    // commit that text, save the row and append the next one, in an order that loses nothing.
    void enterAfterTypingTheRemarkKeepsIt()
    {
        TestFixture fx;
        fx.exec("insert into qddwb(dwbh,dwmc,zkd) values('D01','甲公司',9)");
        SignCompaniesWindow screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.prepareOnShow();
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton1"), Qt::LeftButton);
        typeInto(Control<QTableView>(&screen, "DBGrid1"), 1, SignCompaniesWindow::ColNumber, "D02");
        typeInto(Control<QTableView>(&screen, "DBGrid1"), 1, SignCompaniesWindow::ColName, "乙公司");
        // The remark is typed into the cell's editor, still open when Enter is pressed.
        const QModelIndex remark = companies(screen)->index(1, SignCompaniesWindow::ColRemark);
        Control<QTableView>(&screen, "DBGrid1")->setCurrentIndex(remark);
        Control<QTableView>(&screen, "DBGrid1")->edit(remark);
        // Qt makes cell editors children of the view's viewport, so the open one is found there.
        // The key presses go to it and not to the table.
        auto* editor = Control<QTableView>(&screen, "DBGrid1")->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, "monthly");
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets queued work run before the results are read, such as the commit that Qt's stock
        // item delegate queues when Enter is pressed.
        QApplication::processEvents();
        QCOMPARE(fx.scalar("select bz from qddwb where dwbh='D02'").toString(), QStringLiteral("monthly"));
        QCOMPARE(companies(screen)->item(1, SignCompaniesWindow::ColRemark)->text(), QStringLiteral("monthly"));
        // The seeded row, the saved D02 and the empty row appended after it.
        QCOMPARE(companies(screen)->rowCount(), 3);
        QCOMPARE(Control<QTableView>(&screen, "DBGrid1")->currentIndex(),
            companies(screen)->index(2, SignCompaniesWindow::ColNumber));
    }

    void menuCommandsOpenTheScreens()
    {
        TestFixture fx;
        CommandFor("s_qtcy")();
        QApplication::processEvents();
        QVERIFY(FindTaskWindow("TFormsygl"));
        CommandFor("s_qddwsz")(); // closes every other task window
        QApplication::processEvents();
        QVERIFY(FindTaskWindow("TFormqddw"));
        // Both commands opened a window, so a count of one proves that the second closed the
        // first.
        QCOMPARE(TaskArea()->subWindowList().size(), 1);
        CloseAllChildForms();
        // deleteLater() merely posts an event. Delivering it here destroys the closed windows now,
        // so that signCompaniesWindow can be checked for null on the next line.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!signCompaniesWindow);
    }

    void screenDeletesAfterTheQuestion()
    {
        TestFixture fx;
        fx.exec("insert into qddwb(dwbh,dwmc,zkd) values('D01','甲公司',9),('D02','乙公司',8)");
        SignCompaniesWindow screen;
        screen.prepareOnShow();
        Control<QTableView>(&screen, "DBGrid1")->setCurrentIndex(companies(screen)->index(1, 0));
        // The refusal applies to one question. The second click below gets no prepared answer and
        // the deletion goes ahead, so an unprepared question counts as confirmed.
        fx.prompts.answer(false);
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton2"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要单位名称为：乙公司的记录吗？"));
        QCOMPARE(fx.count("qddwb"), 2);
        Control<QTableView>(&screen, "DBGrid1")->setCurrentIndex(companies(screen)->index(1, 0));
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton2"), Qt::LeftButton);
        QCOMPARE(fx.count("qddwb"), 1);
        QCOMPARE(companies(screen)->rowCount(), 1);

        // A typed row not saved yet is thrown away, never saved on its way out.
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton1"), Qt::LeftButton);
        typeInto(Control<QTableView>(&screen, "DBGrid1"), 1, SignCompaniesWindow::ColNumber, "D03");
        typeInto(Control<QTableView>(&screen, "DBGrid1"), 1, SignCompaniesWindow::ColName, "丙公司");
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton2"), Qt::LeftButton);
        // The question names 丙公司, which exists only in the grid, so the text comes from the typed
        // row and not from the table.
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要单位名称为：丙公司的记录吗？"));
        // Had leaving the row saved it first, D03 would be in the table and the count would be 2.
        QCOMPARE(fx.count("qddwb"), 1);
        QCOMPARE(companies(screen)->rowCount(), 1);
    }

    void screenFindsByTheWholeName_data()
    {
        QTest::addColumn<QString>("typed");
        // Zero or more is the grid row that must be found, -1 expects the not-found message, and
        // -2 expects no message after the input box.
        QTest::addColumn<int>("row");
        QTest::newRow("whole name") << "乙公司" << 1;
        // The seeded 乙公司 begins with this text, yet it must not match: the search compares whole
        // names.
        QTest::newRow("part of the name") << "乙" << -1;
        QTest::newRow("empty") << "" << -2;
    }
    void screenFindsByTheWholeName()
    {
        QFETCH(QString, typed);
        QFETCH(int, row);
        TestFixture fx;
        fx.exec("insert into qddwb(dwbh,dwmc,zkd) values('D01','甲公司',9),('D02','乙公司',8)");
        SignCompaniesWindow screen;
        screen.prepareOnShow();
        QString title, label;
        // Stands in for the user at the input box. It accepts even when the text is empty, so that
        // case tests a confirmed empty entry and not a cancelled box. Title and label are only
        // stored here, because QCOMPARE returns without a value on failure and cannot be used in a
        // lambda that returns an int.
        fx.prompts.onDialog([&](QDialog* d) {
            auto* box = static_cast<QInputDialog*>(d);
            title = box->windowTitle();
            label = box->labelText();
            box->setTextValue(typed);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton4"), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("提示"));
        QCOMPARE(label, QStringLiteral("  请输入单位名称  "));
        if (row >= 0) {
            QCOMPARE(Control<QTableView>(&screen, "DBGrid1")->currentIndex(),
                companies(screen)->index(row, SignCompaniesWindow::ColName));
        } else if (row == -1) {
            QCOMPARE(fx.prompts.last(), QStringLiteral("没有找到您需要的记录,请重新输入完整的单位名称"));
        } else {
            QCOMPARE(fx.prompts.entries.size(), 1); // only the input box
        }
    }
};

KARVEX_TEST(TestSignCompanies)
#include "test_sign_companies.moc"
