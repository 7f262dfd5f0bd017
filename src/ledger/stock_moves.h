// The stock quantity `cpkcb.kcsl` and the stock-out log of goods sold `x_xhckb`: their only writes. The
// catalogue creates, edits, reprices and deletes an item's stock row, the stock query sets its alarm level.
// Moves over many lines are one statement each: the caller names its lines by a query of its own (the
// program's SQL with bound parameters, never typed text). Everything runs inside the caller's transaction.
#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

enum class StockDirection { In, Out };

// Each item's stock moved by the quantity `quantities` gives it: a select of (xmmc, q), one row per item.
void MoveStock(StockDirection direction, const QString& quantities, const QVariantMap& params = {});
// One item's stock moved by a quantity.
void MoveItemStock(StockDirection direction, const QString& item, double quantity);
// Each item's stock set to its counted quantity: `counts` selects (xmmc, q), one row per item.
void SetCountedStock(const QString& counts);

// The goods a bill sold, logged as taken out of stock on `day`: `soldLines` selects (xmmc, dw, fjh, fjmc,
// sl, je) in the log's order.
void LogSoldGoods(const QString& soldLines, const QVariantMap& params, const QDate& day, const QString& billNumber);
// Removals of stock rows with the quantity they hold: one item's row (the catalogue deleting the item or its
// stock keeping, the stock query), and every row whose item is no longer in the catalogue.
void DeleteStockRow(const QString& itemName);
void RemoveStockRowsWithoutItem();

// A reopened bill's goods back in stock, exactly as its stock-out log took them out; the log rows go.
void ReturnSoldGoods(const QString& billNumber);
