// The columns of the charge-item table as the item screens and the export show them.
#include "catalogue/item_columns.h"

namespace {
// One database column with its title on each of the five screens. The position in titles is the
// numeric value of ItemScreen, so the enum and these arrays must change together.
struct Row {
    const char* field;
    GridColumn::Kind kind;
    // Title per screen, in the order of ItemScreen; null where the screen leaves the column out.
    const char* titles[5];
    // Both are set or both are null; only dl, xl and dw name a lookup table here.
    const char* pickTable;
    const char* pickColumn;
};

// List, Query, SetupGrid, PriceAdjustment, Export.
const Row kColumns[] = {
    {"xh", GridColumn::Integer, {nullptr, "序号", "序号", "序号", "序号"}, nullptr, nullptr},
    {"xmmc", GridColumn::Text, {"项目名称", "项目名称", "项目名称", "项目名称", "项目名称"}, nullptr, nullptr},
    {"dl", GridColumn::Text, {"大类", "大类", "大类", "大类", "大类"}, "dlb", "dllx"},
    {"xl", GridColumn::Text, {"小类", "小类", "小类", "小类", "小类"}, "xlb", "xllx"},
    {"dw", GridColumn::Text, {"单位", "单位", "单位", "单位", "单位"}, "dwb", "dwmc"},
    {"cbdj", GridColumn::Amount, {"成本单价", "成本单价", "成本单价", "成本单价", "成本单价"}, nullptr, nullptr},
    {"yhhdj", GridColumn::Amount, {"销售单价", "销售单价", "销售单价", "销售单价", "销售单价"}, nullptr, nullptr},
    {"Sfcykc", GridColumn::Flag, {"是否参与库存", "是否参与库存", "是否参与库存", nullptr, "是否参与库存"}, nullptr,
        nullptr},
    {"sfcyjf", GridColumn::Flag, {"是否参与积分", "是否参与积分", "是否参与积分", nullptr, "是否参与积分"}, nullptr,
        nullptr},
    {"Sfcyyf", GridColumn::Flag, {"是否参与优惠", "是否参与折扣", "是否参与折扣", nullptr, nullptr}, nullptr, nullptr},
    {"sftc", GridColumn::Text, {"是否参与提成", nullptr, nullptr, nullptr, nullptr}, nullptr, nullptr},
    {"Ygtc", GridColumn::Amount, {nullptr, "员工提成/元", "员工提成/元", nullptr, "员工提成"}, nullptr, nullptr},
    {"Pyjsm", GridColumn::Text, {"拼音检索码/商品编码", "拼音检索码", "拼音检索码", "拼音检索码", "拼音检索码"},
        nullptr, nullptr},
};

// Turns a null pointer into an empty QString, so columns without a pick list end up with empty
// names.
QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}
} // namespace

QList<ItemColumn> ItemColumnsOf(ItemScreen screen)
{
    QList<ItemColumn> list;
    for (const Row& r : kColumns) {
        // List is 0 and Export is 4. The sftc entry, for example, has a title only at 0, so only
        // the List screen gets that column.
        const char* title = r.titles[int(screen)];
        if (title)
            list.push_back({text(r.field), text(title), r.kind, text(r.pickTable), text(r.pickColumn)});
    }
    return list;
}

// Goes through ItemColumnsOf like ItemTitlesOf does, so field n and title n belong to the same
// column.
QStringList ItemFieldsOf(ItemScreen screen)
{
    QStringList fields;
    for (const ItemColumn& c : ItemColumnsOf(screen))
        fields << c.field;
    return fields;
}

QStringList ItemTitlesOf(ItemScreen screen)
{
    QStringList titles;
    for (const ItemColumn& c : ItemColumnsOf(screen))
        titles << c.title;
    return titles;
}

// The result depends on the screen: Query gives Sfcykc, sfcyjf and Sfcyyf, while PriceAdjustment
// shows no flag column and gives an empty list.
QStringList ItemFlagFieldsOf(ItemScreen screen)
{
    QStringList flags;
    for (const ItemColumn& c : ItemColumnsOf(screen))
        if (c.kind == GridColumn::Flag)
            flags << c.field;
    return flags;
}
