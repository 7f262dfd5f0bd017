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
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

QPointer<PriceAdjustmentWindow> Formsfxmdjxg;

Money AdjustedPrice(Money oldPrice, Money percent, bool wholeUnits)
{
    // percent is held in ten-thousandths too: factor = (100 + p) / 100 exactly.
    const int64_t hundred = 100 * Money::kScale;
    const Money raw = Money::fromRaw(DivRoundHalfEven(oldPrice.raw() * (hundred + percent.raw()), hundred));
    return wholeUnits ? raw.rounded(0) : raw;
}

void AdjustPrices(const QList<PriceChange>& items, PriceKind kind, Money percent, bool wholeUnits)
{
    Transaction t;
    Query sale(QStringLiteral("update sfxmb set yhhdj= :yhhdj where xmmc= :xmmc "));
    Query cost(QStringLiteral("update sfxmb set cbdj= :cbdj where xmmc= :xmmc "));
    Query stock(QStringLiteral("update cpkcb set dj= :dj where xmmc= :xmmc "));
    for (const PriceChange& item : items) {
        const Money price = AdjustedPrice(item.oldPrice, percent, wholeUnits);
        if (kind == PriceKind::Cost) {
            cost.bind(QStringLiteral("cbdj"), price);
            cost.bind(QStringLiteral("xmmc"), item.xmmc);
            cost.exec();
            stock.bind(QStringLiteral("dj"), price);
            stock.bind(QStringLiteral("xmmc"), item.xmmc);
            stock.exec();
        } else {
            sale.bind(QStringLiteral("yhhdj"), price);
            sale.bind(QStringLiteral("xmmc"), item.xmmc);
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
    m_panel = new ItemFilterPanel({{QStringLiteral("xh"), QStringLiteral("序号")},
                                   {QStringLiteral("xmmc"), QStringLiteral("项目名称")},
                                   {QStringLiteral("dl"), QStringLiteral("大类")},
                                   {QStringLiteral("xl"), QStringLiteral("小类")},
                                   {QStringLiteral("dw"), QStringLiteral("单位")},
                                   {QStringLiteral("cbdj"), QStringLiteral("成本单价")},
                                   {QStringLiteral("yhhdj"), QStringLiteral("销售单价")},
                                   {QStringLiteral("Pyjsm"), QStringLiteral("拼音检索码")}},
                                  {}, this);
    layout->addWidget(m_panel);
    auto* box = new QGridLayout();
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->addItems({QStringLiteral("销售价"), QStringLiteral("成本价"), QString()});
    rb1 = new QRadioButton(QStringLiteral("上调"), this);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2 = new QRadioButton(QStringLiteral("下调"), this);
    rb2->setObjectName(QStringLiteral("rb2"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit4 = new QLineEdit(this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    NumericKeyFilter::install(Edit3);
    NumericKeyFilter::install(Edit4);
    cb1 = new QCheckBox(QStringLiteral("取整数值"), this);
    cb1->setObjectName(QStringLiteral("cb1"));
    m_raiseLabel = new QLabel(QStringLiteral("查询出来数据上调"), this);
    m_lowerLabel = new QLabel(QStringLiteral("查询出来数据下调"), this);
    box->addWidget(new QLabel(QStringLiteral("调整类型"), this), 0, 0);
    box->addWidget(ComboBox3, 0, 1);
    box->addWidget(rb1, 0, 2);
    box->addWidget(rb2, 0, 3);
    box->addWidget(cb1, 0, 4);
    box->addWidget(m_raiseLabel, 1, 0);
    box->addWidget(Edit3, 1, 1);
    box->addWidget(new QLabel(QStringLiteral("%"), this), 1, 2);
    box->addWidget(m_lowerLabel, 2, 0);
    box->addWidget(Edit4, 2, 1);
    box->addWidget(new QLabel(QStringLiteral("%"), this), 2, 2);
    layout->insertLayout(0, box);
    auto add = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        m_panel->buttons->addWidget(b);
        return b;
    };
    connect(add("spSkinButton1", QStringLiteral("查询")), &QPushButton::clicked, this, &PriceAdjustmentWindow::QueryClick);
    connect(add("spSkinButton2", QStringLiteral("开始调整")), &QPushButton::clicked, this, &PriceAdjustmentWindow::AdjustClick);
    connect(add("spSkinButton3", QStringLiteral("返回")), &QPushButton::clicked, this, [this] {
        if (parentWidget())
            parentWidget()->close();
        else
            close();
    });
    connect(rb1, &QRadioButton::clicked, this, &PriceAdjustmentWindow::rb1Click);
    connect(rb2, &QRadioButton::clicked, this, &PriceAdjustmentWindow::rb2Click);
    FormShow();
}

void PriceAdjustmentWindow::FormShow()
{
    move(ChildFormLeft, ChildFormTop);
    ComboBox3->setCurrentIndex(0);
    cb1->setChecked(true);
    rb1->setChecked(true);
    rb1Click();
}

void PriceAdjustmentWindow::rb1Click()
{
    Edit3->clear();
    Edit4->clear();
    Edit3->setEnabled(true);
    Edit4->setEnabled(false);
    m_raiseLabel->setEnabled(true);
    m_lowerLabel->setEnabled(false);
}

void PriceAdjustmentWindow::rb2Click()
{
    Edit3->clear();
    Edit4->clear();
    Edit3->setEnabled(false);
    Edit4->setEnabled(true);
    m_raiseLabel->setEnabled(false);
    m_lowerLabel->setEnabled(true);
}

void PriceAdjustmentWindow::QueryClick()
{
    m_panel->runQuery();
}

void PriceAdjustmentWindow::AdjustClick()
{
    if (!m_panel->hasResult())
        return;
    const bool raise = rb1->isChecked();
    QLineEdit* field = raise ? Edit3 : Edit4;
    if (field->text().isEmpty()) {
        InfoBox(raise ? QStringLiteral("上调百分比不能为空！") : QStringLiteral("下调百分比不能为空！"));
        return;
    }
    if (ComboBox3->currentText().isEmpty()) {
        InfoBox(QStringLiteral("请选择调整类型！"));
        return;
    }
    Money percent;
    if (!ReadMoneyField(field->text(), raise ? QStringLiteral("上调百分比") : QStringLiteral("下调百分比"), &percent))
        return;
    if (!raise)
        percent = -percent;
    if (percent <= Money::fromYuan(-100)) {
        InfoBox(QStringLiteral("调整后的价格将为零或负数，不能调整！"));
        return;
    }
    const PriceKind kind = ComboBox3->currentText() == QStringLiteral("成本价") ? PriceKind::Cost : PriceKind::Sale;
    const QString column = kind == PriceKind::Cost ? QStringLiteral("cbdj") : QStringLiteral("yhhdj");
    QList<PriceChange> items;
    for (int r = 0; r < m_panel->rowCount(); ++r)
        items.push_back({m_panel->result->rawValue(r, QStringLiteral("xmmc")).toString(),
                         Money::fromVariant(m_panel->result->rawValue(r, column))});
    Guarded([&] { AdjustPrices(items, kind, percent, cb1->isChecked()); });
    m_panel->runQuery(true);
}
