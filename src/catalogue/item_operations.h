// Charge items and their stock rows: the writes shared by the item screens, the import and the grid.
#pragma once

#include <QString>
#include <QVariantMap>

#include "core/money.h"

class BoundRow;

struct ItemValues {
    QString itemName; // xmmc
    QString category; // dl
    QString subcategory; // xl
    QString unit; // dw
    Money costPrice; // cbdj
    Money salePrice; // yhhdj
    Money staffCommission; // ygtc
    bool tracksStock = false; // sfcykc
    bool earnsPoints = false; // sfcyjf
    bool takesDiscount = false; // sfcyyf
    QString quickCode; // pyjsm
    QString commissionKind; // sftc
};

// The stock row of a stock-tracked item, keyed on its name: updated when it exists, else created
// with quantity 0. A unit too long for the stock row throws DbError naming it.
void UpsertStockRow(
    const QString& itemName, const QString& category, const QString& quickCode, const QString& unit, Money price);

// The item row alone (xh 1), for writers inside their own transaction.
void InsertItemRow(const ItemValues& v);
// A new item (xh 1) and, when stock-tracked, its stock row: one transaction.
void InsertItem(const ItemValues& v);
// Rewrites the item of that name and, when stock-tracked, its stock row: one transaction.
void UpdateItem(const ItemValues& v);
// The item of that name and its stock row; package lines naming it stay.
void DeleteItemByName(const QString& itemName);
// The item of that iid and the stock row of that name, in one transaction; false on failure.
bool DeleteItemRow(qint64 iid, const QString& itemName);
// True when the typed text is admin's password (checked by the password layer).
bool IsAdminPassword(const QString& typed);
// Every item and every stock row.
void DeleteAllItems();

// Save rule of the item grid's new rows; throws SaveRefused (with the text to show, if any) to refuse.
void CheckNewGridItem(BoundRow& row);
// An edited row of the item grid: fresh quick code, stock row kept in step, then the update.
void PostEditedGridItem(qint64 iid, const QVariantMap& row, const QVariantMap& changed);
// The quick code the item grid stores: upper-case initials of the trimmed name.
QString GridQuickCode(const QString& itemName);

// The filtered item statement of the query screens; the parameters go into params.
QString ItemFilterSql(const QString& select, const QString& name, const QString& code, const QString& category,
    const QString& subcategory, QVariantMap* params);
