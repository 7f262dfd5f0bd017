// The catalogue lists written to .xls files.
#pragma once

class QTableView;

// Writes the visible columns of a list grid to an .xls file and opens its folder.
void ExportListGrid(QTableView* grid);

class ItemFilterPanel;
class QWidget;

// The item query's result as a matrix of texts, to a file the user names ("收费项目明细").
void ExportItemQuery(ItemFilterPanel* panel, QWidget* parent);
