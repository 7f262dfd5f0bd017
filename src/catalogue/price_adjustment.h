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
    QString xmmc;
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
    ItemFilterPanel* panel() const { return m_panel; }

    QComboBox* ComboBox3;  // 调整类型
    QRadioButton* rb1;     // 上调
    QRadioButton* rb2;     // 下调
    QLineEdit* Edit3;      // raise percentage
    QLineEdit* Edit4;      // lower percentage
    QCheckBox* cb1;        // 取整数值

public Q_SLOTS:
    void FormShow();
    void rb1Click();
    void rb2Click();
    void QueryClick();   // 查询
    void AdjustClick();  // 开始调整

private:
    ItemFilterPanel* m_panel;
    QLabel* m_raiseLabel;
    QLabel* m_lowerLabel;
};

extern QPointer<PriceAdjustmentWindow> Formsfxmdjxg;
