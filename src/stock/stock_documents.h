// Stock documents: stock-in and stock-out lines, their saves, voids and line deletes, stocktaking,
// and the small changes of the stock list; each change with its stock effect in one transaction.
#pragma once

#include <QDate>
#include <QString>

#include "ledger/stock_moves.h"

enum class StockKind { In, Out };

// The tables and columns of one kind of document.
struct StockKindInfo {
    QString workTable; // cprkb / cpckb
    QString archive; // cprkbbak / cpckbbak
    QString quantity; // rksl / cksl
    QString price; // jhdj / ckdj
    QString amount; // rkje / ckje
    QString date; // rkrq / ckrq
    QString prefix; // "RK" / "CK"
    QString quantityCaption; // "入库数量" / "出库数量"
    QString priceCaption; // "购进单价" / "出库单价"
    QString dateCaption; // "入库日期" / "出库日期"
    QString emptyQuantityMessage;
    StockDirection saves; // In / Out: how a save moves the stock
};
const StockKindInfo& InfoOf(StockKind kind);

// Next document number of the kind: prefix, YYMMDD of the clock, CurUserId, five-digit serial over
// the archive (unsaved lines are not counted).
QString NextStockNumber(StockKind kind);

// What the entry screen gathered for one line; the item fields come from the item list's current row.
struct StockLineInput {
    QString quickCode, itemName, category, unit; // pyjsm, xmmc, cplb, dw
    QString quantityText;
    QString priceText; // empty counts as 0
    QString person; // czy
    QDate date; // invalid: today
    QString number; // djh
    QString receiver; // llr (stock-out only)
};

enum class LineField { None, Quantity, Price };

struct StockLineResult {
    bool stored = false;
    QString message; // to show; empty when stored
    LineField focus = LineField::None;
    bool resetBoxes = false; // the boxes start afresh (stored, or refused by the table's rule)
};

// Adds a line to the work table through its bound table and its save rule.
StockLineResult AddStockLine(StockKind kind, const StockLineInput& in);

enum class StockOutcome { Nothing, Done, Failed };

// Copies every work-table line to the archive, moves the stock by the lines as they stand in the
// table, empties the table; one transaction. Nothing when the table is empty. A failure's cause, for
// the line below the screen's text, goes to `cause` (empty when not known).
StockOutcome SaveStockDocument(StockKind kind, QString* cause = nullptr);

// Voids the document's "正常" lines and gives their stock back; one transaction.
StockOutcome VoidStockDocument(StockKind kind, const QString& number);

// Deletes one "正常" archive line and gives its stock back; Nothing when no such line is left.
StockOutcome DeleteStockLine(StockKind kind, qint64 iid);

// Discards the sheet and fills it with the stock rows of the category (empty: every category).
void TakeStocktakingSnapshot(const QString& category);
// Archives the sheet and sets each item's stock to its counted quantity; Nothing for an empty sheet.
StockOutcome FinishStocktaking();
void SetCountedQuantity(qint64 iid, double counted);

void SetAlarmLevel(const QString& itemName, double level);
