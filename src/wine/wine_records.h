// The guests' wine storage: deposits and their take-out, wine customers and wine-card numbers.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <stdexcept>

// Input that a check refused; nothing was written. `field` names the box to focus (may be empty).
class WineRefused : public std::runtime_error {
public:
    explicit WineRefused(const QString& text, QString field = {})
        : std::runtime_error(text.toStdString()), m_text(text), m_field(std::move(field))
    {
    }
    const QString& text() const { return m_text; }
    const QString& field() const { return m_field; }

private:
    QString m_text;
    QString m_field;
};

// Field keys of a deposit, as the refusals name the box to focus.
namespace deposit_field {
inline const QString card = QStringLiteral("jkbh");
inline const QString date = QStringLiteral("drq");
inline const QString name = QStringLiteral("khxm");
inline const QString phone = QStringLiteral("lxdh");
inline const QString quantity = QStringLiteral("sl");
} // namespace deposit_field

inline const QString kNotTakenOut = QStringLiteral("未取出");
inline const QString kTakenOut = QStringLiteral("已取出");

// What the deposit form or the edit dialog holds, as typed.
struct DepositInput {
    QString voucherNo; // djh, the number shown (and printed on the voucher)
    QString cardNo; // jkbh, 卡号/编号
    QString customerName; // khxm, 客户姓名
    QString phone; // lxdh, 联系电话
    QString dateText; // 存入时间: a date, optionally with a time of day
    QString timeText; // the time picker, "HH:mm:ss"
    QString wineName; // jlmc, 酒类名称
    QString quantityText; // 数量
    QString unit; // dw, 单位
    QString handler; // jsr, 经手人 (also stored as cjr)
    QString barStaff; // jby, 酒吧员
    QString remark; // bzsm, 备注说明
};

// A deposit date box's text as a date-time; invalid when it is not a date.
QDateTime ParseDepositDate(const QString& text);

struct DepositSaveResult {
    bool saved = false;
    QString nextNumber; // not saved: the number was taken meanwhile, this one is free
};

// Stores a new deposit "未取出" and, when its phone is new, the customer; one transaction.
// Refuses (WineRefused) an empty required box, a date or quantity that does not convert, or a
// text too long for its column. A number already stored writes nothing and hands the next one.
DepositSaveResult SaveDeposit(const DepositInput& input);
// Changes every column of the row with this key except its number, state and take-out stamps.
// The boxes may be empty; the date and the quantity must convert. Throws WineRefused, DbError.
void UpdateDeposit(qint64 iid, const DepositInput& input);
void DeleteDeposit(qint64 iid);
// Sets the state: "已取出" stamps the take-out with the clock, any other text clears the stamps.
void SetDepositState(qint64 iid, const QString& state);

// The take-out and history search: filled boxes only.
struct DepositFilter {
    QString nameOrPhone; // name prefix or exact phone
    QString card;
    QString fromText; // 存入日期从
    QString toText; // 到: the whole day is included
    QString state; // "所有" = any
};
// The statement and its parameters; throws WineRefused for a date box that is not a date.
QString DepositSearchStatement(const DepositFilter& filter, QVariantMap* params);

// Wine customers: adding replaces every customer with the same phone (one transaction).
void AddWineCustomer(const QString& customerName, const QString& phone, const QString& remark);
void UpdateWineCustomer(qint64 iid, const QString& customerName, const QString& phone, const QString& remark);
void DeleteWineCustomer(qint64 iid);

// Wine-card numbers: adding replaces every row with the same number (one transaction).
void AddWineCardNumber(const QString& cardNo, const QString& remark);
void UpdateWineCardNumber(qint64 iid, const QString& cardNo, const QString& remark);
void DeleteWineCardNumber(qint64 iid);

struct CardImportResult {
    bool ok = false; // false: nothing was changed
    QString message; // what the dialog shows
    int imported = 0; // numbers stored, a number that stands in several rows once
    QStringList rejected; // rows left out, each with its reason
};
// Imports card numbers (column 0) and remarks (column 1) from row 1 on, in one transaction;
// empty rows are skipped, a number longer than its column rejects its row. `progress` gets each
// imported row's worksheet row number.
CardImportResult ImportWineCardRows(const QList<QStringList>& rows, const std::function<void(int)>& progress = {});
// Reads the first worksheet of the file and imports it; an unreadable file changes nothing.
CardImportResult ImportWineCardFile(const QString& path, const std::function<void(int, int)>& progress = {});
