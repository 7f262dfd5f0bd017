// A view of picture tiles with a caption below each, framed white, the selected one green.
#pragma once

#include <QListWidget>
#include <QString>

class ThumbnailView : public QListWidget {
    Q_OBJECT
public:
    explicit ThumbnailView(QWidget* parent = nullptr);

    struct Tile {
        QString imageFile;
        QString caption;
    };
    // Shows these tiles as removing every tile and appending them would, none selected; the tiles that
    // stay as they were are kept, so that a refresh in which a few rooms change changes a few tiles.
    void showTiles(const QList<Tile>& tiles);
    void removeAllTiles();
    // Appends a tile whose picture is read from the file (a grey tile when it cannot be read).
    int appendTile(const QString& imageFile, const QString& caption);
    int tileCount() const { return count(); }
    QString caption(int index) const;
    void setCaption(int index, const QString& text);
    // Selects a tile without raising tileSelected.
    void selectTile(int index);
    void suspendPainting() { setUpdatesEnabled(false); }
    void resumePainting() { setUpdatesEnabled(true); }
    QSize tileSize() const { return m_tile; }

Q_SIGNALS:
    void tileSelected(int index); // by the user, mouse or keyboard
    void tileDoubleClicked(int index);

private:
    QSize m_tile {96, 72};
    bool m_silent = false;
};
