// Enter presses the focused button in every window; Enter in an edit box stays the screen's.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "checkout/cashier_screen.h"
#include "checkout/checkout_dialog.h"
#include "checkout/test_cashier_seed.h"
#include "frontdesk/consumption_entry.h"
#include "frontdesk/frontdesk_data.h"
#include "frontdesk/opening_dialog.h"
#include "support/fixture.h"

namespace {
// Sends Enter to one chosen widget and checks what it sets off. The first two tests use plain
// windows and count signals, to fix which widgets react and how often. The other three press Enter
// on the main button of a real screen and look for the result in the database. All of them go
// through pressEnter, which delivers a key press without a release, so the action has to happen on
// the press.
void pressEnter(QWidget* w, Qt::Key key = Qt::Key_Return, bool autoRepeat = false)
{
    w->setFocus();
    // Qt::Key_Enter is the keypad key and a real keyboard reports it with KeypadModifier; the main
    // key, Key_Return, comes without it.
    QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier,
        QStringLiteral("\r"), autoRepeat);
    // sendEvent handles the event before returning and does not take ownership, so an event on the
    // stack is fine and callers can check the effect at once.
    QApplication::sendEvent(w, &press);
}
} // namespace

class TestEnterKey : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The last column is the total number of clicks expected from all three buttons together.
    void enterPressesPushAndToolButtonsOnly_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("inDialog");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<int>("presses");
        QTest::newRow("push button, task window") << "push" << false << int(Qt::Key_Return) << false << 1;
        QTest::newRow("push button, keypad Enter") << "push" << false << int(Qt::Key_Enter) << false << 1;
        // Push buttons in a QDialog are auto-default, so Qt itself reacts to Enter there. Exactly
        // 1 shows that the button is not pressed a second time.
        QTest::newRow("push button, dialog, auto-default: once") << "push" << true << int(Qt::Key_Return) << false << 1;
        QTest::newRow("tool button") << "tool" << false << int(Qt::Key_Return) << false << 1;
        // Key repeats must not press, or holding Enter down would run the same action again and
        // again.
        QTest::newRow("held key") << "push" << false << int(Qt::Key_Return) << true << 0;
        QTest::newRow("disabled button") << "disabled" << false << int(Qt::Key_Return) << false << 0;
        QTest::newRow("check box keeps its keys") << "check" << false << int(Qt::Key_Return) << false << 0;
    }
    void enterPressesPushAndToolButtonsOnly()
    {
        QFETCH(QString, target);
        QFETCH(bool, inDialog);
        QFETCH(int, key);
        QFETCH(bool, autoRepeat);
        QFETCH(int, presses);
        // The window owns the layout and the widgets added to it, so releasing it at the end of
        // the row deletes them all.
        std::unique_ptr<QWidget> window(inDialog ? new QDialog : new QWidget);
        auto* v = new QVBoxLayout(window.get());
        auto* push = new QPushButton("确定");
        auto* tool = new QToolButton;
        auto* disabled = new QPushButton("返回");
        disabled->setEnabled(false);
        auto* check = new QCheckBox("打印");
        for (QWidget* w : {static_cast<QWidget*>(push), static_cast<QWidget*>(tool), static_cast<QWidget*>(disabled),
                 static_cast<QWidget*>(check)})
            v->addWidget(w);
        window->show();
        QSignalSpy pushSpy(push, &QPushButton::clicked);
        QSignalSpy toolSpy(tool, &QToolButton::clicked);
        QSignalSpy disabledSpy(disabled, &QPushButton::clicked);
        QWidget* w = target == "push" ? static_cast<QWidget*>(push)
            : target == "tool"        ? static_cast<QWidget*>(tool)
            : target == "disabled"    ? static_cast<QWidget*>(disabled)
                                      : static_cast<QWidget*>(check);
        pressEnter(w, Qt::Key(key), autoRepeat);
        // The sum also catches a press landing elsewhere: with the disabled button as target, a
        // click on the push button would give 1 instead of 0.
        QCOMPARE(pushSpy.size() + toolSpy.size() + disabledSpy.size(), presses);
        QVERIFY(!check->isChecked());
    }

    // Enter in an edit must reach the edit's returnPressed, which screens use for their own steps,
    // and must not press a button.
    void enterInAnEditStaysTheEdits()
    {
        QDialog dialog;
        auto* v = new QVBoxLayout(&dialog);
        auto* edit = new QLineEdit;
        auto* button = new QPushButton("确定");
        // Otherwise the dialog would treat this button as its default and click it on Enter by
        // Qt's own rule.
        button->setAutoDefault(false);
        v->addWidget(edit);
        v->addWidget(button);
        dialog.show();
        QSignalSpy returned(edit, &QLineEdit::returnPressed);
        QSignalSpy clicked(button, &QPushButton::clicked);
        pressEnter(edit);
        QCOMPARE(returned.size(), 1);
        QCOMPARE(clicked.size(), 0);
    }

    void openingDialogOpensOnEnter()
    {
        TestFixture fx;
        AddRoom(fx, {QStringLiteral("A01")});
        OpeningDialog dialog;
        Control<QLineEdit>(&dialog, "Edit3")->setText(QStringLiteral("A01 大包"));
        dialog.prepare();
        dialog.show();
        // Queued before the key press, because the question comes up while pressEnter is still
        // running.
        fx.prompts.answer(false); // no deposit receipt
        pressEnter(Control<QPushButton>(&dialog, "spSkinButton5"));
        QCOMPARE(fx.scalar("select fjzt from ftb where fjh='A01'").toString(), QStringLiteral("占用"));
    }

    void consumptionAddsOnEnter()
    {
        TestFixture fx;
        fx.loginAs(QStringLiteral("c1"), QStringLiteral("张三"));
        AddRoom(fx, {QStringLiteral("A01"), QStringLiteral("大包"), QStringLiteral("占用")});
        // Fills in the details of a room already in use, so the dialog has a running bill to add
        // to.
        fx.exec("update ftb set zdlsh='XH26122000100001',fwy='小王',xhrs=4 where fjh='A01'");
        AddItem(fx, QStringLiteral("可乐"), QStringLiteral("KL"), 5);
        ConsumptionDialog screen;
        Control<QLineEdit>(&screen, "Edit3")->setText(QStringLiteral("A01"));
        screen.show();
        screen.prepare();
        Control<QLineEdit>(&screen, "Edit1")->setText(QStringLiteral("KL"));
        Control<QLineEdit>(&screen, "Edit2")->setText(QStringLiteral("2"));
        pressEnter(Control<QPushButton>(&screen, "spSkinButton1"));
        // The item was entered by its code KL; the line must carry its name 可乐 and the typed
        // quantity 2.
        QCOMPARE(fx.count("ftxhmxlsb", "fjh='A01' and xmmc='可乐' and sl=2"), 1);
    }

    // Goes through two windows: the cashier screen opens the checkout dialog, and Enter is pressed
    // inside that dialog.
    void checkoutSettlesOnEnter()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员");
        AppSettings().printBillAtCheckout = false;
        seed::room(fx, {"B01", "中包B01", "占用", false, 0, 0, 0, 30, 100});
        seed::openLine(fx, "B01", "果盘", 1, 38);
        CashierWindow screen;
        // Called directly because the window is never shown in this test.
        screen.prepareOnShow();
        Control<QTableView>(&screen, "DBGrid1")
            ->setCurrentIndex(Control<QTableView>(&screen, "DBGrid1")->model()->index(0, 0));
        // Setting the current index does not emit doubleClicked, so the signal is invoked by name
        // to choose the room as a user would.
        QMetaObject::invokeMethod(Control<QTableView>(&screen, "DBGrid1"), "doubleClicked",
            Q_ARG(QModelIndex, Control<QTableView>(&screen, "DBGrid1")->model()->index(0, 0)));
        // Registered before the mouse click below, since the dialog opens and must be answered
        // within that click. The returned result stands for the dialog's outcome.
        fx.prompts.onDialog([&](QDialog* d) {
            auto* q = static_cast<CheckoutDialog*>(d);
            q->show();
            q->chooseFirstMethod();
            Control<QLineEdit>(q, "Edit1")->setText("50");
            pressEnter(Control<QPushButton>(q, "spSkinButton5"));
            return q->result();
        });
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton2"), Qt::LeftButton);
        // Settling has two effects to check: a cash record is written, and no room remains 占用.
        QCOMPARE(fx.count("ftxhhzb", "jzfs='现金结帐'"), 1);
        QCOMPARE(fx.count("ftb", "fjzt='占用'"), 0);
    }
};

KARVEX_TEST(TestEnterKey)
#include "test_enter_key.moc"
