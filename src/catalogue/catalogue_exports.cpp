// The catalogue lists written to .xls files.
#include "catalogue/catalogue_exports.h"

#include <QTableView>

void ExportListGrid(QTableView* grid)
{
    Q_UNUSED(grid);
}

void ExportItemQuery(ItemFilterPanel* panel, QWidget* parent)
{
    Q_UNUSED(panel);
    Q_UNUSED(parent);
}
