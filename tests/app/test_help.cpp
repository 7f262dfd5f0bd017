// 帮助 and F1 open the program's guide; the screens' "帮助&H" buttons open it at their topic.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "admin/data_initialisation.h"
#include "app/main_window.h"
#include "catalogue/item_setup_grid.h"
#include "catalogue/room_list.h"
#include "catalogue/room_setup_grid.h"
#include "frontdesk/booking_screens.h"
#include "ledger/payment_methods.h"
#include "members/card_help.h"
#include "platform/widgets/help_guide.h"
#include "stock/stock_entry_window.h"
#include "support/fixture.h"

namespace {
// Records what the desktop is asked to open, and answers as told.
struct Desktop {
    // Holds the requested addresses in order, so a test can check both how often the desktop was
    // asked and for what.
    QList<QUrl> opened;
    bool works = true;
    // The opener keeps a pointer to this object, so a Desktop has to stay where it was made and be
    // alive while screens can still ask for help.
    Desktop()
    {
        SetDesktopOpener([this](const QUrl& u) {
            opened << u;
            return works;
        });
    }
    // Puts an empty opener back. Without this, a help request in a later test would write into a
    // destroyed object.
    ~Desktop() { SetDesktopOpener({}); }
};

// Writes a minimal page at the place where the program looks for its guide under the fixture's
// folder. A failed QVERIFY leaves just this helper, so the calling test runs on and fails at its
// own checks.
void installGuide(TestFixture& fx)
{
    QVERIFY(QDir().mkpath(fx.folder() + "软件说明"));
    QFile f(fx.folder() + "软件说明/index.html");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
}

// Reads the real guide from the source tree, found relative to this test's source. The result is
// empty if the file is missing or unreadable, so callers have to test for that or compare against
// something non-empty.
QString ShippedGuide()
{
    QFile f(QFINDTESTDATA("../../resources/软件说明/index.html"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The guide's section that starts at the element with this id, up to the next section.
QString Section(const QString& html, const QString& id)
{
    // The closing quote belongs to the search text: looking for topic-2 must not stop at topic-22
    // or topic-200.
    const qsizetype start = html.indexOf(QStringLiteral("id=\"%1\"").arg(id));
    if (start < 0)
        return {};
    // The search starts at the id attribute, which lies after the "<h2" of its own heading, so the
    // first hit is the next heading. The last section has none, and the length -1 then takes the
    // rest of the page.
    const qsizetype end = html.indexOf(QStringLiteral("<h2"), start);
    return html.mid(start, end < 0 ? -1 : end - start);
}

// Returns the first group of the matches in the order they stand in the text. The pattern
// therefore needs a capturing group around the wanted part.
QStringList Captures(const QString& text, const QString& pattern)
{
    QStringList out;
    for (auto it = QRegularExpression(pattern).globalMatch(text); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// The captions of the buttons a screen shows.
QStringList ShownButtons(QWidget* w)
{
    QStringList out;
    // isHidden() is true just for widgets hidden explicitly. isVisible() would be false for the
    // whole screen here, because the callers do not show their windows.
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (!b->isHidden())
            out << b->text();
    return out;
}

// Builds the screen a data row names; the caller owns it. An unknown name falls through to the
// data initialisation window, which is how "init" gets there, so a misspelt name shows up as a
// missing button.
QWidget* screen(const QString& name)
{
    if (name == "rooms")
        return new RoomSetupGridWindow;
    if (name == "items")
        return new ItemSetupGridWindow;
    if (name == "booking")
        return new RoomBookingWindow;
    if (name == "stock-out")
        return new StockOutWindow;
    return new DataInitialisationWindow;
}
} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpItemOpensTheGuideOnF1()
    {
        TestFixture fx;
        installGuide(fx);
        Desktop desktop;
        std::unique_ptr<MainWindow> w(new MainWindow);
        w->show();
        QAction* help = w->menuItem("N9");
        QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
        help->trigger();
        QCOMPARE(desktop.opened, QList<QUrl> {QUrl::fromLocalFile(fx.folder() + "软件说明/index.html")});
        QVERIFY(fx.prompts.texts().isEmpty());
    }

    void helpButtonsOpenTheirTopic_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("room set-up") << "rooms"
                                     << "spSkinButton5"
                                     << "topic-2";
        QTest::newRow("item set-up") << "items"
                                     << "spSkinButton6"
                                     << "topic-3";
        QTest::newRow("data initialisation") << "init"
                                             << "helpButton"
                                             << "topic-200";
        QTest::newRow("booking") << "booking"
                                 << "spSkinButton2"
                                 << "topic-10";
        QTest::newRow("stock-out") << "stock-out"
                                   << "BitBtn9"
                                   << "topic-22";
    }
    void helpButtonsOpenTheirTopic()
    {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(QString, fragment);
        TestFixture fx;
        fx.loginAs("admin", "管理员");
        installGuide(fx);
        Desktop desktop;
        // The fetched value hides the function of the same name, hence the leading "::".
        std::unique_ptr<QWidget> w(::screen(screen));
        QPushButton* b = Control<QPushButton>(w.get(), qPrintable(button));
        QCOMPARE(b->text(), QStringLiteral("帮助&H"));
        b->click();
        // The count is checked before first() is used, because first() needs a non-empty list; a
        // failed QCOMPARE leaves the test here.
        QCOMPARE(desktop.opened.size(), 1);
        // toLocalFile() leaves the fragment out, so the file and the topic are compared
        // separately.
        QCOMPARE(desktop.opened.first().toLocalFile(), fx.folder() + "软件说明/index.html");
        QCOMPARE(desktop.opened.first().fragment(), fragment);
    }

    void aGuideThatCannotBeOpenedIsNamed_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("message");
        // The desktop refuses in both rows. The second row thus shows that a missing file is
        // reported as missing and not as a failure to open.
        QTest::newRow("the desktop cannot open it") << true << "无法打开软件说明，请用浏览器打开：";
        QTest::newRow("missing") << false << "找不到软件说明：";
    }
    void aGuideThatCannotBeOpenedIsNamed()
    {
        QFETCH(bool, installed);
        QFETCH(QString, message);
        TestFixture fx;
        if (installed)
            installGuide(fx);
        Desktop desktop;
        desktop.works = false;
        OpenHelpGuide(help_topic::kRooms);
        // Comparing the whole list also proves that a single message appears, with the full path
        // in the platform's own separators.
        QCOMPARE(
            fx.prompts.texts(), QStringList {message + QDir::toNativeSeparators(fx.folder() + "软件说明/index.html")});
    }

    void theShippedGuideHoldsEveryTopic()
    {
        const QString html = ShippedGuide();
        QVERIFY2(!html.isEmpty(), "no guide in resources/软件说明");
        // Every topic a screen passes, and the sections the contents list.
        for (int topic : {help_topic::kRooms, help_topic::kItems, help_topic::kBookings, help_topic::kStockOut,
                 help_topic::kDataInitialisation, card_help::kIssue, card_help::kRecharge, card_help::kLoss,
                 card_help::kLossCancel, card_help::kReissue, card_help::kPassword, card_help::kRechargeQuery,
                 card_help::kReissueQuery, card_help::kRefund, card_help::kLossQuery, card_help::kPointsExchange})
            QVERIFY2(html.contains(QStringLiteral("id=\"topic-%1\"").arg(topic)), qPrintable(QString::number(topic)));
        const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString id = it.next().captured(1);
            // A count of 0 is a dead link and 2 or more an ambiguous target, so exactly one
            // element must carry the id.
            QVERIFY2(html.count(QStringLiteral("id=\"%1\"").arg(id)) == 1, qPrintable(id));
        }
    }

    // The guide names the buttons the room screens have, and the payment methods the checkout offers.
    void theGuideNamesWhatTheScreensOffer()
    {
        TestFixture fx;
        const QString html = ShippedGuide();
        const QString rooms = Section(html, QStringLiteral("topic-2"));
        RoomListWindow list;
        // The first cells of the table must match the buttons in number, wording and order, so
        // adding or moving a button on the screen means editing the guide too.
        QCOMPARE(Captures(rooms, QStringLiteral("<tr><td>([^<]+)</td>")), ShownButtons(&list));
        // The (?s) lets the second cell run over several lines, and the lazy group stops at the
        // first end of a row instead of swallowing the following rows.
        const QStringList rows = Captures(rooms, QStringLiteral("(?s)<tr><td>[^<]+</td><td>(.*?)</td></tr>"));
        // Guards the indexing of rows[0] and rows[1] below.
        QCOMPARE(rows.size(), 4);
        RoomAddDialog add;
        RoomEditDialog edit;
        // Row 0 describes the add dialog and row 1 the edit dialog. The check runs one way: a
        // quoted caption must exist as a button, but a button the guide leaves out passes.
        for (auto [row, dialog] :
            {std::pair {rows[0], static_cast<QWidget*>(&add)}, std::pair {rows[1], static_cast<QWidget*>(&edit)}})
            for (const QString& quoted : Captures(row, QStringLiteral("“([^”]+)”")))
                QVERIFY2(ShownButtons(dialog).contains(quoted), qPrintable(quoted));

        const QString checkout = Section(html, QStringLiteral("checkout"));
        // Line breaks inside the bracketed list are dropped before it is split, so "A、" followed
        // by "B" on the next line gives A and B. If the sentence is not found, value(0) gives an
        // empty text and the comparison fails without an index error.
        const QStringList listed
            = Captures(checkout, QStringLiteral("选择结算方式（([^）]+)）")).value(0).remove(u'\n').split(u'、');
        QCOMPARE(listed, MethodCaptions(MethodList::Checkout));
    }
};

KARVEX_TEST(TestHelp)
#include "test_help.moc"
