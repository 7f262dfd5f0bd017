// The cashier and sign-bill grids show their times, remarks and bill numbers whole.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "checkout/cashier_screen.h"
#include "checkout/checkout_commit.h"
#include "checkout/sign_bills.h"
#include "checkout_commit_seed.h"
#include "platform/widgets/task_windows.h"
#include "test_cashier_seed.h"

namespace {
// Every shown cell fits its column.
void checkNothingCutOff(QTableView* grid)
{
    // Metrics come from the grid's own font, the one its cells are drawn with by default.
    const QAbstractItemModel* m = grid->model();
    const QFontMetrics fm = grid->fontMetrics();
    // An empty grid would pass the loop below without a single comparison. A failed check returns
    // from this helper only, so the calling test still runs its next statement.
    QVERIFY(m->rowCount() > 0);
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) {
            // A hidden column reports a width of 0, so its text would fail the comparison.
            if (grid->isColumnHidden(c))
                continue;
            const QString text = m->index(r, c).data().toString();
            QVERIFY2(grid->columnWidth(c) > fm.horizontalAdvance(text), qPrintable(text));
        }
}
} // namespace

// Both tests fill a grid through the window's own controls and hand it to checkNothingCutOff,
// which walks all the columns that are shown.
class TestTrialGridWidths : public QObject {
    Q_OBJECT

private slots:
    void cashierLinesAreNotCutOff()
    {
        TestFixture fx;
        fx.loginAs(QStringLiteral("001"), QStringLiteral("收银员"));
        seed::room(fx, {"A01", "小包A01", "占用", true, 100, 2, 50, 136, 200});
        fx.exec(QStringLiteral(
            "insert into ftxhmxlsb(fjh,fjmc,zdlsh,reallsh,xmmc,xmmcbz,sl,yfhdj,xsje,zkd,zkhje,zkdj,dl,djsj,bz,czy) "
            "values('A01','小包A01','ZDA01','ZDA01','青岛啤酒','青岛啤酒(赠送)',1,150000,0,10,0,150000,'吧台',"
            "'2026-12-20 20:01:02','老客户来了送一份','管理员')"));
        CashierWindow screen;
        screen.resize(1120, 760);
        screen.show();
        screen.prepareOnShow();
        Control<QLineEdit>(&screen, "Edit1")->setText(QStringLiteral("A01"));
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton5"), Qt::LeftButton);
        QCOMPARE(Control<QTableView>(&screen, "DBGrid3")->model()->rowCount(), 2); // the line and the timed room fee
        checkNothingCutOff(Control<QTableView>(&screen, "DBGrid3"));
    }

    void openSignBillsAreNotCutOff()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        // The company must be on file before the bill is signed to it; companyText below joins
        // this number and name with a space.
        fx.exec("insert into qddwb(dwbh,dwmc,zkd) values('D01','华宇公司',9)");
        ChooseRooms({"A01", "B02"});
        CheckoutInput in = RoomInput(MethodSignBill);
        in.companyText = "D01 华宇公司";
        QVERIFY(CommitCheckout(in).ok);

        OpenTaskWindow(signBillsWindow);
        // Setting index 0 on a box that already stands at 0 emits no change signal, so
        // companyChosen is called directly.
        Control<QComboBox>(signBillsWindow, "ComboBox1")->setCurrentIndex(0);
        signBillsWindow->companyChosen();
        checkNothingCutOff(Control<QTableView>(signBillsWindow, "DBGrid1"));
        // Closes the window while fx, and with it the database, still exists.
        CloseAllChildForms();
    }
};

KARVEX_TEST(TestTrialGridWidths)
#include "test_trial_grid_widths.moc"
