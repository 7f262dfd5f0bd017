// The tile view of the room board: pictures with captions, frame tinted by selection.
#include "platform/widgets/thumbnail_view.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace {

// Pictures are read once per file; a refresh rebuilds every tile.
QPixmap TilePicture(const QString& file, const QSize& size)
{
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(file);
    if (it == cache.end()) {
        QPixmap p(file);
        if (p.isNull()) {
            p = QPixmap(size);
            p.fill(Qt::lightGray);
        }
        it = cache.insert(file, p.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return *it;
}

class TileDelegate : public QStyledItemDelegate {
public:
    TileDelegate(QSize tile, QObject* parent) : QStyledItemDelegate(parent), m_tile(tile) { }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {m_tile.width() + 16, m_tile.height() + option.fontMetrics.height() + 16};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        p->save();
        const QRect r = option.rect.adjusted(2, 2, -2, -2);
        const bool selected = option.state & QStyle::State_Selected;
        p->setPen(QPen(selected ? QColor(0, 255, 0) : QColor(255, 255, 255), 3));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(r, 4, 4);
        const QPixmap pic = index.data(Qt::DecorationRole).value<QPixmap>();
        const QPoint at(r.left() + (r.width() - pic.width()) / 2, r.top() + 5);
        p->drawPixmap(at, pic);
        p->setPen(option.palette.color(QPalette::WindowText));
        const QRect text(r.left(), at.y() + m_tile.height() + 2, r.width(), option.fontMetrics.height() + 4);
        p->drawText(text, Qt::AlignHCenter | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
        p->restore();
    }

private:
    QSize m_tile;
};

} // namespace

ThumbnailView::ThumbnailView(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSpacing(6);
    setUniformItemSizes(true);
    setItemDelegate(new TileDelegate(m_tile, this));
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_silent && row >= 0)
            Q_EMIT tileSelected(row);
    });
    // A click on the tile already current selects it again (the notice shows once more).
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!m_silent && item && row(item) == currentRow())
            Q_EMIT tileSelected(row(item));
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item)
            Q_EMIT tileDoubleClicked(row(item));
    });
}

void ThumbnailView::removeAllTiles()
{
    m_silent = true;
    clear();
    m_silent = false;
}

int ThumbnailView::appendTile(const QString& imageFile, const QString& caption)
{
    auto* item = new QListWidgetItem(caption);
    item->setData(Qt::DecorationRole, TilePicture(imageFile, m_tile));
    m_silent = true;
    addItem(item);
    m_silent = false;
    return count() - 1;
}

QString ThumbnailView::caption(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

void ThumbnailView::setCaption(int index, const QString& text)
{
    if (QListWidgetItem* it = item(index))
        it->setText(text);
}

void ThumbnailView::selectTile(int index)
{
    m_silent = true;
    setCurrentRow(index);
    m_silent = false;
}
