// The temporary waiters' register: saving by name with photos, refusals, the window and the picker.
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "core/data_module.h"
#include "core/db.h"
#include "platform/jpeg/jpeg_image.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/task_windows.h"
#include "staff/temp_waiter_window.h"
#include "staff/temp_waiters.h"
#include "support/fixture.h"

namespace {

// Checks the temporary waiters' register on three levels: SaveTempWaiter alone, the management
// window, and the picker that searches by part of a name. The helpers supply a small real JPEG,
// files in a temporary directory and a waiter that passes the save's checks, so a case only
// changes what it is about. Photos are compared byte by byte with what went in, which shows that
// they are stored as given and not encoded again. The window case is one long sequence in which
// each step relies on the row and form state left by the step before.
QByteArray photoBytes(int w = 30, int h = 40)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(200, 120, 40));
    QByteArray data;
    jpeg::Encode(img, &data);
    return data;
}

// Gives back the full path. The file is closed and flushed when f goes out of scope, so the caller
// finds all the bytes on disk. Writing a name again replaces the old content.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

// The phone has a default because a save without one is refused. The date is the fixture's current
// day, the same that the window's date box starts with.
TempWaiter waiter(const QString& name, const QString& phone = QStringLiteral("13800000000"))
{
    TempWaiter w;
    w.name = name;
    w.phone = phone;
    w.date = QStringLiteral("2026-12-20");
    return w;
}

} // namespace

class TestTempWaiters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveReplacesByName()
    {
        TestFixture fx;
        TempWaiter w = waiter("小红");
        w.photo = photoBytes();
        QCOMPARE(SaveTempWaiter(w), QString());
        // The second waiter is saved in between to make the replacement visible in the order:
        // 小红,小兰 becomes 小兰,小红 since the replacing row gets a higher iid.
        SaveTempWaiter(waiter("小兰"));
        w.age = "20";
        QCOMPARE(SaveTempWaiter(w), QString());
        QCOMPARE(fx.count("x_fwylsb", "xm='小红'"), 1);
        QCOMPARE(fx.scalar("select group_concat(xm) from (select xm from x_fwylsb order by iid)").toString(),
            QStringLiteral("小兰,小红"));
        QCOMPARE(fx.scalar("select tp from x_fwylsb where xm='小红'").toByteArray(), w.photo);
        // A waiter without a photo gets NULL in tp, not an empty blob.
        QVERIFY(fx.scalar("select tp from x_fwylsb where xm='小兰'").isNull());
        QCOMPARE(fx.scalar("select djrq from x_fwylsb where xm='小兰'").toString(), QStringLiteral("2026-12-20"));
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QByteArray>("photo");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << ""
                                 << "1"
                                 << "2026-12-20" << QByteArray() << "服务员姓名不能为空！";
        QTest::newRow("no phone") << "小红"
                                  << ""
                                  << "2026-12-20" << QByteArray() << "联系电话不能为空！";
        QTest::newRow("bad date") << "小红"
                                  << "1"
                                  << "2026-13-01" << QByteArray() << "日期不是有效的日期：2026-13-01";
        // Only the first 200 bytes are kept, so the data begins like a JPEG but cannot be decoded.
        QTest::newRow("damaged photo") << "小红"
                                       << "1"
                                       << "2026-12-20" << photoBytes().left(200) << "照片数据已损坏";
    }
    void refusalsChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, date);
        QFETCH(QByteArray, photo);
        QFETCH(QString, message);
        TestFixture fx;
        SaveTempWaiter(waiter("小红", "139"));
        TempWaiter w = waiter(name, phone);
        w.date = date;
        w.photo = photo;
        // Only the beginning is compared, as the message for a damaged photo may go on with
        // details.
        QVERIFY(SaveTempWaiter(w).startsWith(message));
        // Name and phone are joined over all rows, so a changed phone, a lost row and an extra row
        // would each alter this text.
        QCOMPARE(fx.scalar("select group_concat(xm || lxdh) from x_fwylsb").toString(), QStringLiteral("小红139"));
    }

    void failedInsertKeepsTheOldRow()
    {
        TestFixture fx;
        SaveTempWaiter(waiter("小红", "139"));
        // With inserts blocked, the replace fails after it has begun; the phone 139 must survive,
        // so removing the old row and adding the new one succeed or fail together.
        fx.exec("create trigger no_insert before insert on x_fwylsb begin select raise(abort, 'disk full'); end");
        QVERIFY_THROWS_EXCEPTION(DbError, SaveTempWaiter(waiter("小红", "138")));
        QCOMPARE(fx.scalar("select lxdh from x_fwylsb where xm='小红'").toString(), QStringLiteral("139"));
    }

    // As a new user would: register with a photo, refuse a damaged one, change the waiter, delete.
    void windowFlow()
    {
        TestFixture fx;
        QTemporaryDir dir;
        const QByteArray jpg = photoBytes();
        // CommandFor hands back a callable and the second pair of parentheses runs it, which opens
        // the window as the menu command would.
        CommandFor("N7")();
        auto* w = qobject_cast<TempWaiterWindow*>(FindTaskWindow("TFormlsfwy"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("临时服务员管理"));
        QCOMPARE(Control<DateField>(w, "djrq")->text(), QStringLiteral("2026-12-20"));

        Control<QLineEdit>(w, "xm")->setText("小红");
        Control<QLineEdit>(w, "lxdh")->setText("13800000000");
        Control<QLineEdit>(w, "sg")->setText("165");
        // The file dialog is answered with the photo file.
        fx.prompts.onDialog([&](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            // Any other kind of dialog is rejected, and the missing picture then fails the check
            // after the click.
            if (!fd)
                return int(QDialog::Rejected);
            fd->selectFile(writeFile(dir, "red.jpg", jpg));
            return int(QDialog::Accepted);
        });
        Control<QPushButton>(w, "choosePhotoButton")->click();
        QVERIFY(!Control<QLabel>(w, "Image1")->pixmap().isNull());
        // The window keeps the file's own bytes beside the decoded picture; encoding the picture
        // again could give different ones.
        QCOMPARE(w->photoData(), jpg);
        // A damaged file is refused with a message and leaves the chosen photo.
        w->loadPhoto(writeFile(dir, "bad.jpg", jpg.left(jpg.size() - 40)));
        QVERIFY2(fx.prompts.last().startsWith("照片数据已损坏"), qPrintable(fx.prompts.last()));
        QCOMPARE(w->photoData(), jpg);
        // The name ends in .jpg but the content is plain text, so the format is judged by the
        // content and not by the extension.
        w->loadPhoto(writeFile(dir, "note.jpg", "just text"));
        QCOMPARE(fx.prompts.last(), QStringLiteral("只能选择JPEG或BMP格式的照片"));
        Control<QPushButton>(w, "saveButton")->click();
        QCOMPARE(fx.scalar("select tp from x_fwylsb where xm='小红'").toByteArray(), jpg);
        // A successful save empties the form, picture included, and the new waiter appears in the
        // list.
        QVERIFY(Control<QLineEdit>(w, "xm")->text().isEmpty());
        QVERIFY(Control<QLabel>(w, "Image1")->pixmap().isNull());
        QCOMPARE(Control<DisplayModel>(w, "qlsfw")->rowCount(), 1);

        // A double-clicked waiter saved without touching the photo stores the same bytes.
        w->fillFromRow(0);
        QCOMPARE(Control<QLineEdit>(w, "sg")->text(), QStringLiteral("165"));
        QVERIFY(!Control<QLabel>(w, "Image1")->pixmap().isNull());
        Control<QLineEdit>(w, "nl")->setText("21");
        // The name is unchanged, so this save replaces the row. The condition nl='21' below makes
        // sure that the photo is read from the new row and not from the old one.
        Control<QPushButton>(w, "saveButton")->click();
        QCOMPARE(fx.scalar("select tp from x_fwylsb where xm='小红' and nl='21'").toByteArray(), jpg);
        // A stored photo that does not decode leaves the picture empty and is not stored again.
        fx.exec("update x_fwylsb set tp=x'FFD8FF00'");
        w->fillFromRow(0);
        // The photo was changed by SQL after the list was loaded, so the empty picture also shows
        // that filling the form reads the stored photo afresh.
        QVERIFY(Control<QLabel>(w, "Image1")->pixmap().isNull());
        QCOMPARE(Control<QLineEdit>(w, "xm")->text(), QStringLiteral("小红"));
        Control<QPushButton>(w, "saveButton")->click();
        QVERIFY(fx.scalar("select tp from x_fwylsb").isNull());

        // Refusing the first question keeps the row; the second click has no answer prepared and
        // is taken as confirmed.
        fx.prompts.answer(false);
        Control<QPushButton>(w, "deleteButton")->click();
        QCOMPARE(fx.count("x_fwylsb"), 1);
        Control<QPushButton>(w, "deleteButton")->click();
        QCOMPARE(fx.count("x_fwylsb"), 0);
        QCOMPARE(fx.prompts.entries.back().title, QString());
        CloseTaskWindow(w);
    }

    void picker()
    {
        TestFixture fx;
        // With no match the picker returns an empty optional and shows a message instead of an
        // empty dialog.
        QVERIFY(!PickTempWaiter(nullptr, "小"));
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有查询到您需要的记录！"));
        TempWaiter a = waiter("小红", "131");
        a.idNumber = "ID1";
        SaveTempWaiter(a);
        SaveTempWaiter(waiter("小兰", "132"));
        // This name lacks 小, so the picker opens with two of the three waiters.
        SaveTempWaiter(waiter("大明", "133"));
        QStringList seen;
        fx.prompts.onDialog([&](QDialog* d) {
            auto* p = static_cast<TempWaiterPicker*>(d);
            seen << p->windowTitle() << QString::number(Control<DisplayModel>(p, "qdcfw")->rowCount());
            // Searching again inside the open picker narrows the two rows to one, and OK then
            // takes that row without a selection by hand.
            Control<QLineEdit>(p, "Edit1")->setText("小红");
            Control<QPushButton>(p, "queryButton")->click();
            seen << QString::number(Control<DisplayModel>(p, "qdcfw")->rowCount());
            Control<QPushButton>(p, "okButton")->click();
            return p->result();
        });
        const std::optional<PickedWaiter> picked = PickTempWaiter(nullptr, "小");
        QCOMPARE(seen, (QStringList {"Formdclsfwy", "2", "1"}));
        QVERIFY(picked);
        // The three fields are joined without separators: 小红, ID1 and 131.
        QCOMPARE(picked->name + picked->idNumber + picked->phone, QStringLiteral("小红ID1131"));
    }
};

KARVEX_TEST(TestTempWaiters)
#include "test_temp_waiters.moc"
