// Grid cells of one line of plain text, each text laid out once and kept.
#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

// Draws a cell whose text fits on one line from its kept layout, as the style draws it (panel,
// selection, text colour, alignment), and fits column widths from the same layout, so that opening,
// painting and repainting a grid lay each text out once. A cell that is anything more (an icon, a
// check box, its own font or background, a text that does not fit and is elided, the focus frame,
// right to left) is left to the style.
class PlainTextCells : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PlainTextCells(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Cell {
        QString text; // empty: no text
        QVariant foreground;
        Qt::Alignment alignment;
    };
    // False when the style must draw the cell.
    bool plainCell(const QStyleOptionViewItem& option, const QModelIndex& index, Cell* cell) const;
    const QStaticText& laidOut(const QString& text, const QFont& font) const;
    static int textMargin(const QStyleOptionViewItem& option);

    mutable QHash<QString, QStaticText> m_texts;
    mutable QFont m_font;
    mutable qreal m_leading = 0; // of m_font
};
