// The catalogue lists written to .xls files.
#pragma once

class QTableView;

// Writes the visible columns of a list grid to an .xls file and opens its folder.
void ExportListGrid(QTableView* grid);
