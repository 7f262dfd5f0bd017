// The category filter of the item pickers: "所有类别" and the subcategories the charge items use.
#pragma once

class QComboBox;

// Fills the box with "所有类别" and every subcategory of sfxmb in order, and selects the first entry.
void FillItemCategoryCombo(QComboBox* box);
