// The tile view: showing a new set of tiles keeps the unchanged ones, and the view then is as if every
// tile had been removed and the new ones appended.
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "platform/widgets/thumbnail_view.h"
#include "support/fixture.h"

namespace {

using Tiles = QList<ThumbnailView::Tile>;

// Captions count up from R100, and tiles 1, 4, 7 and so on show the taken picture. Equal arguments
// give equal tiles, so a shorter or longer set agrees with another one as far as both reach.
Tiles Rooms(const QString& folder, int count)
{
    Tiles tiles;
    for (int i = 0; i < count; ++i)
        tiles.append({folder + (i % 3 == 1 ? QStringLiteral("/taken.png") : QStringLiteral("/free.png")),
            QStringLiteral("R%1 大包").arg(100 + i)});
    return tiles;
}

// A view scrolled down to its selected tile, where it has one.
struct Board {
    ThumbnailView view;
    explicit Board(const Tiles& tiles)
    {
        // The small fixed size makes 60 tiles overflow, so there is a scroll position that can be
        // compared.
        view.resize(360, 240);
        view.show();
        for (const auto& t : tiles)
            view.appendTile(t.imageFile, t.caption);
        // Sets of up to 40 tiles have no row 40, so such a board starts without a selection and
        // unscrolled.
        if (view.tileCount() > 40) {
            view.selectTile(40);
            view.scrollToItem(view.item(40));
        }
        // Lets layout and painting finish, so that later changes start from a settled view.
        QApplication::processEvents();
    }
};

} // namespace

Q_DECLARE_METATYPE(Tiles)

class TestThumbnailView : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
private Q_SLOTS:
    void initTestCase()
    {
        // Two plain colours make a wrong or stale picture show up in the pixel comparison.
        for (const auto& [file, colour] : {std::pair {"free.png", QColor(Qt::green)}, {"taken.png", QColor(Qt::red)}}) {
            QImage picture(96, 72, QImage::Format_RGB32);
            picture.fill(colour);
            QVERIFY(picture.save(m_dir.filePath(QLatin1String(file))));
        }
    }

    void shownAsIfRemovedAndAppended_data()
    {
        QTest::addColumn<Tiles>("next");
        const Tiles rooms = Rooms(m_dir.path(), 60);
        // Even an identical set has to lose the selection and scroll position, as removing all
        // tiles would.
        QTest::newRow("the same") << rooms;
        Tiles renamed = rooms;
        renamed[41].caption = QStringLiteral("R141 小包");
        QTest::newRow("a caption changed") << renamed;
        Tiles taken = rooms;
        taken[40].imageFile = m_dir.filePath(QStringLiteral("taken.png"));
        // This file does not exist, so both ways must also agree on how a tile without a picture
        // looks.
        taken[42].imageFile = m_dir.filePath(QStringLiteral("missing.png"));
        QTest::newRow("pictures changed") << taken;
        // The selected tile 40 is among those that go.
        QTest::newRow("fewer") << rooms.mid(0, 30);
        QTest::newRow("more") << Rooms(m_dir.path(), 80);
        QTest::newRow("none") << Tiles();
    }
    void shownAsIfRemovedAndAppended()
    {
        QFETCH(Tiles, next);
        const Tiles rooms = Rooms(m_dir.path(), 60);
        // Both boards start out alike. One takes the plain road of removing and appending and
        // serves as the model; the other goes through showTiles and must end up the same.
        Board rebuilt(rooms);
        Board kept(rooms);

        rebuilt.view.removeAllTiles();
        rebuilt.view.suspendPainting();
        for (const auto& t : next)
            rebuilt.view.appendTile(t.imageFile, t.caption);
        rebuilt.view.resumePainting();
        kept.view.showTiles(next);
        QApplication::processEvents();

        QCOMPARE(kept.view.tileCount(), rebuilt.view.tileCount());
        for (int i = 0; i < next.size(); ++i)
            QCOMPARE(kept.view.caption(i), rebuilt.view.caption(i));
        QCOMPARE(kept.view.currentRow(), rebuilt.view.currentRow());
        QCOMPARE(kept.view.selectedItems().size(), rebuilt.view.selectedItems().size());
        QCOMPARE(kept.view.verticalScrollBar()->value(), rebuilt.view.verticalScrollBar()->value());
        // Comparing the pixels finds what the getters do not tell, such as an old picture or a
        // highlight left on a kept tile.
        QCOMPARE(kept.view.grab().toImage(), rebuilt.view.grab().toImage());
        // and a tile selected afterwards shows as selected
        if (next.size() > 40) {
            // Selecting again checks that the kept tiles were not left in a state where a new
            // selection is no longer drawn.
            kept.view.selectTile(40);
            rebuilt.view.selectTile(40);
            QApplication::processEvents();
            QCOMPARE(kept.view.grab().toImage(), rebuilt.view.grab().toImage());
        }
    }

    void selectionByTheUserIsStillSaid()
    {
        const Tiles rooms = Rooms(m_dir.path(), 10);
        Board board(rooms);
        board.view.showTiles(rooms);
        // The spy starts only after showTiles, so it counts nothing but the user's own selection.
        QSignalSpy said(&board.view, &ThumbnailView::tileSelected);
        board.view.setCurrentRow(3); // as the arrow keys do
        // Exactly one signal: showing the tiles must neither leave signals blocked nor connect
        // them a second time.
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.at(0).at(0).toInt(), 3);
    }
};

KARVEX_TEST(TestThumbnailView)
#include "test_thumbnail_view.moc"
