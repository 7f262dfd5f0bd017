// The shared widgets: the numeric key filter, guarded handlers, task windows and the shared dialogs.
#include <QCalendarWidget>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "core/dates.h"
#include "core/db.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"

namespace {
// A stand-in board, kept apart from the real one that the test executable also links.
class BoardStandIn : public QWidget {
    Q_OBJECT
public:
    // FindTaskWindow is later asked for this exact string, so the object name is the key of the
    // lookup and must stay in step with the literals in the tests.
    BoardStandIn() { setObjectName("TFormftgl"); }
};
class OtherWindow : public QWidget {
    Q_OBJECT
public:
    OtherWindow() { setObjectName("TFormOther"); }
};
// The two references live outside the test functions because OpenTaskWindow takes the reference
// itself, fills it and consults it on the next call.
QPointer<BoardStandIn> boardWindow;
QPointer<OtherWindow> otherWindow;
} // namespace

class TestSharedWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numericKeyFilter()
    {
        TestFixture fx;
        QLineEdit edit;
        NumericKeyFilter::install(&edit);
        // Each key is its own event, so "a" and "x" are dropped singly and the rest stays. "12.-3"
        // is no valid number: the filter judges characters, not the value as a whole.
        QTest::keyClicks(&edit, "1a2.-3x");
        QCOMPARE(edit.text(), QStringLiteral("12.-3"));
        // Backspace is not among the accepted characters, yet it has to get past the filter or
        // typing errors could not be corrected.
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("12.-"));
    }

    void textFromOtherRoadsIsFiltered_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Every text is tried over every road, three times five rows, so a road that goes round
        // the filter shows up under its own row name.
        for (const char* road : {"paste", "drop", "input method"}) {
            // The expected text includes the "7" that the field holds beforehand; "7" alone means
            // that nothing was inserted.
            QTest::addRow("%s letters", road) << road << "abc"
                                              << "7";
            // Text arriving in one piece is taken whole or not at all: "1a" does not leave "1"
            // behind, unlike the same characters typed one by one.
            QTest::addRow("%s mixed", road) << road << "1a"
                                            << "7";
            // Unicode counts full-width digits as digits, so a check such as QChar::isDigit would
            // let them in. Only the ASCII ones may pass.
            QTest::addRow("%s full-width digits", road) << road << QStringLiteral("１２") << "7";
            // In an SQL LIKE pattern "_" and "%" match other characters, so the digit beside them
            // must not carry them into the field.
            QTest::addRow("%s wildcards", road) << road << "0_%"
                                                << "7";
            QTest::addRow("%s number", road) << road << "-2.5"
                                             << "7-2.5";
        }
    }
    void textFromOtherRoadsIsFiltered()
    {
        QFETCH(QString, road);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TestFixture fx;
        QLineEdit edit;
        NumericKeyFilter::install(&edit);
        // setText leaves the cursor behind the "7", so pasted or committed text is appended to it.
        edit.setText("7");
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        if (road == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        } else if (road == QLatin1String("drop")) {
            QMimeData data;
            data.setText(text);
            // A real drag announces itself with an enter event before it drops, so both are sent
            // in that order.
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&edit, &enter);
            // The drop point lies near the right edge, past the end of the text, so "-2.5" lands
            // after the "7" and gives "7-2.5".
            QDropEvent drop(QPointF(edit.width() - 2, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&edit, &drop);
        } else {
            // An input method delivers finished text without any key press, so a filter that
            // watched only key events would miss it.
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(&edit, &commit);
        }
        QCOMPARE(edit.text(), expected);
        // The same holds for a key whose event carries several characters.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("3x"));
        // "3x" comes as one event and is refused whole, so the field still holds what the road
        // left there.
        QApplication::sendEvent(&edit, &key);
        QCOMPARE(edit.text(), expected);
    }

    void guardedHandlerShowsTheDriverTextAndLogsTheOperation()
    {
        TestFixture fx;
        // ignoreMessage also fails the test when no matching warning arrives, so this line checks
        // that the log names both the operation and the table.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^database error: checkout: .*nosuchtable"));
        // The operation name enters only through the Transaction and the table name only through
        // the failing statement, so the two checks on the prompt tell which of them reached the
        // user.
        Guarded([] {
            Transaction t("checkout");
            Query("insert into nosuchtable values(1)").exec();
            t.commit();
        });
        QVERIFY(fx.prompts.last().contains("nosuchtable"));
        QVERIFY(!fx.prompts.last().contains("checkout"));
    }

    void taskWindowReferenceEmptiesOnClose()
    {
        TestFixture fx;
        BoardStandIn* board = OpenTaskWindow(boardWindow);
        QVERIFY(boardWindow);
        QCOMPARE(OpenTaskWindow(boardWindow), board); // a second command shows the same window
        OpenTaskWindow(otherWindow);
        QVERIFY(FindTaskWindow("TFormOther"));
        QCOMPARE(FindTaskWindow("TFormftgl"), board);
        // Closes the other window but spares the board, although the board was not the last one
        // opened.
        CloseOtherForms();
        QVERIFY(!otherWindow); // empty at once, before Qt deletes it
        QVERIFY(boardWindow);
        CloseAllChildForms();
        QVERIFY(!boardWindow);
        QVERIFY(!FindTaskWindow("TFormftgl"));
        // The emptied reference can be used again: opening through it must give a new window and
        // not the closed one.
        BoardStandIn* again = OpenTaskWindow(boardWindow);
        QVERIFY(again);
    }

    void windowClosingItselfTakesItsFrame()
    {
        TestFixture fx;
        OtherWindow* w = OpenTaskWindow(otherWindow);
        QCOMPARE(TaskArea()->subWindowList().size(), 1);
        w->close(); // as its own "返回" button does
        // The frame goes only once the event loop has run, hence the retrying check in place of a
        // plain one.
        QTRY_VERIFY(TaskArea()->subWindowList().isEmpty());
        QVERIFY(!otherWindow);
        QVERIFY(OpenTaskWindow(otherWindow));
        // A count of one after reopening shows that the closed window left no empty frame behind.
        QCOMPARE(TaskArea()->subWindowList().size(), 1);
    }

    void datePicker()
    {
        TestFixture fx;
        DatePickerDialog picker;
        QCOMPARE(picker.GetDate(), QDate(2026, 12, 20));
        // February 2027 has 28 days, so stepping a month from 31 January cuts the day down to 28
        // instead of running over into March.
        picker.setDate(QDate(2027, 1, 31));
        picker.nextMonth();
        QCOMPARE(picker.GetDate(), QDate(2027, 2, 28));
        // Years behave differently from months: 2029 and 2027 have no 29 February, and the step is
        // refused with the date unchanged, not cut to the 28th.
        picker.setDate(QDate(2028, 2, 29));
        picker.nextYear();
        QCOMPARE(picker.GetDate(), QDate(2028, 2, 29)); // refused with a message
        QVERIFY(!fx.prompts.texts().isEmpty());
        picker.previousYear();
        QCOMPARE(picker.GetDate(), QDate(2028, 2, 29));
        picker.setDate(QDate(2027, 3, 15));
        picker.previousYear();
        QCOMPARE(picker.GetDate(), QDate(2026, 3, 15));
        // The label follows the date through the steps and shows the month without a leading zero.
        QCOMPARE(picker.findChild<QLabel*>("yf")->text(), QStringLiteral("3"));
    }

    void dateFieldTakesThePickedDayOrKeepsItsText()
    {
        TestFixture fx;
        DateField field;
        field.setText("2026-01-05");
        // The reply is set before pick() because the dialog is answered while pick() is still
        // running.
        fx.prompts.onDialog([](QDialog*) { return int(QDialog::Rejected); });
        field.pick();
        QCOMPARE(field.text(), QStringLiteral("2026-01-05"));
        fx.prompts.onDialog([](QDialog* d) {
            // The cast relies on pick() opening a DatePickerDialog and nothing else; another
            // dialog type here would be undefined behaviour.
            static_cast<DatePickerDialog*>(d)->setDate(QDate(2026, 12, 24));
            return int(QDialog::Accepted);
        });
        field.pick();
        QCOMPARE(field.text(), QStringLiteral("2026-12-24"));
        QVERIFY(!field.button()->isVisible());
    }

    void numberDialogHandsNothingOnCancel()
    {
        TestFixture fx;
        fx.prompts.onDialog([](QDialog* d) {
            auto* n = static_cast<NumberPasswordDialog*>(d);
            // The edit drops the "a", so "12a3" becomes "123". Something has been typed before the
            // cancel, which shows that cancelling discards it.
            QTest::keyClicks(Control<QLineEdit>(n, "Edit1"), "12a3");
            Control<QPushButton>(n, "BitBtn2")->click();
            return d->result();
        });
        // An empty optional means cancelled, which callers can tell apart from a confirmed text.
        QVERIFY(!AskNumberPassword().has_value());
        fx.prompts.onDialog([](QDialog* d) {
            auto* n = static_cast<NumberPasswordDialog*>(d);
            QTest::keyClicks(Control<QLineEdit>(n, "Edit1"), "12a3");
            Control<QPushButton>(n, "BitBtn1")->click();
            return d->result();
        });
        QCOMPARE(AskNumberPassword().value(), QStringLiteral("123"));
    }
};

KARVEX_TEST(TestSharedWidgets)
#include "test_shared_widgets.moc"
