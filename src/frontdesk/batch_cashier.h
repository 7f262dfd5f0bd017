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
    QString name, unit, category, subcategory, quickCode;
    Money price;
};

struct StageRequest {
    QString owner; // the window's token
    QString room;
    QString roomLabel; // the tile caption
    QString salesman;
    Item item;
    QString quantityText;
    QString priceText; // only an administrator's differs from the item's price
    QString taste; // 口味说明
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

public Q_SLOTS:
    void chooseItem();
    void stageLine();
    void changeLine();
    void deleteLine();
    void previewBatch();
    void saveBatch();

protected:
    void done(int r) override;

private:
    QLineEdit* m_searchEdit; // 拼音检索码/名称
    QLineEdit* m_quantityEdit; // 消费数量
    QLineEdit* m_priceEdit; // 单价
    QLineEdit* m_roomEdit; // room number (hidden)
    QLineEdit* m_roomLabelEdit; // room label (hidden)
    QLineEdit* m_unitEdit; // 单位
    QLineEdit* m_categoryEdit; // 大类
    QLineEdit* m_subcategoryEdit; // 小类
    QLineEdit* m_salesmanEdit; // salesman (hidden)
    QLineEdit* m_tasteEdit; // 口味说明
    QTableView* m_grid;
    QLabel* m_totalLabel;
    QPushButton* m_stageButton; // 保存F2
    QPushButton* m_changeButton; // 修改
    QPushButton* m_deleteButton; // 删除
    QPushButton* m_previewButton; // 打印预览F3
    QPushButton* m_saveBatchButton; // 保存整张单据F4
    QPushButton* m_backButton; // 返回
    QPushButton* m_chooseButton; // 选择
    void refresh();
    void clearEntry();
    void takeItem(const QString& name);
    qint64 selectedIid() const;

    QString m_owner;
    DisplayModel* m_model;
    batchops::Item m_item;
    bool m_haveItem = false;
};
