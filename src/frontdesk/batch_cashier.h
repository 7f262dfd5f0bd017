// The batch cashier "分批量收银管理": stage a batch for one room, print its voucher, save it to the room.
#pragma once

#include <QDialog>
#include <QString>

#include "core/money.h"

class DisplayModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace batchops {

// The item a look-up found: name, price and the rest come from the catalogue, not from typing.
struct Item {
    QString name, unit, dl, xl, pyjsm;
    Money price;
};

struct StageRequest {
    QString owner;      // the window's token
    QString room;       // Edit4
    QString roomLabel;  // Edit5
    QString salesman;   // Edit9
    Item item;
    QString quantityText;
    QString priceText;  // only an administrator's differs from the item's price
    QString taste;      // Edit10
};

// Each returns an empty text on success, else the refusal; nothing is written when refused.
QString StageLine(const StageRequest& r);
QString ChangeStagedLine(const QString& owner, qint64 iid, const QString& quantityText, const QString& priceText);
void DeleteStagedLine(const QString& owner, qint64 iid);
// Moves the whole batch to the room's open lines in one transaction.
QString SaveBatch(const QString& owner, const QString& room, const QString& roomLabel);
void ClearBatch(const QString& owner);
Money BatchTotal(const QString& owner);

} // namespace batchops

class BatchCashierDialog : public QDialog {
    Q_OBJECT
public:
    explicit BatchCashierDialog(QWidget* parent = nullptr);
    ~BatchCashierDialog() override;

    // Set by the consumption screen before showing.
    void setRoom(const QString& room, const QString& roomLabel, const QString& salesman);
    QString owner() const { return m_owner; }

    QLineEdit* Edit1;  // 拼音检索码/名称
    QLineEdit* Edit2;  // 消费数量
    QLineEdit* Edit3;  // 单价
    QLineEdit* Edit4;  // room number (hidden)
    QLineEdit* Edit5;  // room label (hidden)
    QLineEdit* Edit6;  // 单位
    QLineEdit* Edit7;  // 大类
    QLineEdit* Edit8;  // 小类
    QLineEdit* Edit9;  // salesman (hidden)
    QLineEdit* Edit10; // 口味说明
    QTableView* DBGrid1;
    QLabel* StatusTotal;
    QPushButton* BitBtn1;  // 保存F2
    QPushButton* BitBtn2;  // 修改
    QPushButton* BitBtn3;  // 删除
    QPushButton* BitBtn4;  // 打印预览F3
    QPushButton* BitBtn5;  // 保存整张单据F4
    QPushButton* BitBtn6;  // 返回
    QPushButton* BitBtn7;  // 选择

public Q_SLOTS:
    void BitBtn7Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();

protected:
    void done(int r) override;

private:
    void refresh();
    void clearEntry();
    void takeItem(const QString& name);
    qint64 selectedIid() const;

    QString m_owner;
    DisplayModel* m_model;
    batchops::Item m_item;
    bool m_haveItem = false;
};
