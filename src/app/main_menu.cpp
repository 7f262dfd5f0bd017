// The main window's menu tree and speed buttons as data.
#include "app/main_menu.h"

namespace {
// The main window's RunCommand() branches on the mode before it opens anything: All goes through
// CloseAllChildForms(), the two other values both go through CloseOtherForms().
constexpr CloseMode A = CloseMode::All;
// Rows with this mode close the other windows through CloseOtherForms(): s_ktgl is one, while
// s_qtcs carries A and closes through CloseAllChildForms().
constexpr CloseMode B = CloseMode::BoardStays;
// Each row with this mode also has an empty windowClass, and RunCommand() returns on that before
// it looks at the mode. A row that gets a window class needs one of the two modes above.
constexpr CloseMode N = CloseMode::None;

// A separator still needs a name of its own: buildMenu() sets it as the objectName and uses it as
// the key of the action in its item map, where a second entry under the same name would replace
// the first.
MenuItemDef sep(const char* name)
{
    // The caption "-" is what buildMenu() compares with to add a separator instead of a command.
    // The empty window class makes RunCommand() do nothing if it is ever given this name.
    return {name, "-", "", "", N, false};
}
} // namespace

// The tree is built at the first call and lives until the program ends, so references to it and
// the item pointers from FindMenuItem() stay valid. It is const because those pointers reach
// straight into its vectors.
const std::vector<MenuTopDef>& MainMenuTree()
{
    // A row's name is its identity, so it must be unique in the whole tree. Some names are also
    // tested literally in the main window: N7, N8, N9, N4, the exit item, s_mxhzcx and the top
    // menu About; renaming one here means changing it there. The two captions are independent:
    // s_ftyd reads 包厢预定 in the menu while its window is titled 餐台预定. A row with neverShown still
    // becomes an action, since rights and speed buttons are looked up through it.
    static const std::vector<MenuTopDef> tree = {
        {"m_jcsjgl", "基础数据管理",
            {
                {"s_ctsz", "包厢设置", "TFormftszr", "包厢信息", B, false},
                {"s_sfxmsz", "收费项目设置", "TFormsfxmr", "收费项目信息", B, false},
                {"s_sfxmtz", "收费项目价格批量调整", "TFormsfxmdjxg", "收费项目价格批量调整", B, true},
                {"s_tcsz", "套餐设置", "TFormtcsz", "套餐设置", A, false},
                sep("N37"),
                {"s_qddwsz", "签单单位设置", "TFormqddw", "签单单位设置", A, false},
                {"s_fwydj", "业务员/服务员登记", "TFormfwydj", "业务员/服务员登记", B, false},
                {"N7", "临时服务员登记", "TFormlsfwy", "临时服务员管理", B, false},
                {"N8", "临时服务员工资管理(美女提醒)", "TFormlsfwgz", "临时服务员工资管理", B, false},
                sep("N50"),
                {"s_sfxmcx", "收费项目查询", "TFormxmcx", "收费项目查询", B, false},
                {"s_qtcs", "其它参数设置", "TFormqtcs", "其它参数设置", A, false},
            }},
        {"m_ftydgl", "包厢预订管理",
            {
                {"s_ftyd", "包厢预定", "TFormftyd", "餐台预定", A, false},
                {"s_ydcx", "预定查询", "TFormftydcx", "预定查询", B, false},
            }},
        {"m_qtsygl", "前台收银管理",
            {
                {"s_ktgl", "开台管理", "TFormftgl", "开台管理", B, false},
                {"s_qtcy", "前台收银管理", "TFormsygl", "前台收银管理", B, false},
                {"s_hbct", "合并包厢", "TFormhbzh", "合并餐台", B, true},
                {"s_hct", "换包厢", "TFormhct", "换包厢", B, false},
                {"s_qdbj", "签单补交", "TFormqdbj", "签单补交", B, false},
                {"s_qkbj", "欠款补交", "TFormqkbj", "欠款补交", B, true},
                {"s_yjzbwjz", "已结帐单置未结帐", "TFormyjzbwjz", "已结帐单置未结帐", B, false},
                {"s_zdbdy", "帐单补打印", "TFormzdbdy", "帐单补打印", B, false},
                {"s_jfdh", "积分兑换", "TFormjfdh", "积分兑换", B, false},
                sep("N11"),
                {"N222", "支出管理", "TFormzcgl", "支出管理", B, false},
            }},
        {"m_fykgl", "会员卡管理",
            {
                {"s_fylx", "会员类型设置", "TFormklx", "会员类型设置", A, false},
                {"s_blxk", "办理新卡", "TFormblxk", "办理新卡", A, false},
                {"s_fycz", "会员充值", "TFormczpzb", "卡充值", A, false},
                {"s_fygs", "会员卡挂失", "TFormgsk", "卡挂失", A, false},
                {"s_fygsqx", "会员卡挂失取消", "TFormgsqx", "挂失取消", A, false},
                {"s_fygsbb", "会员挂失补办", "TFormgsbb", "挂失补办", A, false},
                {"s_mmxg", "密码修改", "Tdgdwfm", "口令修改", A, false},
                {"s_tkgl", "退卡管理", "Tdgdwfmtk", "退卡操作", A, false},
                sep("N19"),
                {"s_fkcx", "发卡查询", "TFormfkcx", "办理卡新查询", B, false},
                {"s_czcx", "充值查询", "TFormczcx", "充值查询", B, false},
                {"s_fyyecx", "会员余额查询", "TFormyecx", "余额查询", A, false},
                {"s_gscx", "挂失查询", "TFormgscx", "挂失查询", A, false},
                {"s_fybkcx", "会员补卡查询", "TFormbkcx", "补卡查询", A, false},
                {"s_tkcx", "退卡查询", "TFormtkcx", "退卡查询", A, false},
                {"s_fysrcx", "会员生日查询", "TFormsrcx", "生日查询", A, false},
                {"s_fyxhcx", "会员消费查询", "TFormfyxhcx", "会员消费查询", B, false},
            }},
        {"m_kcgl", "库存管理",
            {
                {"s_cprk", "产品入库", "TFormcprk", "产品入库", B, false},
                {"s_cpck", "产品出库", "TFormcpck", "产品出库", B, false},
                {"s_cppd", "库存盘点", "TFormcppd", "库存盘点", B, false},
                sep("N41"),
                {"s_kccx", "库存查询", "TFormkccx", "库存查询", B, false},
                {"s_cprkcx", "产品入库查询", "TFormcprkcx", "产品入库查询", B, false},
                {"s_cpckcx", "产品出库查询", "TFormcpckcx", "产品出库查询", B, false},
                {"s_pdcx", "盘点查询", "TFormpdcx", "盘点查询", B, false},
                sep("N5"),
                {"N6", "商品消费出库查询", "TFormcpxhcx", "商品消费出库查询", B, false},
            }},
        {"m_jlcx", "经理查询管理",
            {
                {"s_mbjzmxcx", "每笔结帐明细查询", "TFormjzmxcx", "每笔结帐明细查询", B, false},
                {"s_ryycx", "日营业查询", "TFormmrcx", "日营业查询", B, false},
                {"s_flsrcx", "分类收入查询", "TFormflsrcx", "分类收入查询", B, false},
                {"s_jzfstj", "结算方式统计", "TFormjsfstj", "结算方式统计", B, false},
                {"s_ygtc", "业务员提成查询", "TFormygtc", "业务员提成查询", B, false},
                {"s_sfxmfs", "收费项目销售分析", "TFormsffx", "收费项目销售分析", B, false},
                {"s_sptdcx", "商品退单赠单查询", "TFormtdcx", "商品退单赠单查询", B, false},
                {"s_gdcx", "签单挂帐查询", "TFormqdcx", "签单挂帐查询", B, false},
                {"s_xsfs", "销售趋势分析", "Txs_cptsfm", "销售分析图示", A, false},
                {"s_jfdhcx", "积分兑换查询", "TFormjfdhcx", "积分兑换查询", B, false},
                sep("N2"),
                {"s_xfjfsc", "消费积分生成查询", "TFormjfsc", "消费积分生成查询", B, false},
                // Not in the menu: the right behind the speed button 包厢明细汇总查询.
                {"s_mxhzcx", "包厢明细汇总查询", "TFormmxhzcx", "明细汇总查询", B, true},
            }},
        {"N12", "存酒卡管理",
            {
                {"N13", "存酒人管理", "TFormcjrgl", "存酒人(客户管理)", B, false},
                {"N14", "存酒卡号管理", "TFormjkhgl", "酒卡号管理", B, false},
                sep("N17"),
                {"N15", "酒存入管理", "TFormjcrgl", "酒存入管理", B, false},
                {"N16", "酒取出管理", "TFormcjkcx", "酒取出管理", B, false},
                {"N18", "按时间段查询酒存入取出记录", "TFormcqcx", "酒水存取明细记录查询", B, false},
            }},
        {"N51", "系统维护",
            {
                {"s_czygl", "操作记帐员管理", "Tuserfm", "用户管理", A, false},
                {"s_sqgl", "操作授权管理", "Tyhsqglfm", "用户授权管理", A, false},
                {"s_sjbf", "数据备份恢复", "TFormxtbf", "数据备份与恢复", A, false},
                {"s_czrz", "操作员登录日志查询", "TFormrzcx", "操作员日志查询", A, false},
                sep("N3"),
                {"s_csh", "系统初始化", "TFormcsh", "系统初始化", A, false},
            }},
        {"About", "帮助",
            {
                {"N9", "帮助", "", "", N, false},
                {"N4", "在线帮助", "", "", N, false},
                sep("N1"),
                {"ifmessageboxhandlembiconquestionormbyesnoidyesthen1", "退出", "", "", N, false},
            }},
    };
    return tree;
}

// Like the menu tree, the list is built once and shared by reference. buildSideBar() creates the
// buttons in this order from top to bottom, and runSpeedButton() finds the row again by its name
// at each click.
const std::vector<SpeedButtonDef>& SpeedButtons()
{
    // The right to test and the command to run are separate fields, though they name the same item
    // in each row here. Both must be item names of the menu tree, because an unknown name counts
    // as not allowed. The caption need not match the item: spSkinSpeedButton10 reads 存酒卡管理 and
    // runs N15, which the menu calls 酒存入管理. The name spSkinSpeedButton8 is also a key under which
    // RunCommand() looks for a handler.
    static const std::vector<SpeedButtonDef> buttons = {
        {"spSkinSpeedButton1", "开台", "s_ktgl", "s_ktgl", false},
        {"spSkinSpeedButton2", "前台收银", "s_qtcy", "s_qtcy", false},
        {"spSkinSpeedButton3", "合并包间", "s_hbct", "s_hbct", true},
        {"spSkinSpeedButton4", "换包间", "s_hct", "s_hct", false},
        {"spSkinSpeedButton5", "签单补交", "s_qdbj", "s_qdbj", false},
        {"spSkinSpeedButton6", "帐单补打印", "s_zdbdy", "s_zdbdy", false},
        {"spSkinSpeedButton7", "积分兑换", "s_jfdh", "s_jfdh", false},
        {"spSkinSpeedButton8", "包厢明细汇总查询", "s_mxhzcx", "s_mxhzcx", false},
        {"spSkinSpeedButton9", "每笔结帐明细查询", "s_mbjzmxcx", "s_mbjzmxcx", false},
        {"spSkinSpeedButton10", "存酒卡管理", "N15", "N15", false},
        {"spSkinSpeedButton14", "酒取出管理", "N16", "N16", false},
    };
    return buttons;
}

// The result points into the static tree, so the caller must not delete it and may keep it.
const MenuItemDef* FindMenuItem(const QString& name)
{
    // The scan compares names exactly, case included, and stops at the first match. It looks at
    // the items below the top menus, not at the top menus themselves: "N13" is found, "N12" is
    // not. Separators are found too, so a result that is not null does not yet mean a command.
    for (const MenuTopDef& top : MainMenuTree())
        for (const MenuItemDef& item : top.items)
            if (name == QLatin1String(item.name))
                return &item;
    // RunCommand() relies on this null to turn away unknown names before it reads the item's
    // fields.
    return nullptr;
}
