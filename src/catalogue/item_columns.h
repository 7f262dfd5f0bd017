// The columns of the charge-item table as the item screens and the export show them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "catalogue/bound_grid.h"

// The screens that show charge items; each shows a subset of the one column table.
enum class ItemScreen { List, Query, SetupGrid, PriceAdjustment, Export };

struct ItemColumn {
    QString field; // column of sfxmb
    QString title; // its title on that screen
    GridColumn::Kind kind; // text, whole number, amount or yes/no flag
    QString pickTable; // lookup table of the set-up grid's pick list, if any
    QString pickColumn;
};

// The columns a screen shows, in their order.
QList<ItemColumn> ItemColumnsOf(ItemScreen screen);
// The fields of those columns.
QStringList ItemFieldsOf(ItemScreen screen);
// Their titles.
QStringList ItemTitlesOf(ItemScreen screen);
// The fields that are yes/no flags.
QStringList ItemFlagFieldsOf(ItemScreen screen);
