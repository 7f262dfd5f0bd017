// The cashier screen's line grid shows its times and remarks whole.
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QLineEdit>
#include <QTest>

#include "checkout/cashier_screen.h"
#include "test_cashier_seed.h"

// Opens the cashier form at a fixed size, picks room A01 through its edit box and button, then
// measures the text in the first nine columns of DBGrid3 against the column widths. The rows are
// seeded before the form exists and the room is picked after FormShow, so the grid is read only
// once it is filled.
class TestTrialCashierGrid : public QObject {
    Q_OBJECT

private slots:
    void chosenRoomLinesAreNotCutOff()
    {
        TestFixture fx;
        fx.loginAs(QStringLiteral("001"), QStringLiteral("收银员"));
        seed::room(fx, {"A01", "小包A01", "占用", true, 100, 2, 50, 136, 200});
        // The full date and time and the remark are the long texts here. Money columns hold
        // ten-thousandths, so 150000 is 15.00.
        fx.exec(QStringLiteral("insert into ftxhmxlsb(fjh,fjmc,zdlsh,reallsh,xmmc,xmmcbz,sl,yfhdj,xsje,zkd,zkhje,zkdj,dl,djsj,bz,czy) "
                               "values('A01','小包A01','ZDA01','ZDA01','青岛啤酒','青岛啤酒(赠送)',1,150000,0,10,0,150000,'吧台',"
                               "'2026-12-20 20:01:02','老客户来了送一份','管理员')"));
        TFormsygl screen;
        screen.resize(1120, 760);
        screen.show();
        screen.FormShow();
        screen.Edit1->setText(QStringLiteral("A01"));
        QTest::mouseClick(screen.spSkinButton5, Qt::LeftButton);
        QCOMPARE(screen.DBGrid3->model()->rowCount(), 2);  // the line and the timed room fee

        const QAbstractItemModel* m = screen.DBGrid3->model();
        const QFontMetrics fm = screen.DBGrid3->fontMetrics();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < 9; ++c) {
                const QString text = m->index(r, c).data().toString();
                QVERIFY2(screen.DBGrid3->columnWidth(c) > fm.horizontalAdvance(text), qPrintable(text));
            }
    }
};

KARVEX_TEST(TestTrialCashierGrid)
#include "test_trial_cashier_grid.moc"
