// The settings screen "其它参数设置".
#include "admin/settings_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "core/settings.h"
#include "platform/password/password.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

QPointer<SettingsWindow> Formqtcs;

namespace {

struct LookupList {
    const char* table;
    const char* column;
    const char* combo;
    const char* title;
    const char* label;
    const char* emptyOnSave;
    const char* duplicate;
    const char* emptyOnDelete;
};

const LookupList kLists[] = {
    {"ftlxb", "ftlx", "cb1", "餐台类型维护", "包厢类型", "包厢类型不能为空！", "包厢类型重复！", "餐台类型不能为空！"},
    {"dwb", "dwmc", "cb2", "数量单位维护", "数量单位", "数量单位不能为空！", "数量单位重复！", "数量单位不能为空！"},
    {"gwmcb", "gwmc", "cb3", "服务员岗位维护", "岗位", "岗位不能为空！", "记录重复！", "岗位不能为空！"},
    {"bmmcb", "bmmc", "cb4", "服务员部门名称维护", "部门名称", "部门不能为空！", "记录重复！", "部门名称不能为空！"},
    {"xlb", "xllx", "cb7", "收费项目小类设置", "", "小类不能为空！", "小类重复！", "小类不能为空！"},
};
constexpr int kListCount = int(sizeof(kLists) / sizeof(kLists[0]));

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

const QString kSaveFailed = QStringLiteral("数据保存失败！");

// Sets a field of the settings object and writes the file; the old value stays when the write fails.
void storeSetting(QString ProgramSettings::*field, const QString& value)
{
    ProgramSettings& s = AppSettings();
    const QString old = s.*field;
    s.*field = value;
    try {
        s.SaveSettings();
    } catch (...) {
        s.*field = old;
        throw;
    }
}

bool isTime(const QString& text)
{
    static const QRegularExpression hhmm(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return hhmm.match(text).hasMatch();
}

bool isInteger(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    return whole.match(text).hasMatch();
}

QPushButton* button(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* edit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

template <typename T>
T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

bool UpsertOneRowSetting(const QString& table, const QVariantMap& values)
{
    // Column names come from this program's code, never from typed text.
    QStringList sets;
    QStringList cols;
    QStringList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        sets << QStringLiteral("%1 = :%1").arg(it.key());
        cols << it.key();
        params << QStringLiteral(":") + it.key();
    }
    Transaction t;
    Query up(QStringLiteral("update %1 set %2").arg(table, sets.join(QLatin1Char(','))));
    for (auto it = values.begin(); it != values.end(); ++it)
        up.bindVariant(it.key(), it.value());
    up.exec();
    int changed = up.rowsAffected();
    if (changed == 0) {
        Query ins(QStringLiteral("insert into %1(%2) values(%3)").arg(table, cols.join(QLatin1Char(',')), params.join(QLatin1Char(','))));
        for (auto it = values.begin(); it != values.end(); ++it)
            ins.bindVariant(it.key(), it.value());
        ins.exec();
        changed = ins.rowsAffected();
    }
    t.commit();
    return changed > 0;
}

void LoadStockMode()
{
    Query q(QStringLiteral("select * from ckglb "));
    q.exec();
    StockOnCheckout = q.next() ? q.str(QStringLiteral("bz")) : QString();
}

SettingsWindow::SettingsWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormqtcs"));
    setWindowTitle(QStringLiteral("其它参数设置"));

    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto* page = new QWidget(scroll);
    scroll->setWidget(page);
    auto* grid = new QGridLayout(page);

    // Lookup lists.
    for (int i = 0; i < kListCount; ++i)
        grid->addWidget(lookupGroup(i), i / 3, i % 3);
    cb1 = lookupCombo(0);
    cb2 = lookupCombo(1);
    cb3 = lookupCombo(2);
    cb4 = lookupCombo(3);
    cb7 = lookupCombo(4);

    // Booking periods.
    {
        auto* g = new QGroupBox(QStringLiteral("包厢预订时间维护"), page);
        auto* l = new QGridLayout(g);
        cb5 = named(new QComboBox(g), QStringLiteral("cb5"));
        cb5->addItems({QStringLiteral("下午"), QStringLiteral("晚上"), QString()});
        cb5->setCurrentIndex(-1);
        esj1 = edit(g, QStringLiteral("esj1"));
        esj2 = edit(g, QStringLiteral("esj2"));
        for (QLineEdit* e : {esj1, esj2}) {
            e->setInputMask(QStringLiteral("99:99;_"));
            e->setMaximumWidth(80);
        }
        l->addWidget(new QLabel(QStringLiteral("名称"), g), 0, 0);
        l->addWidget(cb5, 0, 1, 1, 3);
        l->addWidget(new QLabel(QStringLiteral("开始时间"), g), 1, 0);
        l->addWidget(esj1, 1, 1);
        l->addWidget(new QLabel(QStringLiteral("到"), g), 1, 2);
        l->addWidget(esj2, 1, 3);
        auto* save = button(g, QStringLiteral("保存"), QStringLiteral("bookingSave"));
        l->addWidget(save, 2, 3);
        connect(cb5, &QComboBox::activated, this, &SettingsWindow::bookingPeriodChosen);
        connect(save, &QPushButton::clicked, this, &SettingsWindow::saveBookingTimes);
        grid->addWidget(g, 1, 2);
    }

    // Print information.
    {
        auto* g = new QGroupBox(QStringLiteral("打印信息设置"), page);
        auto* l = new QGridLayout(g);
        Edit1 = edit(g, QStringLiteral("Edit1"));
        Edit2 = edit(g, QStringLiteral("Edit2"));
        Edit7 = edit(g, QStringLiteral("Edit7"));
        Edit1->setMaxLength(dataModule().ColumnSize(QStringLiteral("dycsb"), QStringLiteral("gsmc")));
        Edit2->setMaxLength(dataModule().ColumnSize(QStringLiteral("dycsb"), QStringLiteral("dz")));
        CharKeyFilter::install(Edit7, [](QChar c) { return c.isDigit() || c == QLatin1Char('-'); });
        l->addWidget(new QLabel(QStringLiteral("公司名称"), g), 0, 0);
        l->addWidget(Edit1, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("备注"), g), 1, 0);
        l->addWidget(Edit2, 1, 1);
        l->addWidget(new QLabel(QStringLiteral("打印左边距"), g), 2, 0);
        l->addWidget(Edit7, 2, 1);
        auto* save = button(g, QStringLiteral("保存"), QStringLiteral("printSave"));
        l->addWidget(save, 3, 1, Qt::AlignRight);
        connect(save, &QPushButton::clicked, this, &SettingsWindow::savePrintInfo);
        grid->addWidget(g, 2, 0);
    }

    // Hour thresholds (not reachable on the screen).
    {
        m_hourGroup = new QGroupBox(QStringLiteral("小时约定"), page);
        auto* l = new QGridLayout(m_hourGroup);
        Edit3 = edit(m_hourGroup, QStringLiteral("Edit3"));
        Edit4 = edit(m_hourGroup, QStringLiteral("Edit4"));
        l->addWidget(new QLabel(QStringLiteral("大于"), m_hourGroup), 0, 0);
        l->addWidget(Edit3, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("算1小时"), m_hourGroup), 0, 2);
        l->addWidget(new QLabel(QStringLiteral("小于"), m_hourGroup), 1, 0);
        l->addWidget(Edit4, 1, 1);
        l->addWidget(new QLabel(QStringLiteral("算半小时"), m_hourGroup), 1, 2);
        auto* save = button(m_hourGroup, QStringLiteral("保存"), QStringLiteral("hourSave"));
        l->addWidget(save, 2, 2);
        connect(save, &QPushButton::clicked, this, &SettingsWindow::saveHourThresholds);
        m_hourGroup->hide();
    }

    // Manual-discount password.
    {
        auto* g = new QGroupBox(QStringLiteral("手动折扣设置时需要的密码"), page);
        auto* l = new QGridLayout(g);
        Edit5 = edit(g, QStringLiteral("Edit5"));
        Edit5->setEchoMode(QLineEdit::Password);
        l->addWidget(new QLabel(QStringLiteral("密码"), g), 0, 0);
        l->addWidget(Edit5, 0, 1);
        auto* save = button(g, QStringLiteral("保存"), QStringLiteral("passwordSave"));
        l->addWidget(save, 1, 1, Qt::AlignRight);
        connect(save, &QPushButton::clicked, this, &SettingsWindow::saveDiscountPassword);
        grid->addWidget(g, 2, 1);
    }

    // Stock mode.
    {
        auto* g = new QGroupBox(QStringLiteral("库存处理"), page);
        auto* l = new QVBoxLayout(g);
        rb1 = named(new QRadioButton(QStringLiteral("收银结帐时，自动减库存处理"), g), QStringLiteral("rb1"));
        rb2 = named(new QRadioButton(QStringLiteral("产品出库时，才减库存处理"), g), QStringLiteral("rb2"));
        l->addWidget(rb1);
        l->addWidget(rb2);
        auto* save = button(g, QStringLiteral("保存"), QStringLiteral("stockSave"));
        l->addWidget(save, 0, Qt::AlignRight);
        connect(save, &QPushButton::clicked, this, &SettingsWindow::saveStockMode);
        grid->addWidget(g, 2, 2);
    }

    // SMS options.
    {
        auto* g = new QGroupBox(QStringLiteral("发短信的参数设置"), page);
        auto* l = new QGridLayout(g);
        Edit43 = edit(g, QStringLiteral("Edit43"));
        cbb2 = named(new QCheckBox(QStringLiteral("启用发短信功能"), g), QStringLiteral("cbb2"));
        Edit51 = edit(g, QStringLiteral("Edit51"));
        l->addWidget(new QLabel(QStringLiteral("串口设置"), g), 0, 0);
        l->addWidget(Edit43, 0, 1);
        auto* savePort = button(g, QStringLiteral("保存"), QStringLiteral("portSave"));
        l->addWidget(savePort, 0, 2);
        l->addWidget(new QLabel(QStringLiteral("注：0为红外接口，1,2,3,...为串口"), g), 1, 0, 1, 3);
        l->addWidget(cbb2, 2, 0, 1, 3);
        l->addWidget(new QLabel(QStringLiteral("短信广告："), g), 3, 0);
        l->addWidget(Edit51, 3, 1);
        auto* saveAdvert = button(g, QStringLiteral("保存"), QStringLiteral("advertSave"));
        l->addWidget(saveAdvert, 3, 2);
        connect(savePort, &QPushButton::clicked, this, &SettingsWindow::saveSmsPort);
        connect(saveAdvert, &QPushButton::clicked, this, &SettingsWindow::saveSmsAdvert);
        connect(cbb2, &QCheckBox::clicked, this, &SettingsWindow::smsSwitchClicked);
        grid->addWidget(g, 3, 0);
    }

    // Price per minute (not reachable on the screen).
    {
        m_minuteGroup = new QGroupBox(QStringLiteral("计时设置"), page);
        auto* l = new QHBoxLayout(m_minuteGroup);
        Edit6 = edit(m_minuteGroup, QStringLiteral("Edit6"));
        CharKeyFilter::install(Edit6, [](QChar c) { return c.isDigit() || c == QLatin1Char('.'); });
        l->addWidget(new QLabel(QStringLiteral("每分钟"), m_minuteGroup));
        l->addWidget(Edit6);
        auto* save = button(m_minuteGroup, QStringLiteral("保存"), QStringLiteral("minuteSave"));
        l->addWidget(save);
        connect(save, &QPushButton::clicked, this, &SettingsWindow::savePricePerMinute);
        m_minuteGroup->hide();
    }

    // Reminder lead time.
    {
        auto* g = new QGroupBox(QStringLiteral("美女到时提醒"), page);
        auto* l = new QHBoxLayout(g);
        Edit8 = edit(g, QStringLiteral("Edit8"));
        CharKeyFilter::install(Edit8, [](QChar c) { return c.isDigit() || c == QLatin1Char('.'); }, false);
        l->addWidget(new QLabel(QStringLiteral("提前提醒时间"), g));
        l->addWidget(Edit8);
        l->addWidget(new QLabel(QStringLiteral("分钟"), g));
        auto* save = button(g, QStringLiteral("保存"), QStringLiteral("reminderSave"));
        l->addWidget(save);
        connect(save, &QPushButton::clicked, this, &SettingsWindow::saveReminderLead);
        grid->addWidget(g, 3, 1);
    }

    // Deposit first (not reachable on the screen).
    {
        m_depositGroup = new QGroupBox(QStringLiteral("是否启用先交押金"), page);
        auto* l = new QHBoxLayout(m_depositGroup);
        ComboBox1 = named(new QComboBox(m_depositGroup), QStringLiteral("ComboBox1"));
        ComboBox1->addItems({QStringLiteral("是"), QStringLiteral("否")});
        ComboBox1->setCurrentIndex(-1);
        l->addWidget(ComboBox1);
        auto* save = button(m_depositGroup, QStringLiteral("保存"), QStringLiteral("depositSave"));
        l->addWidget(save);
        connect(save, &QPushButton::clicked, this, &SettingsWindow::saveDepositFirst);
        m_depositGroup->hide();
    }

    // Billing mode.
    {
        auto* g = new QGroupBox(QStringLiteral("包厢计费方式选择"), page);
        auto* l = new QVBoxLayout(g);
        bcb1 = named(new QRadioButton(QStringLiteral("按分钟计费"), g), QStringLiteral("bcb1"));
        bcb2 = named(new QRadioButton(QStringLiteral("按小时计费"), g), QStringLiteral("bcb2"));
        l->addWidget(bcb1);
        l->addWidget(bcb2);
        l->addWidget(new QLabel(QStringLiteral("提示：软件默认当超过15分钟算1小时。"), g));
        auto* save = button(g, QStringLiteral("保存"), QStringLiteral("billingSave"));
        l->addWidget(save, 0, Qt::AlignRight);
        connect(bcb1, &QRadioButton::clicked, this, &SettingsWindow::billingModeClicked);
        connect(bcb2, &QRadioButton::clicked, this, &SettingsWindow::billingModeClicked);
        connect(save, &QPushButton::clicked, this, &SettingsWindow::saveBillingMode);
        grid->addWidget(g, 3, 2);
    }

    // Printing at checkout.
    {
        auto* g = new QGroupBox(QStringLiteral("是否打印设置"), page);
        auto* l = new QVBoxLayout(g);
        cbdy = named(new QCheckBox(QStringLiteral("结账时打印"), g), QStringLiteral("cbdy"));
        l->addWidget(cbdy);
        connect(cbdy, &QCheckBox::clicked, this, &SettingsWindow::printAtCheckoutClicked);
        grid->addWidget(g, 4, 0);
    }

    auto* close = button(page, QStringLiteral("返回"), QStringLiteral("closeButton"));
    grid->addWidget(close, 4, 2, Qt::AlignRight | Qt::AlignBottom);
    connect(close, &QPushButton::clicked, this, [this] { parentWidget() ? parentWidget()->close() : QWidget::close(); });

    Guarded([this] { FormShow(); });
}

QGroupBox* SettingsWindow::lookupGroup(int list)
{
    const LookupList& entry = kLists[list];
    auto* g = new QGroupBox(u(entry.title), this);
    auto* l = new QGridLayout(g);
    auto* combo = named(new QComboBox(g), u(entry.combo));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(dataModule().ColumnSize(u(entry.table), u(entry.column)));
    combo->setMinimumWidth(160);
    if (*entry.label)
        l->addWidget(new QLabel(u(entry.label), g), 0, 0);
    l->addWidget(combo, 0, 1, 1, 2);
    auto* save = button(g, QStringLiteral("保存"), u(entry.combo) + QStringLiteral("Save"));
    auto* del = button(g, QStringLiteral("删除"), u(entry.combo) + QStringLiteral("Delete"));
    l->addWidget(save, 1, 1);
    l->addWidget(del, 1, 2);
    connect(save, &QPushButton::clicked, this, [this, list] { saveLookup(list); });
    connect(del, &QPushButton::clicked, this, [this, list] { deleteLookup(list); });
    return g;
}

QComboBox* SettingsWindow::lookupCombo(int list) const
{
    return findChild<QComboBox*>(u(kLists[list].combo));
}

void SettingsWindow::fillLookup(int list)
{
    const LookupList& entry = kLists[list];
    QComboBox* combo = lookupCombo(list);
    combo->clear();
    Query q(QStringLiteral("select * from %1 order by iid").arg(u(entry.table)));
    q.exec();
    while (q.next())
        combo->addItem(q.str(u(entry.column)));
    combo->setCurrentIndex(-1);
    combo->clearEditText();
}

void SettingsWindow::FormShow()
{
    for (int i = 0; i < kListCount; ++i)
        fillLookup(i);
    {
        Query q(QStringLiteral("select * from dycsb order by iid"));
        q.exec();
        if (q.next()) {
            Edit1->setText(q.str(QStringLiteral("gsmc")));
            Edit2->setText(q.str(QStringLiteral("dz")));
        }
    }
    {
        Query q(QStringLiteral("select * from xsb order by iid"));
        q.exec();
        if (q.next()) {
            Edit3->setText(q.str(QStringLiteral("dy45")));
            Edit4->setText(q.str(QStringLiteral("xy30")));
        }
    }
    // The discount password is kept only as a hash and never shown; an empty table gets "517".
    if (Scalar(QStringLiteral("select count(*) from test3")).toInt() == 0) {
        Query q(QStringLiteral("insert into test3(ygbh) values(:ygbh)"));
        q.bind(QStringLiteral("ygbh"), HashPassword(QStringLiteral("517")));
        q.exec();
    }
    {
        Query q(QStringLiteral("select * from ckglb order by iid"));
        q.exec();
        const bool onCheckout = q.next() && q.str(QStringLiteral("bz")) == QStringLiteral("是");
        rb1->setChecked(onCheckout);
        rb2->setChecked(!onCheckout);
    }
    const ProgramSettings& s = AppSettings();
    Edit7->setText(s.strleft);
    cbb2->setChecked(s.strfdxr == QStringLiteral("Y"));
    Edit43->setText(s.icom);
    Edit51->setText(s.strdxgg);
    Edit6->setText(s.strfzje);
    Edit8->setText(s.strtssj);
    ComboBox1->setCurrentIndex(ComboBox1->findText(s.strqyyj));
    bcb1->setChecked(s.str_bxjsfs == QStringLiteral("分钟"));
    bcb2->setChecked(s.str_bxjsfs == QStringLiteral("小时"));
    cbdy->setChecked(s.ss_dy == QStringLiteral("是"));
}

void SettingsWindow::saveLookup(int list)
{
    Guarded([&] {
        const LookupList& entry = kLists[list];
        QComboBox* combo = lookupCombo(list);
        const QString name = combo->currentText();
        if (name.isEmpty()) {
            InfoBox(u(entry.emptyOnSave));
            return;
        }
        Query c(QStringLiteral("select count(*) as expr1001 from %1 where %2= :name").arg(u(entry.table), u(entry.column)));
        c.bind(QStringLiteral("name"), name);
        c.exec();
        if (c.next() && c.toInt(QStringLiteral("expr1001")) > 0) {
            InfoBox(u(entry.duplicate));
            return;
        }
        Query q(QStringLiteral("insert into %1(%2) values(:name)").arg(u(entry.table), u(entry.column)));
        q.bind(QStringLiteral("name"), name);
        q.exec();
        InfoBox(QStringLiteral("数据保存成功！"));
        fillLookup(list);
    });
}

void SettingsWindow::deleteLookup(int list)
{
    Guarded([&] {
        const LookupList& entry = kLists[list];
        const QString name = lookupCombo(list)->currentText();
        if (name.isEmpty()) {
            InfoBox(u(entry.emptyOnDelete));
            return;
        }
        if (!AskYesNo(QStringLiteral("您确定要删除此条记录吗？")))
            return;
        Query q(QStringLiteral("delete from %1 where %2= :name").arg(u(entry.table), u(entry.column)));
        q.bind(QStringLiteral("name"), name);
        q.exec();
        fillLookup(list);
    });
}

void SettingsWindow::bookingPeriodChosen()
{
    Guarded([&] {
        esj1->clear();
        esj2->clear();
        const QString period = cb5->currentText();
        if (period.isEmpty())
            return;
        Query q(QStringLiteral("select * from ccb where cc= :cc"));
        q.bind(QStringLiteral("cc"), period);
        q.exec();
        if (q.next()) {
            esj1->setText(q.str(QStringLiteral("kssj")));
            esj2->setText(q.str(QStringLiteral("jssj")));
        }
    });
}

void SettingsWindow::saveBookingTimes()
{
    Guarded([&] {
        const QString period = cb5->currentText();
        if (period.isEmpty()) {
            InfoBox(QStringLiteral("名称不能为空！"));
            return;
        }
        const QString from = esj1->text();
        const QString to = esj2->text();
        if (!isTime(from) || !isTime(to)) {
            InfoBox(QStringLiteral("时间格式不对！"));
            return;
        }
        Transaction t;
        Query q(QStringLiteral("update ccb set kssj= :kssj,jssj= :jssj where cc= :cc"));
        q.bind(QStringLiteral("kssj"), from).bind(QStringLiteral("jssj"), to).bind(QStringLiteral("cc"), period);
        q.exec();
        int changed = q.rowsAffected();
        if (changed == 0) {
            Query ins(QStringLiteral("insert into ccb(cc,kssj,jssj) values(:cc,:kssj,:jssj)"));
            ins.bind(QStringLiteral("cc"), period).bind(QStringLiteral("kssj"), from).bind(QStringLiteral("jssj"), to);
            ins.exec();
            changed = ins.rowsAffected();
        }
        t.commit();
        InfoBox(changed > 0 ? QStringLiteral("保存成功！") : kSaveFailed);
    });
}

void SettingsWindow::savePrintInfo()
{
    Guarded([&] {
        if (Edit1->text().isEmpty() || Edit2->text().isEmpty()) {
            InfoBox(QStringLiteral("信息录入不全！"));
            return;
        }
        if (Edit7->text().isEmpty())
            Edit7->setText(QStringLiteral("1"));
        if (!isInteger(Edit7->text())) {
            InfoBox(QStringLiteral("打印左边距必须是整数！"));
            return;
        }
        // The header and the margin are saved together or not at all.
        Transaction t;
        const bool changed = UpsertOneRowSetting(QStringLiteral("dycsb"),
            {{QStringLiteral("gsmc"), Edit1->text()}, {QStringLiteral("dz"), Edit2->text()}});
        if (!changed) {
            InfoBox(kSaveFailed);
            return;
        }
        storeSetting(&ProgramSettings::strleft, Edit7->text());
        t.commit();
        InfoBox(QStringLiteral("数据保存成功！"));
    });
}

void SettingsWindow::saveHourThresholds()
{
    Guarded([&] {
        const bool changed = UpsertOneRowSetting(QStringLiteral("xsb"),
            {{QStringLiteral("dy45"), Edit3->text()}, {QStringLiteral("xy30"), Edit4->text()}});
        InfoBox(changed ? QStringLiteral("数据保存成功！") : kSaveFailed);
    });
}

void SettingsWindow::saveDiscountPassword()
{
    Guarded([&] {
        if (Edit5->text().isEmpty()) {
            InfoBox(QStringLiteral("密码不能为空！"));
            return;
        }
        const bool changed = UpsertOneRowSetting(QStringLiteral("test3"), {{QStringLiteral("ygbh"), HashPassword(Edit5->text())}});
        Edit5->clear();
        InfoBox(changed ? QStringLiteral("密码设置成功！") : kSaveFailed);
    });
}

void SettingsWindow::saveStockMode()
{
    Guarded([&] {
        const QString mode = rb1->isChecked() ? QStringLiteral("是") : QStringLiteral("否");
        if (!UpsertOneRowSetting(QStringLiteral("ckglb"), {{QStringLiteral("bz"), mode}})) {
            InfoBox(kSaveFailed);
            return;
        }
        StockOnCheckout = mode;
        InfoBox(QStringLiteral("设置成功！"));
    });
}

void SettingsWindow::smsSwitchClicked()
{
    Guarded([&] { storeSetting(&ProgramSettings::strfdxr, cbb2->isChecked() ? QStringLiteral("Y") : QStringLiteral("N")); });
}

void SettingsWindow::saveSmsPort()
{
    Guarded([&] {
        const QString port = Edit43->text().trimmed();
        if (port.isEmpty()) {
            InfoBox(QStringLiteral("串口不能为空！"));
            return;
        }
        if (!isInteger(port) || port.startsWith(QLatin1Char('-'))) {
            InfoBox(QStringLiteral("串口必须是数字！"));
            return;
        }
        storeSetting(&ProgramSettings::icom, port);
        InfoBox(QStringLiteral("设置成功！"));
    });
}

void SettingsWindow::saveSmsAdvert()
{
    Guarded([&] {
        storeSetting(&ProgramSettings::strdxgg, Edit51->text());
        InfoBox(QStringLiteral("设置成功！"));
    });
}

void SettingsWindow::savePricePerMinute()
{
    Guarded([&] {
        const QString text = Edit6->text();
        if (text.isEmpty()) {
            InfoBox(QStringLiteral("每分钟价格不能为空！"));
            return;
        }
        double price = 0;
        if (!ParseNumber(text, &price)) {
            InfoBox(QStringLiteral("每分钟价格必须是数字！"));
            return;
        }
        if (price == 0) {
            InfoBox(QStringLiteral("每分钟价格不能为0！"));
            return;
        }
        storeSetting(&ProgramSettings::strfzje, text);
        InfoBox(QStringLiteral("保存成功！"));
    });
}

void SettingsWindow::saveReminderLead()
{
    Guarded([&] {
        if (Edit8->text().isEmpty())
            Edit8->setText(QStringLiteral("10"));
        double minutes = 0;
        if (!ParseNumber(Edit8->text(), &minutes)) {
            InfoBox(QStringLiteral("提前提醒时间必须是数字！"));
            return;
        }
        storeSetting(&ProgramSettings::strtssj, Edit8->text());
        InfoBox(QStringLiteral("保存成功"));
    });
}

void SettingsWindow::saveDepositFirst()
{
    Guarded([&] {
        if (ComboBox1->currentText().isEmpty()) {
            InfoBox(QStringLiteral("是否启用先交押金不能为空！"));
            return;
        }
        storeSetting(&ProgramSettings::strqyyj, ComboBox1->currentText());
        InfoBox(QStringLiteral("保存成功！"));
    });
}

void SettingsWindow::storeBillingMode()
{
    if (bcb1->isChecked())
        storeSetting(&ProgramSettings::str_bxjsfs, QStringLiteral("分钟"));
    else if (bcb2->isChecked())
        storeSetting(&ProgramSettings::str_bxjsfs, QStringLiteral("小时"));
}

void SettingsWindow::billingModeClicked()
{
    Guarded([&] { storeBillingMode(); });
}

void SettingsWindow::saveBillingMode()
{
    Guarded([&] {
        storeBillingMode();
        InfoBox(QStringLiteral("保存成功！"));
    });
}

void SettingsWindow::printAtCheckoutClicked()
{
    Guarded([&] { storeSetting(&ProgramSettings::ss_dy, cbdy->isChecked() ? QStringLiteral("是") : QStringLiteral("否")); });
}
