// Member-card accounts and their movements: the card's row (fkb) with its balance and points, the
// consumption vouchers (xhpzhhz), the points rows (xfjfhzb, xs_jfb), the recharge vouchers (czpzb),
// the reissues (gzkgs), the refunds (tkb) and the points exchanges (jfdhmxb). Every writer runs inside
// the caller's transaction.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "core/money.h"

#include <optional>

// A stored-value card pays from its balance; a card without stored value only gives its rate and points.
enum class CardKind { StoredValue, WithoutStoredValue };

// The stored word in fkb.kbz: "是" stored-value, "否" without stored value.
QString CardKindWord(CardKind kind);
// The kind a stored word names; nothing for any other text.
std::optional<CardKind> CardKindOfWord(const QString& word);

// A member card as it was read, with what its type gives.
struct MemberCard {
    QString cardNo; // khkh
    QString holder; // khmc
    QString idNumber; // sfzh
    QString type; // klx
    std::optional<CardKind> kind; // kbz; nothing for a word that names no kind
    Money balance; // ye
    QString storedHash; // mm, a one-way hash
    bool lost = false; // gsb.gsflag "Y"
    bool typeFound = false; // the type is in fyklxb
    double rate = 10; // the type's zk
    double pointsRate = 0; // the type's jfl / 100
    bool needsPassword = false; // the type's sfymm
};

// --- Paying with a card ---

// A card's password checked before the write transaction begins (the check is slow by design): the
// stored hash that the typed password opened. Inside the transaction only that hash is compared again,
// so the typed text is never kept and the write lock never waits for the slow check.
struct VerifiedCardPassword {
    QString cardNo;
    QString openedHash; // empty when no password was verified or it did not open the card
};

// Reads the card and, when its type needs a password (a card whose type is gone needs one), verifies the
// typed text against its stored hash. Reads only; run it outside a transaction, once per click.
VerifiedCardPassword VerifyCardPassword(const QString& cardNo, const QString& password);

// Whether `storedHash`, read now, is still the hash that the password opened (a text comparison).
bool StillOpens(const VerifiedCardPassword& verified, const QString& cardNo, const QString& storedHash);
// The same, read from the card's row (inside the caller's transaction).
bool CardPasswordStillOpens(const VerifiedCardPassword& verified, const QString& cardNo);

// Whether the card may pay with a method for cards of `kind`: it exists, the verified password still opens
// it when its type needs one (a card whose type is gone needs one), it is not lost and it is of that kind.
// Returns the refusal text, empty when it may pay; `card` is filled in either way (holder is left to the
// caller). Reads only.
QString CheckCardMayPay(CardKind kind, const QString& cardNo, const VerifiedCardPassword& verified, MemberCard* card);

// Takes `amount` off a stored-value card with a guarded relative update; false when the balance no longer
// covers it (nothing changed). `before` receives the balance the charge started from.
bool ChargeCard(const QString& cardNo, Money amount, Money* before);

// Gives `amount` back to a card's balance; false when no card has that number.
bool CreditCard(const QString& cardNo, Money amount);

// The consumption voucher of a bill paid with a card.
struct CardVoucher {
    QString billNumber; // xhpzh
    QString cardNo, holder;
    CardKind kind = CardKind::StoredValue;
    QString orderNo; // djh, the bill's sgdh
    Money total; // xhje: the bill before any rate
    double rate = 10; // kzk
    Money charged; // yhhje
    Money balanceBefore; // yye; 0 for a card without stored value
    Money balanceAfter; // xye
    QString cashier; // jsr
    QDateTime at; // rq
    QDate businessDate; // drq
    QString venue; // fd
};
void WriteCardVoucher(const CardVoucher& v);

// --- Points ---

// The one points rule: each line whose item earns points (sfxmb.sfcyjf of the item's first row by iid)
// earns its amount zkhje × the points rate, added in key order. As an SQL expression over the line table
// `table` (a fixed name) binding :points_rate, so a set-based read can take it in its own pass.
QString EarnedPointsSql(const QString& table);
// The rule run on its own over a line table.
double EarnedPoints(const QString& table, double pointsRate);

// The points row of a bill and the card's points total; nothing when points ≤ 0.
void BookBillPoints(const QString& billNumber, const QString& cardNo, double points, const QDate& day,
    const QString& operatorName);

// --- Taking a settled card bill back ---

enum class BillCardBack { Done, VoucherMissing, CardGone, NotChanged };
struct BillCardBackResult {
    BillCardBack outcome = BillCardBack::Done;
    QString goneCard; // the stored number of the card that is gone
};
// The card movements of a settled bill taken back: a card bill's voucher goes and a stored-value card gets
// back what it was charged; every points row of the bill goes with its points, each from the card that
// earned them under its present number. `paidByCard`/`storedValue` from the bill's method; `settledAt`
// the bill's stored settlement time. Anything but Done: the caller rolls back.
BillCardBackResult TakeBillCardMovementsBack(
    const QString& billNumber, bool paidByCard, bool storedValue, const QString& settledAt);

// The number that the card which held `number` at `moment` carries now: its reissues (gzkgs) after that
// moment followed one after the other. Empty when that card is gone: refunded, or the number it ended
// with now belongs to a card issued after it passed there (fkb.bkrq, gzkgs.bkrq). `moment` is a stored
// date-time, or a date for a whole day (a card issued on that day counts as issued before it). Reads only.
QString CardNumberNow(const QString& number, const QString& moment);

// --- Points exchange ---

struct PointsExchange {
    QString cardNo, holder, address, phone;
    double points = 0; // bcdhjf
    QDate day; // rq
    QString operatorName; // czy
    QString remark; // sm
};
// Takes the points off the card while they cover them and writes the exchange row ("正常"); nothing when
// they do not. Returns the points left.
std::optional<double> ExchangeCardPoints(const PointsExchange& e);
// Marks an exchange row "冲正" while it is "正常" and gives its points back to the card that exchanged,
// under its present number; false (the caller rolls back) when any step finds nothing to change.
bool ReverseCardPointsExchange(qint64 exchangeId);

// --- Issue, recharge, refund, reissue ---

// A new card's row.
struct NewCardAccount {
    QString cardNo, holder, phone;
    QDateTime issued; // bkrq
    QDate businessDate; // dbkrq
    Money cash; // cvalue: what the holder paid
    Money balance; // ye
    QString passwordHash; // mm
    QString operatorName; // jsr
    QString birthday; // csrq, as typed
    double rate = 0; // kzk
    QString venue; // fd
    CardKind kind = CardKind::StoredValue;
    QString remark; // bzsm
    QString type; // klx
    QString staffName; // ygxm
    Money staffCommission; // ygtcje
};
void OpenCardAccount(const NewCardAccount& c);

// An issued card's details edited: the row keeps its balance, cash and points; the password changes only
// when given. The issue voucher follows the holder's name.
struct CardDetails {
    QString cardNo, holder, phone;
    QDateTime issued; // bkrq
    QString birthday; // csrq
    double rate = 0;
    QString remark;
    CardKind kind = CardKind::StoredValue;
    QString type;
    std::optional<QString> passwordHash;
};
void EditCardAccount(const CardDetails& c);

// A recharge voucher (czpzb); `atIssue` marks the one written when the card is issued (fkbz "是").
struct RechargeVoucher {
    QString number; // czpzh
    QString cardNo, holder;
    QString idText; // sfzh
    Money before, after; // yye, xye
    QDateTime at; // czrq
    Money credit; // czje
    QString operatorName; // jsr
    QDate businessDate; // dczrq
    Money cash; // xsje
    QString venue; // fd
    bool atIssue = false;
};
void WriteRechargeVoucher(const RechargeVoucher& v);

// Adds `credit` to a stored-value card's balance and `cash` to its cash total while the balance is still
// `expectedBefore`; false when it is not (nothing changed).
bool RechargeCardBalance(const QString& cardNo, Money credit, Money cash, Money expectedBefore, const QString& venue);

// The card's row deleted; returns how many rows went (1 for a sound card).
int CloseCardAccount(const QString& cardNo);
// The refund recorded (tkb) and the card's issue voucher deleted; the recharge vouchers stay as history.
void RecordCardRefund(const QString& cardNo, const QString& holder, Money amount, const QDate& day,
    const QString& operatorName);

// The card's row and its points history moved to the new number with the new password hash, and the
// reissue recorded (gzkgs, the row as it is now); false when the card's row is not exactly one, or the
// reissue was not recorded.
enum class CardRenumbered { Done, CardNotOne, HistoryNotWritten };
CardRenumbered RenumberCard(const QString& oldNo, const QString& newNo, const QString& passwordHash,
    const QDateTime& at, const QString& remark, const QString& operatorName);

// --- Password and type ---

// The card's password hash replaced; false when the card's row is not exactly one.
bool SetCardPassword(const QString& cardNo, const QString& passwordHash);

// Every card whose type is in the type table takes that type's rate (fkb.kzk).
void SyncCardRatesWithTypes();
