// Grid cells drawn from kept text layouts: they look as the style draws them and fit columns alike.
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <functional>

#include "platform/widgets/plain_text_cells.h"
#include "support/fixture.h"

// Compares PlainTextCells with the standard item delegate, pixel by pixel for painting and number
// by number for column widths and row heights. Each test builds a small grid, lets one delegate
// draw or measure it, then has the other do the same under equal conditions. The metatype
// declaration lets an item pointer travel as a column of test data. Painting is checked a second
// time, and again after a font change, because the delegate keeps its text layouts between paints.
Q_DECLARE_METATYPE(QStandardItem*)

namespace {

// A grid of two columns: the case's cell in the first row, plain neighbours around it.
struct Grid {
    // The model is declared before the view, so it is destroyed after it and the view never
    // outlives its data. The third row stays without items.
    QStandardItemModel model {3, 2};
    QTableView view;
    explicit Grid(QStandardItem* cell)
    {
        // The model takes ownership of the cell, so an item can serve one grid only. That is why
        // each data row creates its own.
        model.setItem(0, 0, cell);
        model.setItem(0, 1, new QStandardItem(QStringLiteral("2026-12-20 20:01:02")));
        model.setItem(1, 0, new QStandardItem(QStringLiteral("青岛啤酒")));
        model.setItem(1, 1, new QStandardItem(QStringLiteral("12.50")));
        view.setModel(&model);
        view.resize(420, 160);
    }
};

QStandardItem* Item(const QString& text, const std::function<void(QStandardItem*)>& more = {})
{
    auto* item = new QStandardItem(text);
    if (more)
        more(item);
    return item;
}

} // namespace

class TestPlainTextCells : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawnAsTheStyleDrawsThem_data()
    {
        QTest::addColumn<QStandardItem*>("cell");
        QTest::addColumn<int>("width"); // of the first column; 0: as it is
        QTest::addColumn<QString>("state"); // "selected", "disabled" or empty
        QTest::newRow("latin") << Item("Room A01") << 0 << QString();
        QTest::newRow("chinese") << Item("果盘（大）") << 0 << QString();
        QTest::newRow("selected row") << Item("小吃") << 0 << QStringLiteral("selected");
        QTest::newRow("red text") << Item("退单", [](QStandardItem* i) { i->setForeground(QColor(Qt::red)); }) << 0
                                  << QString();
        QTest::newRow("red text selected") << Item("退单", [](QStandardItem* i) { i->setForeground(QColor(Qt::red)); })
                                           << 0 << QStringLiteral("selected");
        QTest::newRow("right aligned") << Item("1,234.00", [](QStandardItem* i) {
            i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }) << 0 << QString();
        QTest::newRow("centred top") << Item("居中", [](QStandardItem* i) {
            i->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        }) << 0 << QString();
        // The value is a double and not text, so the delegate has to turn it into text just as the
        // style would.
        QTest::newRow("number") << Item(QString(), [](QStandardItem* i) { i->setData(1234567.5, Qt::DisplayRole); })
                                << 0 << QString();
        QTest::newRow("disabled") << Item("小吃") << 0 << QStringLiteral("disabled");
        // With no text to draw, only the selected background is left to compare.
        QTest::newRow("empty") << Item(QString()) << 0 << QStringLiteral("selected");
        QTest::newRow("too narrow: elided") << Item("一个很长很长很长的项目名称") << 60 << QString();
        // A negative width asks for the column to be fitted to its contents. With no room to
        // spare, a pixel's difference in measuring would cut the text short.
        QTest::newRow("just fits") << Item("ABCDEFGH") << -1 << QString();
        QTest::newRow("two lines") << Item("第一行\n第二行") << 0 << QString();
        QTest::newRow("own font") << Item("大字", [](QStandardItem* i) {
            QFont f = i->font();
            f.setPointSize(16);
            i->setFont(f);
        }) << 0 << QString();
    }
    void drawnAsTheStyleDrawsThem()
    {
        QFETCH(QStandardItem*, cell);
        QFETCH(int, width);
        QFETCH(QString, state);
        Grid grid(cell);
        if (width < 0) // the column as wide as the text needs, nothing to spare
            grid.view.resizeColumnToContents(0);
        else if (width > 0)
            grid.view.setColumnWidth(0, width);
        if (state == "selected")
            grid.view.selectRow(0);
        grid.view.setEnabled(state != "disabled");
        // The reference is taken first, with the delegate the view came with. Size, selection and
        // enabled state are already set, so only the delegate differs in the next picture.
        const QImage styled = grid.view.grab().toImage();
        // The view does not own a delegate it is given; being its parent is what gets this one
        // deleted.
        grid.view.setItemDelegate(new PlainTextCells(&grid.view));
        QCOMPARE(grid.view.grab().toImage(), styled);
        // and again from the kept layouts
        QCOMPARE(grid.view.grab().toImage(), styled);
    }

    void fontChangedAfterAPaint()
    {
        Grid grid(Item("Room A01"));
        grid.view.setItemDelegate(new PlainTextCells(&grid.view));
        // The picture is thrown away. This paint is only there to make the delegate keep layouts
        // in the old font, which must not turn up after the change.
        grid.view.grab();
        QFont f = grid.view.font();
        f.setPointSize(f.pointSize() + 6);
        f.setFamily(QStringLiteral("C059")); // a family that has a leading, where it is installed
        grid.view.setFont(f);
        const QImage plain = grid.view.grab().toImage();
        // The order is reversed here: the kept layouts have to exist before the font changes, so
        // the standard delegate supplies the reference last.
        grid.view.setItemDelegate(new QStyledItemDelegate(&grid.view));
        QCOMPARE(plain, grid.view.grab().toImage());
    }

    void columnsFittedAsTheStyleFitsThem()
    {
        // Two grids are used, so that each is fitted from the same starting sizes and neither sees
        // what the other set.
        Grid styled(Item("一个很长的项目名称 Room A01"));
        styled.view.resizeColumnsToContents();
        styled.view.resizeRowsToContents();
        Grid plain(Item("一个很长的项目名称 Room A01"));
        plain.view.setItemDelegate(new PlainTextCells(&plain.view));
        plain.view.resizeColumnsToContents();
        plain.view.resizeRowsToContents();
        for (int c = 0; c < 2; ++c)
            QCOMPARE(plain.view.columnWidth(c), styled.view.columnWidth(c));
        // The third row has no items, so this also covers the height of an empty row.
        for (int r = 0; r < 3; ++r)
            QCOMPARE(plain.view.rowHeight(r), styled.view.rowHeight(r));
    }
};

KARVEX_TEST(TestPlainTextCells)
#include "test_plain_text_cells.moc"
