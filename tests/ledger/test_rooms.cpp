// The room states' words and the ledger's writes of a room's state.
#include <QRegularExpression>
#include <QTest>

#include "core/db.h"
#include "ledger/rooms.h"
#include "support/fixture.h"

namespace {

// Checks the words for the room states and the ledger's changes to room rows in ftb. Tests that
// touch rows create their own TestFixture, seed rooms with AddRoom, call the ledger while a
// Transaction is open, and read single columns back with Field after the commit. The last two
// tests add a trigger that refuses updates, then check the exception, the log lines and the text
// given to the user.
void AddRoom(TestFixture& fx, const QString& room, RoomState state, int guests = 0, qint64 depositRaw = 0)
{
    // The bill number is built from the room number, so it shows where a party came from after a
    // move: A02 is seeded with Z-A02.
    fx.exec(QStringLiteral("insert into ftb (fjh,fjmc,fjzt,xhrs,yjjez,zdlsh,sgdh,fwy,rq,djsj) "
                           "values (:fjh,:fjh,:fjzt,:xhrs,:yjjez,:zdlsh,'S-1','小王','2026-12-20 00:00:00',"
                           "'2026-12-20 19:30:00')"),
        {{QStringLiteral("fjh"), room}, {QStringLiteral("fjzt"), RoomStateWord(state)},
            {QStringLiteral("xhrs"), guests}, {QStringLiteral("yjjez"), depositRaw},
            {QStringLiteral("zdlsh"), QStringLiteral("Z-") + room}});
}

// The column name is put into the SQL text because a name cannot be a bound value; the room number
// is bound.
QVariant Field(TestFixture& fx, const QString& room, const QString& column)
{
    return fx.scalar(QStringLiteral("select %1 from ftb where fjh= :fjh").arg(column), {{QStringLiteral("fjh"), room}});
}

} // namespace

class TestRooms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void words()
    {
        for (RoomState s : {RoomState::Free, RoomState::Booked, RoomState::Occupied})
            QCOMPARE(RoomStateOfWord(RoomStateWord(s)), std::optional<RoomState>(s));
        // The word list has its own order, with 占用 before 预订, unlike the order of the states in
        // the loop above.
        QCOMPARE(RoomStateWords(), (QStringList {"空闲", "占用", "预订"}));
        // The match is exact: a trailing space or an empty text gives no state instead of falling
        // back to a default one.
        QVERIFY(!RoomStateOfWord(QStringLiteral("空闲 ")));
        QVERIFY(!RoomStateOfWord(QString()));
    }

    // A state change happens only from the state it starts from; any other room is left as it was.
    void conditionalChanges_data()
    {
        QTest::addColumn<int>("change"); // 0 book, 1 unbook
        QTest::addColumn<RoomState>("before");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<RoomState>("after");
        // Each row names the call, the state before it, the result it must return and the state
        // after it. Where the result is false, the two states are equal.
        QTest::newRow("book a free room") << 0 << RoomState::Free << true << RoomState::Booked;
        QTest::newRow("book an occupied room") << 0 << RoomState::Occupied << false << RoomState::Occupied;
        QTest::newRow("book a booked room") << 0 << RoomState::Booked << false << RoomState::Booked;
        QTest::newRow("unbook a booked room") << 1 << RoomState::Booked << true << RoomState::Free;
        QTest::newRow("unbook an occupied room") << 1 << RoomState::Occupied << false << RoomState::Occupied;
    }
    void conditionalChanges()
    {
        QFETCH(int, change);
        QFETCH(RoomState, before);
        QFETCH(bool, changed);
        QFETCH(RoomState, after);
        TestFixture fx;
        AddRoom(fx, QStringLiteral("A01"), before);
        // A second room in the same starting state shows up an update that is not limited to the
        // room asked for.
        AddRoom(fx, QStringLiteral("A02"), before);
        Transaction tx;
        // The returned flag is how a caller learns that the room was not in the required state; a
        // refusal is not an exception.
        QCOMPARE(change == 0 ? BookFreeRoom(QStringLiteral("A01")) : UnbookRoom(QStringLiteral("A01")), changed);
        tx.commit();
        QCOMPARE(Field(fx, QStringLiteral("A01"), QStringLiteral("fjzt")).toString(), RoomStateWord(after));
        QCOMPARE(Field(fx, QStringLiteral("A02"), QStringLiteral("fjzt")).toString(), RoomStateWord(before));
    }

    // The steps build on each other: A01 is merged into A02, A02 fails to move to the occupied
    // A04, then moves to the free A03. The figures expected in A03 therefore include what the
    // merge brought.
    void mergeAndMove()
    {
        TestFixture fx;
        AddRoom(fx, QStringLiteral("A01"), RoomState::Occupied, 3, Money::fromYuan(100).raw());
        AddRoom(fx, QStringLiteral("A02"), RoomState::Occupied, 2, Money::fromYuan(50).raw());
        AddRoom(fx, QStringLiteral("A03"), RoomState::Free);
        AddRoom(fx, QStringLiteral("A04"), RoomState::Occupied, 1);
        {
            Transaction tx;
            // The guest count is stored as passed, 5, and not added to the 2 already there. The
            // deposits are added by the ledger: 100 + 50 = 150 yuan.
            QVERIFY(MergeOccupation(QStringLiteral("A01"), QStringLiteral("A02"), 5));
            tx.commit();
        }
        QCOMPARE(Field(fx, QStringLiteral("A01"), QStringLiteral("fjzt")).toString(), RoomStateWord(RoomState::Free));
        // Passes for an empty text and for SQL NULL alike, since both read as an empty string.
        QCOMPARE(Field(fx, QStringLiteral("A01"), QStringLiteral("zdlsh")).toString(), QString());
        QCOMPARE(Field(fx, QStringLiteral("A01"), QStringLiteral("yjjez")).toLongLong(), 0);
        QCOMPARE(Field(fx, QStringLiteral("A02"), QStringLiteral("xhrs")).toInt(), 5);
        QCOMPARE(Field(fx, QStringLiteral("A02"), QStringLiteral("yjjez")).toLongLong(), Money::fromYuan(150).raw());

        // A room change needs a free target: an occupied one keeps its own party.
        {
            Transaction tx;
            // This block ends without a commit, and its scope closes the transaction before the
            // next one is opened.
            QVERIFY(!MoveOccupation(QStringLiteral("A02"), QStringLiteral("A04")));
        }
        QCOMPARE(Field(fx, QStringLiteral("A04"), QStringLiteral("xhrs")).toInt(), 1);
        {
            Transaction tx;
            QVERIFY(MoveOccupation(QStringLiteral("A02"), QStringLiteral("A03")));
            tx.commit();
        }
        QCOMPARE(Field(fx, QStringLiteral("A02"), QStringLiteral("fjzt")).toString(), RoomStateWord(RoomState::Free));
        QCOMPARE(Field(fx, QStringLiteral("A03"), QStringLiteral("fjzt")).toString(),
            RoomStateWord(RoomState::Occupied));
        // The bill number moves with the party, so A03 now carries the one seeded for A02.
        QCOMPARE(Field(fx, QStringLiteral("A03"), QStringLiteral("zdlsh")).toString(), QStringLiteral("Z-A02"));
        QCOMPARE(Field(fx, QStringLiteral("A03"), QStringLiteral("xhrs")).toInt(), 5);
        QCOMPARE(Field(fx, QStringLiteral("A03"), QStringLiteral("yjjez")).toLongLong(), Money::fromYuan(150).raw());
        // The opening's times travel as stored.
        QCOMPARE(Field(fx, QStringLiteral("A03"), QStringLiteral("djsj")).toString(), QStringLiteral("2026-12-20 19:30:00"));
        // The seeded rq has a time part, which a move must keep. An opening writes the date alone,
        // as occupyWritesDatesAsText shows.
        QCOMPARE(Field(fx, QStringLiteral("A03"), QStringLiteral("rq")).toString(), QStringLiteral("2026-12-20 00:00:00"));
    }

    void occupyWritesDatesAsText()
    {
        TestFixture fx;
        // The room starts as booked, so opening it must work from that state too.
        AddRoom(fx, QStringLiteral("A01"), RoomState::Booked);
        RoomOpening o;
        o.billNumber = QStringLiteral("Z-9");
        o.guests = 4;
        o.deposit = Money::fromYuan(200);
        // Five minutes past midnight: rq must take this moment's own calendar date, 2026-12-21,
        // and djsj must keep the leading zeros of 00:05:01.
        o.openedAt = QDateTime(QDate(2026, 12, 21), QTime(0, 5, 1));
        Transaction tx;
        OccupyRoom(QStringLiteral("A01"), o);
        tx.commit();
        QCOMPARE(Field(fx, QStringLiteral("A01"), QStringLiteral("fjzt")).toString(),
            RoomStateWord(RoomState::Occupied));
        QCOMPARE(Field(fx, QStringLiteral("A01"), QStringLiteral("rq")).toString(), QStringLiteral("2026-12-21"));
        QCOMPARE(Field(fx, QStringLiteral("A01"), QStringLiteral("djsj")).toString(), QStringLiteral("2026-12-21 00:05:01"));
        // AddRoom gives tzts no value, yet it must read 否 once the room is opened.
        QCOMPARE(Field(fx, QStringLiteral("A01"), QStringLiteral("tzts")).toString(), QStringLiteral("否"));
    }

    // A failed write is logged once under the ledger's category with its operation, and passed on.
    void failureLogged()
    {
        TestFixture fx;
        // The trigger fires on updates only, so the insert in AddRoom still succeeds after it is
        // created.
        fx.exec(QStringLiteral("create trigger refuse before update on ftb begin select raise(abort, 'refused'); end"));
        AddRoom(fx, QStringLiteral("A01"), RoomState::Occupied);
        // Must come before the call that logs. Qt Test fails the test if the expected message
        // never arrives, so this also proves that the line is written. The ^ requires the line to
        // start with the operation, as this transaction has no use-case name.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^room freeing failed:.*refused")));
        Transaction tx;
        QVERIFY_THROWS_EXCEPTION(DbError, FreeRoom(QStringLiteral("A01")));
    }

    // Inside a use case's transaction the ledger's line names the use case, and the caller's failure
    // text logs nothing more: one failure, one line.
    void failureLoggedOnceForItsUseCase()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("create trigger refuse before update on ftb begin select raise(abort, 'refused'); end"));
        AddRoom(fx, QStringLiteral("A01"), RoomState::Occupied);
        // Static because the handler is a plain function pointer, so the lambda cannot capture a
        // local. It outlives the call and is therefore cleared first.
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { lines << text; });
        QString shown;
        try {
            Transaction tx(QStringLiteral("checkout"));
            FreeRoom(QStringLiteral("A01"));
        } catch (const DbError&) {
            // By now the transaction has been destroyed by unwinding, so anything it logged on the
            // way out is in the list as well. If nothing was thrown, shown stays empty and the
            // first comparison fails.
            shown = FailureText(QStringLiteral("失败"), std::current_exception(), lcCore, "checkout");
        }
        // Restored before the comparisons, because a failing QCOMPARE returns from the test at
        // once and would leave this handler installed.
        qInstallMessageHandler(previous);
        QCOMPARE(shown, QStringLiteral("失败"));
        // Comparing the whole list catches a second line as well as a wrong one.
        QCOMPARE(lines, QStringList {QStringLiteral("checkout: room freeing failed: refused")});
    }
};

KARVEX_TEST(TestRooms)
#include "test_rooms.moc"
