// A small stock for the stock tests: stock-kept items with their stock rows, and the stock's ledger.
#pragma once

#include <QString>

// A stock-kept item of the catalogue (sfxmb) with its stock row (cpkcb).
void SeedStockItem(const QString& name, const QString& category, const QString& code, double stock = 0,
    double alarm = 0, double costYuan = 2);
double StockOf(const QString& item);

// Stock as the documents account for it: "正常" stock-in − "正常" stock-out − goods sold at checkout
// + the stocktaking correction (the count minus the stock just before each 盘点完成).
double LedgerStock(const QString& item, double stocktakingCorrection = 0);
