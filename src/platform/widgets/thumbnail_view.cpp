// The tile view of the room board: pictures with captions, frame tinted by selection.
#include "platform/widgets/thumbnail_view.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <optional>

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

// The view's background when it is one opaque colour: a tile drawn on it is copied rather than blended,
// several times faster. None when a style sheet or a pattern may paint it otherwise.
std::optional<QColor> PlainBackground(const QStyleOptionViewItem& option)
{
    const auto* view = qobject_cast<const QAbstractScrollArea*>(option.widget);
    const QWidget* viewport = view ? view->viewport() : nullptr;
    if (!viewport || !viewport->autoFillBackground() || viewport->testAttribute(Qt::WA_StyleSheet))
        return std::nullopt;
    const QBrush brush = viewport->palette().brush(viewport->backgroundRole());
    if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255)
        return std::nullopt;
    return brush.color();
}

// The frame and the picture of one tile, at r inside the tile's rectangle.
void DrawFramedPicture(QPainter* p, const QRect& r, bool selected, const QPixmap& pic)
{
    p->setPen(QPen(selected ? QColor(0, 255, 0) : QColor(255, 255, 255), 3));
    p->setBrush(Qt::NoBrush);
    p->drawRoundedRect(r, 4, 4);
    p->drawPixmap(r.left() + (r.width() - pic.width()) / 2, r.top() + 5, pic);
}

// The caption below a tile's picture, in the painter's pen and font.
void DrawCaption(QPainter* p, const QRect& r, const QString& caption)
{
    p->drawText(r, Qt::AlignHCenter | Qt::AlignTop, caption);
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
        const QRect r = option.rect.adjusted(2, 2, -2, -2);
        const bool selected = option.state & QStyle::State_Selected;
        const QPixmap pic = index.data(Qt::DecorationRole).value<QPixmap>();
        const QString caption = index.data(Qt::DisplayRole).toString();
        const QColor ink = option.palette.color(QPalette::WindowText);
        const QRect text(r.left(), r.top() + 5 + m_tile.height() + 2, r.width(), option.fontMetrics.height() + 4);
        if (p->worldTransform().type() <= QTransform::TxTranslate) {
            const std::optional<QColor> background = PlainBackground(option);
            const QPixmap& framed = framedPicture(p, option.rect.size(), selected, pic, background);
            p->drawPixmap(option.rect.topLeft(), framed);
            // On a plain background the caption's strip is the framed picture's: drawn once with it, then copied.
            const QPixmap* strip
                = background ? captionStrip(p, framed, text.translated(-option.rect.topLeft()), caption, ink) : nullptr;
            if (strip) {
                p->drawPixmap(text.topLeft(), *strip);
                return;
            }
        } else { // scaled or turned: drawn afresh, so that it stays sharp
            p->save();
            DrawFramedPicture(p, r, selected, pic);
            p->restore();
        }
        const QPen pen = p->pen();
        p->setPen(ink);
        DrawCaption(p, text, caption);
        p->setPen(pen);
    }

private:
    struct FrameKey {
        qint64 picture;
        bool selected;
        QSize size;
        qreal pixelRatio;
        int hints;
        QRgb background; // 0: none, the tile is blended
        bool operator==(const FrameKey&) const = default;
    };
    friend size_t qHash(const FrameKey& k, size_t seed = 0)
    {
        return qHashMulti(
            seed, k.picture, k.selected, k.size.width(), k.size.height(), k.pixelRatio, k.hints, k.background);
    }
    // A tile's frame and picture are the same on every tile of one picture, selection and size: drawn once,
    // then copied, since a board shows a few pictures on many tiles. Pictures are scaled to fit the tile.
    const QPixmap& framedPicture(
        QPainter* p, const QSize& tile, bool selected, const QPixmap& pic, std::optional<QColor> background) const
    {
        const qreal ratio = p->device() ? p->device()->devicePixelRatioF() : 1.0;
        const FrameKey key {
            pic.cacheKey(), selected, tile, ratio, int(p->renderHints()), background ? background->rgba() : 0};
        if (auto it = m_frames.constFind(key); it != m_frames.cend())
            return *it;
        if (m_frames.size() >= 16) { // the tile size changed, or pictures came and went
            m_frames.clear();
            m_captions.clear();
        }
        QPixmap framed(tile * ratio);
        framed.setDevicePixelRatio(ratio);
        framed.fill(background.value_or(Qt::transparent));
        QPainter q(&framed);
        q.setRenderHints(p->renderHints());
        // two pixels in from the tile's edge, as the frame is drawn: the pen's half width stays inside
        DrawFramedPicture(&q, QRect(QPoint(0, 0), tile).adjusted(2, 2, -2, -2), selected, pic);
        q.end();
        return *m_frames.insert(key, framed);
    }

    struct CaptionKey {
        qint64 framed;
        QString caption;
        QRect strip;
        QRgb ink;
        bool operator==(const CaptionKey&) const = default;
    };
    friend size_t qHash(const CaptionKey& k, size_t seed = 0)
    {
        return qHashMulti(
            seed, k.framed, k.caption, k.strip.x(), k.strip.y(), k.strip.width(), k.strip.height(), k.ink);
    }
    // A caption laid out and drawn over its strip of the framed picture, once per caption and picture, since
    // a refresh repaints every tile and the text's layout was the most of a tile's paint. None when the
    // strip would not come out as the painter draws it (another resolution or a font of its own).
    const QPixmap* captionStrip(
        QPainter* p, const QPixmap& framed, const QRect& strip, const QString& caption, const QColor& ink) const
    {
        const QFont& font = p->font();
        if (font != m_captionFont) {
            m_captions.clear();
            m_captionFont = font;
        }
        const CaptionKey key {framed.cacheKey(), caption, strip, ink.rgba()};
        if (auto it = m_captions.constFind(key); it != m_captions.cend())
            return it->isNull() ? nullptr : &*it;
        if (m_captions.size() >= 1024) // several boards' worth of rooms
            m_captions.clear();
        const qreal ratio = framed.devicePixelRatio();
        QPixmap drawn;
        if (p->device() && p->device()->logicalDpiY() == framed.logicalDpiY()) {
            drawn = framed.copy(QRect(strip.topLeft() * ratio, strip.size() * ratio));
            drawn.setDevicePixelRatio(ratio);
            QPainter q(&drawn);
            q.setRenderHints(p->renderHints());
            q.setFont(font);
            q.setPen(ink);
            DrawCaption(&q, QRect(QPoint(0, 0), strip.size()), caption);
        }
        const QPixmap& kept = *m_captions.insert(key, drawn);
        return kept.isNull() ? nullptr : &kept;
    }

    QSize m_tile;
    mutable QHash<FrameKey, QPixmap> m_frames;
    mutable QHash<CaptionKey, QPixmap> m_captions;
    mutable QFont m_captionFont;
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

void ThumbnailView::showTiles(const QList<Tile>& tiles)
{
    m_silent = true;
    setUpdatesEnabled(false);
    selectionModel()->clear();
    while (count() > tiles.size())
        delete takeItem(count() - 1);
    for (int i = 0; i < tiles.size(); ++i) {
        const QPixmap picture = TilePicture(tiles[i].imageFile, m_tile);
        if (QListWidgetItem* kept = item(i)) {
            if (kept->text() != tiles[i].caption)
                kept->setText(tiles[i].caption);
            if (kept->data(Qt::DecorationRole).value<QPixmap>().cacheKey() != picture.cacheKey())
                kept->setData(Qt::DecorationRole, picture);
        } else {
            auto* added = new QListWidgetItem(tiles[i].caption);
            added->setData(Qt::DecorationRole, picture);
            addItem(added);
        }
    }
    setUpdatesEnabled(true);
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
