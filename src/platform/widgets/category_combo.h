// The filter boxes of the pickers: an entry for everything, then the values to filter on.
#pragma once

class QComboBox;
class QString;

// Fills the box with `allEntry` and then the column of every row of the statement, and selects the first entry.
void FillFilterCombo(QComboBox* box, const QString& allEntry, const QString& sql, const QString& column);
// "所有类别" and every subcategory of sfxmb in order.
void FillItemCategoryCombo(QComboBox* box);
