// "收费项目价格批量调整": sale or cost prices of the items found raised or lowered by a percentage.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "core/money.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class ItemFilterPanel;

enum class PriceKind { Sale, Cost };

struct PriceChange {
    QString itemName; // xmmc
    Money oldPrice;
};

// The new price: old × (100 + percent) / 100, exact in money, halves to even; whole yuan when asked.
Money AdjustedPrice(Money oldPrice, Money percent, bool wholeUnits);
// Applies the change to every item in one transaction (the stock row's unit cost follows a cost
// change). Throws DbError; nothing changes then.
void AdjustPrices(const QList<PriceChange>& items, PriceKind kind, Money percent, bool wholeUnits);

class PriceAdjustmentWindow : public QWidget {
    Q_OBJECT
public:
    explicit PriceAdjustmentWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void prepare();
    void chooseRaise();
    void chooseLower();
    void runQuery(); // 查询
    void adjust(); // 开始调整

private:
    QComboBox* m_priceKindBox; // 调整类型
    QRadioButton* m_raiseButton; // 上调
    QRadioButton* m_lowerButton; // 下调
    QLineEdit* m_raisePercentEdit; // raise percentage
    QLineEdit* m_lowerPercentEdit; // lower percentage
    QCheckBox* m_wholeUnitsBox; // 取整数值
    ItemFilterPanel* m_panel;
    QLabel* m_raiseLabel;
    QLabel* m_lowerLabel;
};

extern QPointer<PriceAdjustmentWindow> priceAdjustmentWindow;
