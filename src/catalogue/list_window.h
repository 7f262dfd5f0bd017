// A catalogue list screen: a button bar over a read-only list, rows added and edited through dialogs.
#pragma once

#include <QWidget>

class QAbstractItemModel;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class CatalogueListModel;
class CatalogueListView;

class CatalogueListWindow : public QWidget {
    Q_OBJECT
public Q_SLOTS:
    // Reloads the list and keeps the row of CurIid current.
    void reload();
    // The add dialog; it reloads the list itself after every row it saves.
    void addRow();
    // The edit dialog on the current row, then the list again; nothing on an empty list.
    void editRow();

protected:
    CatalogueListWindow(const char* objectName, const QString& title, QWidget* parent);
    // The grid under the bar, over the list itself or a view of it; made after the buttons, which
    // come first in the focus order.
    void addGrid(const char* gridName, QAbstractItemModel* shown);
    virtual void runAddDialog() = 0;
    virtual void runEditDialog(qint64 iid) = 0;
    // A button at the end of the bar.
    QPushButton* addBarButton(const char* objectName, const QString& caption);
    // Closes the screen with its frame.
    void closeWindow();

    QVBoxLayout* m_layout;
    QHBoxLayout* m_bar;
    CatalogueListModel* m_list;
    CatalogueListView* m_grid = nullptr;
};
