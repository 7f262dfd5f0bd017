// "收费项目价格批量调整": sale or cost prices of the items found raised or lowered by a percentage.
#include "catalogue/price_adjustment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "catalogue/catalogue_input.h"
#include "catalogue/item_query.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

// Changes the sale or cost price of the items in the current query result by one percentage. The
// window sets its controls above an ItemFilterPanel: runQuery fills the panel, adjust turns its
// rows into PriceChange entries with a signed percentage, and AdjustPrices writes them in one
// transaction. AdjustedPrice does the arithmetic in scaled integers. Old prices come from the rows
// on screen, so the panel is queried again after a run.
QPointer<PriceAdjustmentWindow> priceAdjustmentWindow;

Money AdjustedPrice(Money oldPrice, Money percent, bool wholeUnits)
{
    // percent is held in ten-thousandths too: factor = (100 + p) / 100 exactly.
    const int64_t hundred = 100 * Money::kScale;
    // Multiplying before dividing leaves a single rounding. For 12.50 raised by 10 percent, 125000
    // * 1100000 / 1000000 gives 137500, which is 13.75. The product has to fit in 64 bits; at 10
    // percent that leaves room for prices above 800 million.
    const Money raw = Money::fromRaw(DivRoundHalfEven(oldPrice.raw() * (hundred + percent.raw()), hundred));
    // Whole units are rounded from the finished price, so 13.75 becomes 14.
    return wholeUnits ? raw.rounded(0) : raw;
}

void AdjustPrices(const QList<PriceChange>& items, PriceKind kind, Money percent, bool wholeUnits)
{
    Transaction t;
    // The statements are made once and bound again for each item. Rows are matched by item name,
    // so items sharing a name are changed together.
    Query sale(QStringLiteral("update sfxmb set yhhdj= :yhhdj where xmmc= :xmmc "));
    Query cost(QStringLiteral("update sfxmb set cbdj= :cbdj where xmmc= :xmmc "));
    Query stock(QStringLiteral("update cpkcb set dj= :dj where xmmc= :xmmc "));
    for (const PriceChange& item : items) {
        const Money price = AdjustedPrice(item.oldPrice, percent, wholeUnits);
        if (kind == PriceKind::Cost) {
            cost.bind(QStringLiteral("cbdj"), price);
            cost.bind(QStringLiteral("xmmc"), item.itemName);
            cost.exec();
            // The stock table has its own price, which follows the cost price. An item without a
            // stock row simply matches nothing here, and a change of sale price leaves cpkcb
            // alone.
            stock.bind(QStringLiteral("dj"), price);
            stock.bind(QStringLiteral("xmmc"), item.itemName);
            stock.exec();
        } else {
            sale.bind(QStringLiteral("yhhdj"), price);
            sale.bind(QStringLiteral("xmmc"), item.itemName);
            sale.exec();
        }
    }
    t.commit();
}

PriceAdjustmentWindow::PriceAdjustmentWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormsfxmdjxg"));
    setWindowTitle(QStringLiteral("收费项目价格批量调整"));
    auto* layout = new QVBoxLayout(this);
    m_panel = new ItemFilterPanel(ItemScreen::PriceAdjustment, this);
    layout->addWidget(m_panel);
    auto* box = new QGridLayout();
    m_priceKindBox = new QComboBox(this);
    m_priceKindBox->setObjectName(QStringLiteral("ComboBox3"));
    // The third entry is blank, and adjust refuses to run while it is chosen.
    m_priceKindBox->addItems({QStringLiteral("销售价"), QStringLiteral("成本价"), QString()});
    m_raiseButton = new QRadioButton(QStringLiteral("上调"), this);
    m_raiseButton->setObjectName(QStringLiteral("rb1"));
    m_lowerButton = new QRadioButton(QStringLiteral("下调"), this);
    m_lowerButton->setObjectName(QStringLiteral("rb2"));
    m_raisePercentEdit = MakeEdit(this, "Edit3");
    m_lowerPercentEdit = MakeEdit(this, "Edit4");
    NumericKeyFilter::install(m_raisePercentEdit);
    NumericKeyFilter::install(m_lowerPercentEdit);
    m_wholeUnitsBox = new QCheckBox(QStringLiteral("取整数值"), this);
    m_wholeUnitsBox->setObjectName(QStringLiteral("cb1"));
    m_raiseLabel = new QLabel(QStringLiteral("查询出来数据上调"), this);
    m_lowerLabel = new QLabel(QStringLiteral("查询出来数据下调"), this);
    box->addWidget(new QLabel(QStringLiteral("调整类型"), this), 0, 0);
    box->addWidget(m_priceKindBox, 0, 1);
    box->addWidget(m_raiseButton, 0, 2);
    box->addWidget(m_lowerButton, 0, 3);
    box->addWidget(m_wholeUnitsBox, 0, 4);
    box->addWidget(m_raiseLabel, 1, 0);
    box->addWidget(m_raisePercentEdit, 1, 1);
    box->addWidget(new QLabel(QStringLiteral("%"), this), 1, 2);
    box->addWidget(m_lowerLabel, 2, 0);
    box->addWidget(m_lowerPercentEdit, 2, 1);
    box->addWidget(new QLabel(QStringLiteral("%"), this), 2, 2);
    // Inserted at position 0, the controls appear above the panel although the panel was added
    // first.
    layout->insertLayout(0, box);
    connect(m_panel->addButton("spSkinButton1", QStringLiteral("查询")), &QPushButton::clicked, this,
        &PriceAdjustmentWindow::runQuery);
    connect(m_panel->addButton("spSkinButton2", QStringLiteral("开始调整")), &QPushButton::clicked, this,
        &PriceAdjustmentWindow::adjust);
    connect(m_panel->addButton("spSkinButton3", QStringLiteral("返回")), &QPushButton::clicked, this,
        [this] { CloseScreen(this); });
    connect(m_raiseButton, &QRadioButton::clicked, this, &PriceAdjustmentWindow::chooseRaise);
    connect(m_lowerButton, &QRadioButton::clicked, this, &PriceAdjustmentWindow::chooseLower);
    prepare();
}

void PriceAdjustmentWindow::prepare()
{
    move(ChildFormLeft, ChildFormTop);
    m_priceKindBox->setCurrentIndex(0);
    m_wholeUnitsBox->setChecked(true);
    m_raiseButton->setChecked(true);
    // setChecked does not emit clicked, the signal this window listens to, so the fields have to
    // be set up by a direct call.
    chooseRaise();
}

void PriceAdjustmentWindow::chooseRaise()
{
    // Both fields are emptied on each choice, so a percentage typed for one direction is not
    // carried over to the other. Just one of the two stays enabled.
    m_raisePercentEdit->clear();
    m_lowerPercentEdit->clear();
    m_raisePercentEdit->setEnabled(true);
    m_lowerPercentEdit->setEnabled(false);
    m_raiseLabel->setEnabled(true);
    m_lowerLabel->setEnabled(false);
}

void PriceAdjustmentWindow::chooseLower()
{
    m_raisePercentEdit->clear();
    m_lowerPercentEdit->clear();
    m_raisePercentEdit->setEnabled(false);
    m_lowerPercentEdit->setEnabled(true);
    m_raiseLabel->setEnabled(false);
    m_lowerLabel->setEnabled(true);
}

void PriceAdjustmentWindow::runQuery()
{
    m_panel->runQuery();
}

void PriceAdjustmentWindow::adjust()
{
    if (!m_panel->hasResult())
        return;
    const bool raise = m_raiseButton->isChecked();
    QLineEdit* field = raise ? m_raisePercentEdit : m_lowerPercentEdit;
    if (field->text().isEmpty()) {
        InfoBox(raise ? QStringLiteral("上调百分比不能为空！") : QStringLiteral("下调百分比不能为空！"));
        return;
    }
    if (m_priceKindBox->currentText().isEmpty()) {
        InfoBox(QStringLiteral("请选择调整类型！"));
        return;
    }
    Money percent;
    // The percentage is read as Money to give it the same scale as the prices, which AdjustedPrice
    // relies on.
    if (!ReadMoneyField(field->text(), raise ? QStringLiteral("上调百分比") : QStringLiteral("下调百分比"), &percent))
        return;
    // From here on the sign holds the direction: lowering by 10 becomes -10, and the factor is 90
    // / 100.
    if (!raise)
        percent = -percent;
    // At -100 the factor would be zero. Lowering by 99.5 still passes and leaves 0.5 percent of
    // the price; raising by 100 doubles it.
    if (percent <= Money::fromYuan(-100)) {
        InfoBox(QStringLiteral("调整后的价格将为零或负数，不能调整！"));
        return;
    }
    const PriceKind kind
        = m_priceKindBox->currentText() == QStringLiteral("成本价") ? PriceKind::Cost : PriceKind::Sale;
    // The old price has to come from the column that AdjustPrices will write for this kind.
    const QString column = kind == PriceKind::Cost ? QStringLiteral("cbdj") : QStringLiteral("yhhdj");
    QList<PriceChange> items;
    // Takes the rows of the last query, so filters edited since then have no effect on which items
    // are changed.
    for (int r = 0; r < m_panel->rowCount(); ++r)
        items.push_back({m_panel->rawValue(r, QStringLiteral("xmmc")).toString(),
            Money::fromVariant(m_panel->rawValue(r, column))});
    Guarded([&] { AdjustPrices(items, kind, percent, m_wholeUnitsBox->isChecked()); });
    // Loads the new prices, so a second run builds on them: 100 raised by 10 percent twice gives
    // 110 and then 121. The quiet flag is set because the user did not ask for this query.
    m_panel->runQuery(true);
}
