// The item query's result written to an .xls file.
#pragma once

class ItemFilterPanel;
class QWidget;

// The item query's result as a matrix of texts, to a file the user names ("收费项目明细").
void ExportItemQuery(ItemFilterPanel* panel, QWidget* parent);
