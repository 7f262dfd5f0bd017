// The settings screen: lookup lists, booking periods, print header, discount password, stock mode, INI keys.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "admin/settings_screen.h"
#include "core/globals.h"
#include "core/settings.h"
#include "platform/password/password.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"

namespace {

// Drives the settings window through its widgets, then checks the outcome where it lasts: the last
// prompt, the database row and, for options kept in the INI file, the key read back from disk.
// Each test creates a TestFixture before it touches a window, so every data row starts from its
// own database and settings. Most then call openScreen, act through click and type, and compare.
// The widgets are found by object name, so renaming one in the screen breaks these tests at run
// time, not at compile time.
SettingsWindow* openScreen()
{
    // This gives the tests of refused input an old value to find: after a rejected port,
    // stored("icom") can return "1" instead of "<absent>".
    AppSettings().SaveSettings(); // the settings file as a started program has it
    return OpenTaskWindow(settingsWindow);
}

// Presses a button by object name. QPushButton::click() runs the connected slots before it
// returns, so prompts and rows can be compared on the next line. It also works on a button that is
// not visible, which a simulated mouse click would not. A disabled button ignores it.
void click(QWidget* form, const char* button)
{
    auto* b = form->findChild<QPushButton*>(QString::fromLatin1(button));
    // A failure here returns from this helper only; by default the calling test carries on with
    // its next line.
    QVERIFY2(b, button);
    b->click();
}

// Enters text key by key instead of with setText, so input masks and key filters treat it as they
// would a user's typing. Whatever the edit held is cleared first.
void type(QLineEdit* e, const QString& text)
{
    e->clear();
    e->setFocus();
    // keyClicks takes only Latin-1 characters; Chinese ones go as key events carrying their text.
    for (const QChar c : text) {
        // ASCII goes through keyClick. Anything else, such as 包 or the full-width ３ in the margin
        // test, takes the other branch.
        if (c.unicode() < 0x80)
            QTest::keyClick(e, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// What the settings file holds for a key now, as the next start reads it.
QString stored(const char* key)
{
    // A new IniFile parses the file again, so the result is what was written to disk and not the
    // value held in AppSettings().
    IniFile ini(AppSettings().iniPath);
    ini.load();
    // The marker tells a missing key from one stored empty: the advert test expects an empty text
    // here, which "<absent>" would fail.
    return ini.read(QStringLiteral("judge"), QString::fromLatin1(key), QStringLiteral("<absent>"));
}

} // namespace

// Qt Test calls a slot once per row of the slot with the same name plus _data, so a row never sees
// what an earlier row saved.
class TestSettingsScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One row per lookup list. The combo name also gives the button names, so "cb1" leads to
    // cb1Save and cb1Delete.
    void lookupListSaveAndDelete_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("emptyOnSave");
        QTest::addColumn<QString>("duplicate");
        // Needs its own column because room types and departments word the empty-name message
        // differently for saving and deleting; the other three lists use one text for both.
        QTest::addColumn<QString>("emptyOnDelete");
        QTest::newRow("room types") << "cb1"
                                    << "ftlxb"
                                    << "ftlx"
                                    << "包厢类型不能为空！"
                                    << "包厢类型重复！"
                                    << "餐台类型不能为空！";
        QTest::newRow("units") << "cb2"
                               << "dwb"
                               << "dwmc"
                               << "数量单位不能为空！"
                               << "数量单位重复！"
                               << "数量单位不能为空！";
        QTest::newRow("positions") << "cb3"
                                   << "gwmcb"
                                   << "gwmc"
                                   << "岗位不能为空！"
                                   << "记录重复！"
                                   << "岗位不能为空！";
        QTest::newRow("departments") << "cb4"
                                     << "bmmcb"
                                     << "bmmc"
                                     << "部门不能为空！"
                                     << "记录重复！"
                                     << "部门名称不能为空！";
        // The list after cb4 is not cb5, since that combo holds the booking periods tested below.
        QTest::newRow("sub-categories") << "cb7"
                                        << "xlb"
                                        << "xllx"
                                        << "小类不能为空！"
                                        << "小类重复！"
                                        << "小类不能为空！";
    }
    // Takes one list through empty save, new name, duplicate, empty delete, refused delete and
    // confirmed delete. The table goes from 1 row to 2, to 3 with the direct insert, and back to
    // 1.
    void lookupListSaveAndDelete()
    {
        QFETCH(QString, combo);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, emptyOnSave);
        QFETCH(QString, duplicate);
        QFETCH(QString, emptyOnDelete);
        TestFixture fx;
        // Inserted before the window opens, because the combo is expected to list the row at once.
        // Table and column names cannot be bound as SQL parameters, so they are put into the text.
        fx.exec(QStringLiteral("insert into %1(%2) values('First')").arg(table, column));
        SettingsWindow* f = openScreen();
        auto* lookup = f->findChild<QComboBox*>(combo);
        QCOMPARE(lookup->count(), 1);
        // The list is filled but nothing is chosen, which is what makes the first save below an
        // empty one.
        QVERIFY(lookup->currentText().isEmpty());
        // Kept in named variables so that the pointers from constData() stay valid for every click
        // below.
        const QByteArray save = (combo + QStringLiteral("Save")).toLatin1();
        const QByteArray del = (combo + QStringLiteral("Delete")).toLatin1();

        click(f, save.constData());
        QCOMPARE(fx.prompts.last(), emptyOnSave);

        type(lookup->lineEdit(), QStringLiteral("大包"));
        click(f, save.constData());
        QCOMPARE(fx.prompts.last(), QStringLiteral("数据保存成功！"));
        // The combo is refreshed by the save itself: the new name follows First without reopening
        // the window, and the edit is blank for the next entry.
        QCOMPARE(lookup->count(), 2);
        QCOMPARE(lookup->itemText(1), QStringLiteral("大包"));
        QVERIFY(lookup->currentText().isEmpty());

        // The database compares names without case.
        type(lookup->lineEdit(), QStringLiteral("first"));
        click(f, save.constData());
        QCOMPARE(fx.prompts.last(), duplicate);
        // Still First and 大包, so the refused name was not inserted.
        QCOMPARE(fx.count(table), 2);

        // Ensures an empty name whatever the refused save left in the box.
        lookup->clearEditText();
        click(f, del.constData());
        QCOMPARE(fx.prompts.last(), emptyOnDelete);

        // Deleting removes every row of that name, after a Yes.
        fx.exec(QStringLiteral("insert into %1(%2) values('大包')").arg(table, column));
        type(lookup->lineEdit(), QStringLiteral("大包"));
        // The answer has to be queued before the click, because the question is asked and answered
        // while the click runs.
        fx.prompts.answer(false);
        click(f, del.constData());
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除此条记录吗？"));
        // One row came from the screen and one from the direct insert; a No must leave both.
        QCOMPARE(fx.count(table, column + QStringLiteral("='大包'")), 2);
        // The name is entered again so that this delete does not depend on what the refused one
        // left in the edit.
        type(lookup->lineEdit(), QStringLiteral("大包"));
        // No answer is queued this time and the rows are expected to go, so the earlier No covered
        // a single question.
        click(f, del.constData());
        QCOMPARE(fx.count(table, column + QStringLiteral("='大包'")), 0);
        // Only First is left, in the table and in the combo alike.
        QCOMPARE(fx.count(table), 1);
        QCOMPARE(lookup->count(), 1);
    }

    // Entry 0 is 下午, entry 1 is 晚上 and entry 2 is a blank line. Times are typed as digits only and
    // the edit supplies the colon, so "1330" becomes 13:30.
    void bookingTimes_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("stored as typed") << 0 << "1330"
                                         << "1805"
                                         << "保存成功！";
        // 24 is the first hour out of range; the end time is valid, so the start time alone causes
        // the refusal.
        QTest::newRow("hour above 23") << 0 << "2400"
                                       << "1805"
                                       << "时间格式不对！";
        QTest::newRow("minute above 59") << 1 << "1860"
                                         << "2300"
                                         << "时间格式不对！";
        // Two digits fill the hour and leave the minutes open, which must count as a bad time and
        // not as 18:00.
        QTest::newRow("mask not filled") << 1 << "18"
                                         << "2300"
                                         << "时间格式不对！";
        // Both times are valid here, so only the missing period name can cause the refusal.
        QTest::newRow("empty entry is no choice") << 2 << "1000"
                                                  << "1100"
                                                  << "名称不能为空！";
    }
    // Chooses a period, overwrites its times, saves, and compares the start time in ccb with the
    // new or the old value, depending on the expected message.
    void bookingTimes()
    {
        QFETCH(int, entry);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        TestFixture fx;
        SettingsWindow* f = openScreen();
        Control<QComboBox>(f, "cb5")->setCurrentIndex(entry);
        // setCurrentIndex does not emit activated, which Qt sends for a user's choice only, so the
        // test emits it to have the screen load the period's times.
        Q_EMIT Control<QComboBox>(f, "cb5")->activated(entry);
        if (entry == 0) {
            QCOMPARE(Control<QLineEdit>(f, "esj1")->text(), QStringLiteral("12:00"));
            QCOMPARE(Control<QLineEdit>(f, "esj2")->text(), QStringLiteral("18:00"));
        }
        type(Control<QLineEdit>(f, "esj1"), from);
        type(Control<QLineEdit>(f, "esj2"), to);
        click(f, "bookingSave");
        QCOMPARE(fx.prompts.last(), message);
        const bool saved = message == QStringLiteral("保存成功！");
        // For the blank entry 2 this falls to 晚上, which then serves as a row that must have stayed
        // as it was.
        const QString period = entry == 0 ? QStringLiteral("下午") : QStringLiteral("晚上");
        // The only row that saves uses entry 0 and gives 13:30. The refused ones must still show
        // the seeded start, 12:00 for 下午 or 18:00 for 晚上.
        QCOMPARE(
            fx.scalar(QStringLiteral("select kssj from ccb where cc=:cc"), {{QStringLiteral("cc"), period}}).toString(),
            saved ? QStringLiteral("13:30") : (entry == 0 ? QStringLiteral("12:00") : QStringLiteral("18:00")));
        // Saving changes the existing row, and a refusal adds none, so there are two periods
        // either way.
        QCOMPARE(fx.count(QStringLiteral("ccb")), 2);
    }

    // With the row deleted, an update alone would change nothing; the save has to insert the
    // period.
    void bookingPeriodWithoutRowIsWritten()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("delete from ccb where cc='晚上'"));
        SettingsWindow* f = openScreen();
        Control<QComboBox>(f, "cb5")->setCurrentIndex(1);
        type(Control<QLineEdit>(f, "esj1"), QStringLiteral("1900"));
        type(Control<QLineEdit>(f, "esj2"), QStringLiteral("2330"));
        click(f, "bookingSave");
        QCOMPARE(fx.prompts.last(), QStringLiteral("保存成功！"));
        // Reads the end time, which bookingTimes does not check in the table.
        QCOMPARE(fx.scalar(QStringLiteral("select jssj from ccb where cc='晚上'")).toString(), QStringLiteral("23:30"));
    }

    // One button saves to two places: the header texts go to the table dycsb, the left margin to
    // the INI key strleft.
    void printInformation()
    {
        TestFixture fx;
        SettingsWindow* f = openScreen();
        QCOMPARE(Control<QLineEdit>(f, "Edit1")->text(), QStringLiteral("KTV欢迎您"));
        QCOMPARE(Control<QLineEdit>(f, "Edit7")->text(), QStringLiteral("20"));

        type(Control<QLineEdit>(f, "Edit1"), QStringLiteral("星光KTV"));
        // The address is emptied while the name is already changed, so the check of gsmc shows
        // that an incomplete form saves nothing at all.
        Control<QLineEdit>(f, "Edit2")->clear();
        click(f, "printSave");
        QCOMPARE(fx.prompts.last(), QStringLiteral("信息录入不全！"));
        QCOMPARE(fx.scalar(QStringLiteral("select gsmc from dycsb")).toString(), QStringLiteral("KTV欢迎您"));

        // Only ASCII digits and '-' reach the margin (full-width digits do not); a text that is no
        // whole number is refused.
        type(Control<QLineEdit>(f, "Edit7"), QStringLiteral("1a３-2"));
        // Of "1a３-2" the a and the ３ are dropped as they are typed, leaving 1, - and 2.
        QCOMPARE(Control<QLineEdit>(f, "Edit7")->text(), QStringLiteral("1-2"));
        type(Control<QLineEdit>(f, "Edit2"), QStringLiteral("人民路1号"));
        click(f, "printSave");
        // "1-2" passes the character filter but is no integer, so a second check at save time
        // refuses it and the file keeps 20.
        QCOMPARE(fx.prompts.last(), QStringLiteral("打印左边距必须是整数！"));
        QCOMPARE(stored("strleft"), QStringLiteral("20"));

        // An empty margin is not an error: it is replaced by 1, both in the edit and in the file.
        Control<QLineEdit>(f, "Edit7")->clear();
        click(f, "printSave");
        QCOMPARE(fx.prompts.last(), QStringLiteral("数据保存成功！"));
        QCOMPARE(Control<QLineEdit>(f, "Edit7")->text(), QStringLiteral("1"));
        QCOMPARE(stored("strleft"), QStringLiteral("1"));
        // Joins both columns to check them in one read. The name typed before the two refusals is
        // still in its edit and is saved now.
        QCOMPARE(fx.scalar(QStringLiteral("select gsmc || '|' || dz from dycsb")).toString(),
            QStringLiteral("星光KTV|人民路1号"));
        // The header is a single row that is overwritten, never a growing list.
        QCOMPARE(fx.count(QStringLiteral("dycsb")), 1);
    }

    // Covers the insert branch of the header save, where there is no row to overwrite.
    void printInformationIntoEmptyTable()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("delete from dycsb"));
        SettingsWindow* f = openScreen();
        type(Control<QLineEdit>(f, "Edit1"), QStringLiteral("A"));
        type(Control<QLineEdit>(f, "Edit2"), QStringLiteral("B"));
        click(f, "printSave");
        QCOMPARE(fx.prompts.last(), QStringLiteral("数据保存成功！"));
        QCOMPARE(fx.scalar(QStringLiteral("select gsmc || dz from dycsb")).toString(), QStringLiteral("AB"));
    }

    // Makes the INI half of the save fail and checks that the other half does not go through
    // alone.
    void failedSettingsWriteKeepsHeaderAndMargin()
    {
        TestFixture fx;
        SettingsWindow* f = openScreen();
        // Set after openScreen, which itself writes the settings file. The folder "missing" is not
        // created by the test, so the file cannot be written.
        fx.settings().iniPath = fx.folder() + QStringLiteral("missing/karvex.ini");
        type(Control<QLineEdit>(f, "Edit1"), QStringLiteral("新名"));
        type(Control<QLineEdit>(f, "Edit2"), QStringLiteral("地址"));
        type(Control<QLineEdit>(f, "Edit7"), QStringLiteral("5"));
        click(f, "printSave");
        QCOMPARE(fx.prompts.entries.last().kind, PromptResponder::Error);
        QVERIFY(!fx.prompts.saw(QStringLiteral("数据保存成功！")));
        // The typed 5 must not stay in memory either, or the running program would differ from the
        // file.
        QCOMPARE(fx.settings().printLeftMargin, QStringLiteral("20"));
        QCOMPARE(fx.scalar(QStringLiteral("select gsmc from dycsb")).toString(), QStringLiteral("KTV欢迎您"));
    }

    // The hash sits in test3.ygbh, and the edit never shows a stored password, only what is being
    // typed.
    void discountPasswordIsStoredAsHash()
    {
        TestFixture fx;
        // Must come before openScreen, since opening the window is what fills an empty table.
        fx.exec(QStringLiteral("delete from test3"));
        SettingsWindow* f = openScreen();
        // An empty table gets the factory password, and nothing is shown of it.
        QCOMPARE(fx.count(QStringLiteral("test3")), 1);
        const QString seeded = fx.scalar(QStringLiteral("select ygbh from test3")).toString();
        QVERIFY(VerifyPassword(seeded, QStringLiteral("517")));
        QVERIFY(Control<QLineEdit>(f, "Edit5")->text().isEmpty());
        QCOMPARE(Control<QLineEdit>(f, "Edit5")->echoMode(), QLineEdit::Password);

        // The edit is still empty from opening, so this is the empty-password case.
        click(f, "passwordSave");
        QCOMPARE(fx.prompts.last(), QStringLiteral("密码不能为空！"));

        type(Control<QLineEdit>(f, "Edit5"), QStringLiteral("9876"));
        click(f, "passwordSave");
        QCOMPARE(fx.prompts.last(), QStringLiteral("密码设置成功！"));
        QVERIFY(Control<QLineEdit>(f, "Edit5")->text().isEmpty());
        // This local hides the stored() helper for the rest of the test; the value comes from the
        // database, not the INI file.
        const QString stored = fx.scalar(QStringLiteral("select ygbh from test3")).toString();
        QVERIFY(!stored.contains(QStringLiteral("9876")));
        QVERIFY(VerifyPassword(stored, QStringLiteral("9876")));
        // The new hash replaces the seeded one: the former password stops matching and the table
        // still has one row.
        QVERIFY(!VerifyPassword(stored, QStringLiteral("517")));
        QCOMPARE(fx.count(QStringLiteral("test3")), 1);
    }

    // The mode lives twice, in the global StockOnCheckout and in ckglb.bz. rb1 stands for true and
    // 是, rb2 for false and 否, and a save must set both places.
    void stockModeNowAndAfterRestart()
    {
        TestFixture fx;
        SettingsWindow* f = openScreen();
        QVERIFY(Control<QRadioButton>(f, "rb1")->isChecked());
        Control<QRadioButton>(f, "rb2")->click();
        click(f, "stockSave");
        QCOMPARE(fx.prompts.last(), QStringLiteral("设置成功！"));
        QVERIFY(!StockOnCheckout);
        QCOMPARE(fx.scalar(QStringLiteral("select bz from ckglb")).toString(), QStringLiteral("否"));

        // Sets the global to the opposite of the stored 否, so the check passes only if
        // LoadStockMode really reads the table.
        StockOnCheckout = true;
        LoadStockMode(); // what the next start reads
        QVERIFY(!StockOnCheckout);
        // Closes the window so that rb2 in the next one has to come from the stored mode and not
        // from the earlier click. The old pointer f is replaced and not used again.
        CloseAllChildForms();
        QApplication::processEvents();
        f = openScreen();
        QVERIFY(Control<QRadioButton>(f, "rb2")->isChecked());

        // Without a row the save has to insert one; the same click also turns the global back to
        // true.
        fx.exec(QStringLiteral("delete from ckglb"));
        Control<QRadioButton>(f, "rb1")->click();
        click(f, "stockSave");
        QVERIFY(StockOnCheckout);
        QCOMPARE(fx.scalar(QStringLiteral("select bz from ckglb")).toString(), QStringLiteral("是"));
    }

    // Two kinds of options are mixed here: check boxes and billing radio buttons write their key
    // as soon as they are clicked, while the edits write only through their save button.
    void iniSettings()
    {
        TestFixture fx;
        SettingsWindow* f = openScreen();
        QVERIFY(!Control<QCheckBox>(f, "cbb2")->isChecked());
        QVERIFY(Control<QRadioButton>(f, "bcb1")->isChecked());
        QVERIFY(Control<QCheckBox>(f, "cbdy")->isChecked());

        Control<QCheckBox>(f, "cbb2")->click();
        // No save button is pressed in between; each click alone rewrites the file.
        QCOMPARE(stored("strfdxr"), QStringLiteral("Y"));
        Control<QCheckBox>(f, "cbb2")->click();
        QCOMPARE(stored("strfdxr"), QStringLiteral("N"));

        Control<QLineEdit>(f, "Edit43")->clear();
        click(f, "portSave");
        QCOMPARE(fx.prompts.last(), QStringLiteral("串口不能为空！"));
        type(Control<QLineEdit>(f, "Edit43"), QStringLiteral("COM3"));
        click(f, "portSave");
        QCOMPARE(fx.prompts.last(), QStringLiteral("串口必须是数字！"));
        // Neither the empty nor the non-numeric port reached the file, so the old 1 is still
        // there.
        QCOMPARE(stored("icom"), QStringLiteral("1"));
        type(Control<QLineEdit>(f, "Edit43"), QStringLiteral("3"));
        click(f, "portSave");
        QCOMPARE(fx.prompts.last(), QStringLiteral("设置成功！"));
        QCOMPARE(stored("icom"), QStringLiteral("3"));

        Control<QLineEdit>(f, "Edit51")->clear();
        click(f, "advertSave");
        QCOMPARE(fx.prompts.last(), QStringLiteral("设置成功！"));
        // An empty advert is allowed and is stored as an empty key; a removed key would read
        // "<absent>".
        QCOMPARE(stored("strdxgg"), QString());

        Control<QLineEdit>(f, "Edit8")->clear();
        click(f, "reminderSave");
        QCOMPARE(fx.prompts.last(), QStringLiteral("保存成功"));
        // An empty reminder time falls back to 10 and the edit shows it, unlike the empty port,
        // which is refused.
        QCOMPARE(Control<QLineEdit>(f, "Edit8")->text(), QStringLiteral("10"));
        type(Control<QLineEdit>(f, "Edit8"), QStringLiteral("1x5"));
        // The x is dropped while typing, so "1x5" ends as 15.
        QCOMPARE(Control<QLineEdit>(f, "Edit8")->text(), QStringLiteral("15"));
        click(f, "reminderSave");
        QCOMPARE(stored("strtssj"), QStringLiteral("15"));

        Control<QRadioButton>(f, "bcb2")->click();
        QCOMPARE(stored("str_bxjsfs"), QStringLiteral("小时"));
        Control<QRadioButton>(f, "bcb1")->click();
        click(f, "billingSave");
        QCOMPARE(fx.prompts.last(), QStringLiteral("保存成功！"));
        QCOMPARE(stored("str_bxjsfs"), QStringLiteral("分钟"));

        // The box starts checked, so one click turns it off and stores 否.
        Control<QCheckBox>(f, "cbdy")->click();
        QCOMPARE(stored("ss_dy"), QStringLiteral("否"));
    }

    // The first three rows are refused with a message of their own each; "0.00" shows that zero is
    // recognised by value and not by the text "0".
    void hiddenSettings_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "每分钟价格不能为空！";
        QTest::newRow("zero") << "0.00"
                              << "每分钟价格不能为0！";
        QTest::newRow("not a number") << "1.2.3"
                                      << "每分钟价格必须是数字！";
        QTest::newRow("saved") << "0.5"
                               << "保存成功！";
    }
    void hiddenSettings()
    {
        QFETCH(QString, price);
        QFETCH(QString, message);
        TestFixture fx;
        SettingsWindow* f = openScreen();
        QVERIFY(!Control<QLineEdit>(f, "Edit6")->isVisible());
        // The edit is hidden, so the text is set whole and passes no key filter; that is how
        // "1.2.3" reaches the check at save time.
        Control<QLineEdit>(f, "Edit6")->setText(price);
        click(f, "minuteSave");
        QCOMPARE(fx.prompts.last(), message);
        // A saved price is kept as typed, "0.5"; a refused one leaves the former 1.
        QCOMPARE(stored("strfzje"), message == QStringLiteral("保存成功！") ? price : QStringLiteral("1"));
    }

    void hiddenHourThresholdsAndDeposit()
    {
        TestFixture fx;
        SettingsWindow* f = openScreen();
        QCOMPARE(Control<QLineEdit>(f, "Edit3")->text(), QStringLiteral("45"));
        QCOMPARE(Control<QLineEdit>(f, "Edit4")->text(), QStringLiteral("30"));
        // Only the first threshold changes, so 40/30 shows that the save writes the new value and
        // keeps the other.
        Control<QLineEdit>(f, "Edit3")->setText(QStringLiteral("40"));
        click(f, "hourSave");
        QCOMPARE(fx.prompts.last(), QStringLiteral("数据保存成功！"));
        QCOMPARE(fx.scalar(QStringLiteral("select dy45 || '/' || xy30 from xsb")).toString(), QStringLiteral("40/30"));

        QVERIFY(Control<QComboBox>(f, "ComboBox1")->currentText().isEmpty());
        click(f, "depositSave");
        QCOMPARE(fx.prompts.last(), QStringLiteral("是否启用先交押金不能为空！"));
        // The key exists but is empty, matching the combo with nothing chosen; the refused save
        // leaves it so.
        QCOMPARE(stored("strqyyj"), QString());
        Control<QComboBox>(f, "ComboBox1")->setCurrentIndex(0);
        click(f, "depositSave");
        QCOMPARE(fx.prompts.last(), QStringLiteral("保存成功！"));
        QCOMPARE(stored("strqyyj"), QStringLiteral("是"));
    }

    // Runs each menu command in turn without closing the previous screen, because the command
    // itself is expected to do that.
    void menuCommandsOpenTheScreens()
    {
        TestFixture fx;
        const struct {
            const char* command;
            const char* form;
        } commands[] = {{"s_qtcs", "TFormqtcs"}, {"s_sjbf", "TFormxtbf"}, {"s_csh", "TFormcsh"}};
        for (const auto& c : commands) {
            CommandFor(QString::fromLatin1(c.command))();
            QApplication::processEvents();
            QVERIFY2(FindTaskWindow(c.form), c.form);
            // Close mode "all": the screen opened before has gone.
            QCOMPARE(TaskArea()->subWindowList().size(), 1);
            // Windows passed to deleteLater may survive processEvents outside a running event
            // loop, so their deletion is forced before the next command.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

KARVEX_TEST(TestSettingsScreen)
#include "test_settings_screen.moc"
