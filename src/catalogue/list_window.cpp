// A catalogue list screen: a button bar over a read-only list, rows added and edited through dialogs.
#include "catalogue/list_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/catalogue_input.h"
#include "core/globals.h"
#include "platform/widgets/form_builders.h"

// Builds the common frame of the catalogue list screens and leaves both dialogs to the subclass.
// The constructor makes the bar and the list model but no grid, so addGrid has to run before
// reload or editRow, which use the grid pointer. The global CurIid carries the selection: a click
// stores the row's iid there, and reload looks for it again after refreshing.
CatalogueListWindow::CatalogueListWindow(const char* objectName, const QString& title, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(title);
    m_layout = new QVBoxLayout(this);
    m_bar = new QHBoxLayout();
    m_layout->addLayout(m_bar);
    m_list = new CatalogueListModel(this);
}

void CatalogueListWindow::addGrid(const char* gridName, QAbstractItemModel* shown)
{
    m_grid = new CatalogueListView(this);
    m_grid->setObjectName(QString::fromLatin1(gridName));
    m_grid->setModel(shown);
    m_layout->addWidget(m_grid);
    // The row is taken from the grid, not from the clicked index, which belongs to the shown model
    // and that may be a view over m_list.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex&) {
        CurIid = m_list->rawValue(m_grid->currentRowIndex(), QStringLiteral("iid")).toLongLong();
    });
}

QPushButton* CatalogueListWindow::addBarButton(const char* objectName, const QString& caption)
{
    QPushButton* b = MakeButton(this, objectName, caption);
    m_bar->addWidget(b);
    return b;
}

void CatalogueListWindow::closeWindow()
{
    CloseScreen(this);
}

void CatalogueListWindow::reload()
{
    m_list->refresh();
    m_grid->locate(QStringLiteral("iid"), CurIid);
}

void CatalogueListWindow::addRow()
{
    runAddDialog();
}

void CatalogueListWindow::editRow()
{
    const int row = m_grid->currentRowIndex();
    if (m_list->rowCount() == 0 || row < 0)
        return;
    runEditDialog(m_list->rawValue(row, QStringLiteral("iid")).toLongLong());
    // Runs after a cancelled dialog too, because runEditDialog reports nothing back.
    reload();
}
