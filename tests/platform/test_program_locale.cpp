// The program's locale: Qt's own dialogs in Chinese, the program's own texts as they were.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "core/data_module.h"
#include "platform/widgets/program_locale.h"
#include "support/fixture.h"

namespace {
// The first cell of a file's row in the file dialog's detail view.
QModelIndex rowOf(const QTreeView* view, const QString& name)
{
    // The model is a tree of folders, and the folder on show is the view's root index. Rows must
    // be counted and fetched beneath it, as those at the top of the model are other entries.
    const QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
        const QModelIndex cell = model->index(r, 0, view->rootIndex());
        if (cell.data().toString() == name)
            return cell;
    }
    // A name that is not listed gives an invalid index, so callers check isValid before reading
    // from it.
    return {};
}

QString textOf(const QModelIndex& row, int column)
{
    return row.siblingAtColumn(column).data().toString();
}
} // namespace

class TestProgramLocale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the other tests, so both of them already work under the
    // program's locale.
    void initTestCase() { UseProgramLocale(); }

    void fileDialogShowsChinese()
    {
        QTemporaryDir folder;
        const QDateTime modified(QDate(2026, 12, 27), QTime(9, 5));
        QVERIFY(QDir(folder.path()).mkdir("sub"));
        QFile file(folder.filePath("a.txt"));
        // The flush brings the three bytes to the file before its time is set; a later write would
        // change both the size shown and the time.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("abc") == 3 && file.flush());
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));

        QFileDialog dialog(nullptr, QStringLiteral("打开"), folder.path());
        // A native dialog has no Qt widgets inside, and the view could not be found below.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        ShowFilesInProgramLocale(&dialog);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        // This is the object name Qt gives the detail view in its own dialog, hence the check that
        // it was found.
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(view);
        // The file system model reads the folder in the background, so the test waits for the
        // subfolder and the file to appear.
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
        const QModelIndex sub = rowOf(view, "sub");
        const QModelIndex text = rowOf(view, "a.txt");
        QVERIFY(sub.isValid() && text.isValid());
        // The columns are name, size, type and time of change, counted from 0.
        QCOMPARE(textOf(sub, 2), QStringLiteral("文件夹"));
        QCOMPARE(textOf(text, 1), QStringLiteral("3 字节"));
        QCOMPARE(textOf(text, 3), QStringLiteral("2026-12-27 9:05:00"));
        // Choosing in the view still names the file.
        view->selectionModel()->select(text, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(dialog.selectedFiles(), QStringList {folder.filePath("a.txt")});
    }

    // Grids draw their cells with the locale: whole numbers, quantities, amounts and dates keep
    // the program's own form.
    void gridTextsKeepTheirForm_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        // Each value is an SQL expression with its alias. The alias matters, because only je is
        // registered as a money column.
        QTest::newRow("whole number") << "12345 as n" << "12345";
        QTest::newRow("quantity") << "1234.5 as x" << "1234.5";
        QTest::newRow("negative quantity") << "-1234.5 as x" << "-1234.5";
        QTest::newRow("amount") << "12345000 as je" << "1234.50"; // stored in ten-thousandths
        QTest::newRow("no amount") << "0 as je" << "0.00";
        QTest::newRow("date") << "'2026-12-20' as rq" << "2026-12-20";
        QTest::newRow("date and time") << "'2026-12-20 21:05:09' as djsj" << "2026-12-20 21:05:09";
    }
    void gridTextsKeepTheirForm()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        TestFixture fx;
        // The style formats numbers through the locale, and zh_CN would by default write 12345 as
        // 12,345. Without this check the rows could pass merely because another locale was active.
        QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
        DisplayModel model;
        model.addMoneyColumns({"je"});
        model.setStatement("select " + value);
        QTableView grid;
        grid.setModel(&model);
        auto* cells = qobject_cast<QStyledItemDelegate*>(grid.itemDelegate());
        QVERIFY(cells);
        // displayText gives the text the delegate would paint, so no picture has to be compared.
        QCOMPARE(cells->displayText(model.index(0, 0).data(), grid.locale()), shown);
    }
};

KARVEX_TEST(TestProgramLocale)
#include "test_program_locale.moc"
