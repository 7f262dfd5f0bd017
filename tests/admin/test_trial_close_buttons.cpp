// The close buttons of the operator, rights and operator-log screens take their frame with them.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "platform/widgets/task_windows.h"
#include "support/fixture.h"

// Opens one screen per data row by its menu command, clicks its close button with the mouse and
// expects both the form and the MDI frame around it to be gone. Every row begins with an empty
// task area. Deferred deletions are flushed before counting, as a frame still waiting for deletion
// could be counted.
class TestTrialCloseButtons : public QObject {
    Q_OBJECT

private slots:
    void closeButtonLeavesNoEmptyFrame_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("button");
        QTest::newRow("operators") << "s_czygl"
                                   << "Tuserfm"
                                   << "BitBtn7";
        QTest::newRow("rights") << "s_sqgl"
                                << "Tyhsqglfm"
                                << "BitBtn1";
        QTest::newRow("operator log") << "s_czrz"
                                      << "TFormrzcx"
                                      << "BitBtn2";
    }

    void closeButtonLeavesNoEmptyFrame()
    {
        QFETCH(QString, command);
        QFETCH(QString, form);
        QFETCH(QString, button);
        TestFixture fx;
        fx.loginAs(QStringLiteral("admin"), QStringLiteral("管理员"), QStringLiteral("001"));
        // Clears the area first, so the final count concerns this row's window alone.
        CloseAllChildForms();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        CommandFor(command)();
        QApplication::processEvents();
        QWidget* w = FindTaskWindow(form.toLatin1().constData());
        QVERIFY(w);
        auto* b = w->findChild<QPushButton*>(button);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Looks the form up by name again, because w and b may point to deleted widgets by now.
        QVERIFY(!FindTaskWindow(form.toLatin1().constData()));
        // Counts frames, not forms: an empty frame left behind would pass the check above and fail
        // here.
        QCOMPARE(TaskArea()->subWindowList().size(), 0);
    }
};

KARVEX_TEST(TestTrialCloseButtons)
#include "test_trial_close_buttons.moc"
