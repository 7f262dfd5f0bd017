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
#include "platform/widgets/form_builders.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Builds a single window of setting groups, fills them from the database and the settings object,
// and writes each group back on its own. Values live in two places: small database tables, written
// through updateOrInsert or plain inserts and deletes, and the ProgramSettings object, written
// through storeSetting. The constructor creates the widgets first and calls loadSettings last,
// since loading fills widgets of every group. After that each save slot runs inside Guarded,
// checks its input, stores it and reports the result. The five lookup lists share one set of
// methods, which take an index into kLists.
QPointer<SettingsWindow> settingsWindow;

namespace {

// Describes one lookup list, so that lookupGroup, fillLookup, saveLookup and deleteLookup need no
// code of their own per list. A new list takes a row here and a matching enumerator in
// SettingsWindow::LookupList.
struct LookupListEntry {
    // Table and column are pasted into the SQL text, because identifiers can't be bound as
    // parameters. They must therefore stay constants of the program.
    const char* table;
    const char* column;
    // Also the stem of the button names: "cb1" gives "cb1Save" and "cb1Delete".
    const char* comboName;
    const char* title;
    // May be an empty string, as for xlb; lookupGroup then adds no label.
    const char* label;
    // Saving and deleting have separate messages for an empty name, because the wording can
    // differ, as it does for ftlxb.
    const char* emptyOnSave;
    const char* duplicate;
    const char* emptyOnDelete;
};

// In the order of SettingsWindow::LookupList.
const LookupListEntry kLists[] = {
    {"ftlxb", "ftlx", "cb1", "餐台类型维护", "包厢类型", "包厢类型不能为空！", "包厢类型重复！", "餐台类型不能为空！"},
    {"dwb", "dwmc", "cb2", "数量单位维护", "数量单位", "数量单位不能为空！", "数量单位重复！", "数量单位不能为空！"},
    {"gwmcb", "gwmc", "cb3", "服务员岗位维护", "岗位", "岗位不能为空！", "记录重复！", "岗位不能为空！"},
    {"bmmcb", "bmmc", "cb4", "服务员部门名称维护", "部门名称", "部门不能为空！", "记录重复！", "部门名称不能为空！"},
    {"xlb", "xllx", "cb7", "收费项目小类设置", "", "小类不能为空！", "小类重复！", "小类不能为空！"},
};
// Catches a row added on one side only. It compares the counts, not the order, so swapping two
// rows still compiles and would attach a list to the wrong table.
static_assert(sizeof(kLists) / sizeof(kLists[0]) == SettingsWindow::LookupListCount);

// The table above holds its Chinese text as plain char literals, so it has to be decoded as UTF-8
// and not as Latin-1 before it reaches a widget.
QString utf8(const char* s)
{
    return QString::fromUtf8(s);
}

// Shown when a write ran without throwing but reported no row written.
const QString kSaveFailed = QStringLiteral("数据保存失败！");

// Sets a field of the settings object and writes the file; the old value stays when the write fails.
template <typename T> void storeSetting(T ProgramSettings::*field, const T& value)
{
    ProgramSettings& s = AppSettings();
    // Has to be a copy taken before the assignment, as it is what the catch block puts back.
    const T old = s.*field;
    s.*field = value;
    try {
        s.SaveSettings();
    } catch (...) {
        s.*field = old;
        // Passing the exception on makes the caller skip whatever follows the call, such as its
        // success message or a commit.
        throw;
    }
}

// Accepts a full 24-hour time with two digits on both sides: "09:30" and "23:59" pass, while
// "24:00", "9:30" and the bare ":" of an untouched masked field don't.
bool isTime(const QString& text)
{
    static const QRegularExpression hhmm(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return hhmm.match(text).hasMatch();
}

// Takes an optional minus sign and at least one digit, so "-5" passes and "", "-" and "1.5" fail.
// The size of the number isn't limited.
bool isInteger(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    return whole.match(text).hasMatch();
}

// Sets the object name and hands the widget back with its own type, so that creation and naming
// fit in one expression.
template <typename T> T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Writes the values into the rows of the table that match (every row when nothing is to match);
// when no row matches, inserts one holding both. Column names come from this program's code,
// never from typed text. Returns the number of rows written.
int updateOrInsert(const QString& table, const QVariantMap& values, const QVariantMap& match = {})
{
    QStringList sets;
    // Both %1 markers are replaced by the key, so each column is bound to a placeholder of the
    // same name.
    for (auto it = values.begin(); it != values.end(); ++it)
        sets << QStringLiteral("%1 = :%1").arg(it.key());
    QStringList conditions;
    for (auto it = match.begin(); it != match.end(); ++it)
        conditions << QStringLiteral("%1 = :%1").arg(it.key());
    // The insert needs the match columns as well, or the new row wouldn't be found by the next
    // update. If a key is in both maps, the value from match wins.
    QVariantMap all = values;
    all.insert(match);
    QStringList cols;
    QStringList params;
    // Columns and placeholders are collected in the same pass, which keeps the two lists in step
    // for the insert.
    for (auto it = all.begin(); it != all.end(); ++it) {
        cols << it.key();
        params << QStringLiteral(":") + it.key();
    }

    // Covers the update and the insert that may follow it, so both belong to one unit of work. An
    // exception in either leaves the function before the commit.
    Transaction t;
    QString update = QStringLiteral("update %1 set %2").arg(table, sets.join(QLatin1Char(',')));
    // Without conditions the where clause is left out and the update reaches every row, which is
    // what UpsertOneRowSetting relies on.
    if (!conditions.isEmpty())
        update += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    Query up(update);
    for (auto it = all.begin(); it != all.end(); ++it)
        up.bindVariant(it.key(), it.value());
    up.exec();
    int changed = up.rowsAffected();
    // An update that touched nothing is taken to mean that the row doesn't exist yet.
    if (changed == 0) {
        Query ins(QStringLiteral("insert into %1(%2) values(%3)")
                      .arg(table, cols.join(QLatin1Char(',')), params.join(QLatin1Char(','))));
        for (auto it = all.begin(); it != all.end(); ++it)
            ins.bindVariant(it.key(), it.value());
        ins.exec();
        changed = ins.rowsAffected();
    }
    t.commit();
    return changed;
}

} // namespace

// For tables used as a single record. It passes no match, so an empty table gets its first row,
// and a table with several rows gets the same values in all of them. The result is false only if
// no row was reported as written.
bool UpsertOneRowSetting(const QString& table, const QVariantMap& values)
{
    return updateOrInsert(table, values) > 0;
}

// Sets the global StockOnCheckout from the table without needing the window. saveStockMode is the
// other place here that sets it, and both must agree that "是" means true.
void LoadStockMode()
{
    Query q(QStringLiteral("select * from ckglb "));
    q.exec();
    // An empty table ends at q.next() and gives false, as does any text other than "是".
    StockOnCheckout = q.next() && q.str(QStringLiteral("bz")) == QStringLiteral("是");
}

// Creates the groups one block at a time, each with its save slot connected, and places the
// visible ones in a grid of three columns. Loading comes last because loadSettings writes to
// widgets from all blocks, including the hidden ones.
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
    for (int i = 0; i < LookupListCount; ++i)
        grid->addWidget(lookupGroup(i), i / 3, i % 3);

    // Booking periods.
    {
        auto* g = new QGroupBox(QStringLiteral("包厢预订时间维护"), page);
        auto* l = new QGridLayout(g);
        m_bookingPeriodCombo = named(new QComboBox(g), "cb5");
        // The empty third entry lets the user go back to no period, which clears both times.
        m_bookingPeriodCombo->addItems({QStringLiteral("下午"), QStringLiteral("晚上"), QString()});
        m_bookingPeriodCombo->setCurrentIndex(-1);
        m_bookingFromEdit = MakeEdit(g, "esj1");
        m_bookingToEdit = MakeEdit(g, "esj2");
        for (QLineEdit* e : {m_bookingFromEdit, m_bookingToEdit}) {
            // The mask fixes the colon and admits only digits around it, but it doesn't check
            // their range or that all are filled in. saveBookingTimes does that with isTime.
            e->setInputMask(QStringLiteral("99:99;_"));
            e->setMaximumWidth(80);
        }
        l->addWidget(new QLabel(QStringLiteral("名称"), g), 0, 0);
        l->addWidget(m_bookingPeriodCombo, 0, 1, 1, 3);
        l->addWidget(new QLabel(QStringLiteral("开始时间"), g), 1, 0);
        l->addWidget(m_bookingFromEdit, 1, 1);
        l->addWidget(new QLabel(QStringLiteral("到"), g), 1, 2);
        l->addWidget(m_bookingToEdit, 1, 3);
        l->addWidget(saveButton(g, "bookingSave", &SettingsWindow::saveBookingTimes), 2, 3);
        // activated is sent for choices made by the user, not for setCurrentIndex, so the reset to
        // -1 above starts no query.
        connect(m_bookingPeriodCombo, &QComboBox::activated, this, &SettingsWindow::bookingPeriodChosen);
        grid->addWidget(g, 1, 2);
    }

    // Print information.
    {
        auto* g = new QGroupBox(QStringLiteral("打印信息设置"), page);
        auto* l = new QGridLayout(g);
        m_companyNameEdit = MakeEdit(g, "Edit1");
        m_headerNoteEdit = MakeEdit(g, "Edit2");
        m_leftMarginEdit = MakeEdit(g, "Edit7");
        // The limits come from the widths of the database columns, so typed text can't outgrow the
        // field it is saved to.
        m_companyNameEdit->setMaxLength(dataModule().ColumnSize(QStringLiteral("dycsb"), QStringLiteral("gsmc")));
        m_headerNoteEdit->setMaxLength(dataModule().ColumnSize(QStringLiteral("dycsb"), QStringLiteral("dz")));
        // The filter judges single characters, so "5-3" can still be typed. savePrintInfo checks
        // the number as a whole.
        CharKeyFilter::install(m_leftMarginEdit, [](QChar c) { return IsAsciiDigit(c) || c == QLatin1Char('-'); });
        l->addWidget(new QLabel(QStringLiteral("公司名称"), g), 0, 0);
        l->addWidget(m_companyNameEdit, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("备注"), g), 1, 0);
        l->addWidget(m_headerNoteEdit, 1, 1);
        l->addWidget(new QLabel(QStringLiteral("打印左边距"), g), 2, 0);
        l->addWidget(m_leftMarginEdit, 2, 1);
        l->addWidget(saveButton(g, "printSave", &SettingsWindow::savePrintInfo), 3, 1, Qt::AlignRight);
        grid->addWidget(g, 2, 0);
    }

    // Hour thresholds (not reachable on the screen).
    {
        // Built and hidden without a place in the grid. The edits must exist all the same, because
        // loadSettings and saveHourThresholds use them.
        m_hourGroup = new QGroupBox(QStringLiteral("小时约定"), page);
        auto* l = new QGridLayout(m_hourGroup);
        m_wholeHourAboveEdit = MakeEdit(m_hourGroup, "Edit3");
        m_halfHourBelowEdit = MakeEdit(m_hourGroup, "Edit4");
        l->addWidget(new QLabel(QStringLiteral("大于"), m_hourGroup), 0, 0);
        l->addWidget(m_wholeHourAboveEdit, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("算1小时"), m_hourGroup), 0, 2);
        l->addWidget(new QLabel(QStringLiteral("小于"), m_hourGroup), 1, 0);
        l->addWidget(m_halfHourBelowEdit, 1, 1);
        l->addWidget(new QLabel(QStringLiteral("算半小时"), m_hourGroup), 1, 2);
        l->addWidget(saveButton(m_hourGroup, "hourSave", &SettingsWindow::saveHourThresholds), 2, 2);
        m_hourGroup->hide();
    }

    // Manual-discount password.
    {
        auto* g = new QGroupBox(QStringLiteral("手动折扣设置时需要的密码"), page);
        auto* l = new QGridLayout(g);
        m_discountPasswordEdit = MakeEdit(g, "Edit5");
        m_discountPasswordEdit->setEchoMode(QLineEdit::Password);
        l->addWidget(new QLabel(QStringLiteral("密码"), g), 0, 0);
        l->addWidget(m_discountPasswordEdit, 0, 1);
        l->addWidget(saveButton(g, "passwordSave", &SettingsWindow::saveDiscountPassword), 1, 1, Qt::AlignRight);
        grid->addWidget(g, 2, 1);
    }

    // Stock mode.
    {
        auto* g = new QGroupBox(QStringLiteral("库存处理"), page);
        auto* l = new QVBoxLayout(g);
        // Radio buttons with the same parent exclude each other, so this pair and the billing
        // pair, each in its own group box, don't interfere.
        m_stockOnCheckoutRadio = named(new QRadioButton(QStringLiteral("收银结帐时，自动减库存处理"), g), "rb1");
        m_stockOnIssueRadio = named(new QRadioButton(QStringLiteral("产品出库时，才减库存处理"), g), "rb2");
        l->addWidget(m_stockOnCheckoutRadio);
        l->addWidget(m_stockOnIssueRadio);
        l->addWidget(saveButton(g, "stockSave", &SettingsWindow::saveStockMode), 0, Qt::AlignRight);
        grid->addWidget(g, 2, 2);
    }

    // SMS options.
    {
        auto* g = new QGroupBox(QStringLiteral("发短信的参数设置"), page);
        auto* l = new QGridLayout(g);
        m_smsPortEdit = MakeEdit(g, "Edit43");
        m_smsEnabledBox = named(new QCheckBox(QStringLiteral("启用发短信功能"), g), "cbb2");
        m_smsAdvertEdit = MakeEdit(g, "Edit51");
        l->addWidget(new QLabel(QStringLiteral("串口设置"), g), 0, 0);
        l->addWidget(m_smsPortEdit, 0, 1);
        l->addWidget(saveButton(g, "portSave", &SettingsWindow::saveSmsPort), 0, 2);
        l->addWidget(new QLabel(QStringLiteral("注：0为红外接口，1,2,3,...为串口"), g), 1, 0, 1, 3);
        l->addWidget(m_smsEnabledBox, 2, 0, 1, 3);
        l->addWidget(new QLabel(QStringLiteral("短信广告："), g), 3, 0);
        l->addWidget(m_smsAdvertEdit, 3, 1);
        l->addWidget(saveButton(g, "advertSave", &SettingsWindow::saveSmsAdvert), 3, 2);
        // clicked is sent for user actions only, not for setChecked. With toggled, filling the box
        // in loadSettings would already write the settings file. The billing and printing controls
        // below are connected the same way.
        connect(m_smsEnabledBox, &QCheckBox::clicked, this, &SettingsWindow::smsSwitchClicked);
        grid->addWidget(g, 3, 0);
    }

    // Price per minute (not reachable on the screen).
    {
        m_minuteGroup = new QGroupBox(QStringLiteral("计时设置"), page);
        auto* l = new QHBoxLayout(m_minuteGroup);
        m_pricePerMinuteEdit = MakeEdit(m_minuteGroup, "Edit6");
        CharKeyFilter::install(m_pricePerMinuteEdit, [](QChar c) { return IsAsciiDigit(c) || c == QLatin1Char('.'); });
        l->addWidget(new QLabel(QStringLiteral("每分钟"), m_minuteGroup));
        l->addWidget(m_pricePerMinuteEdit);
        l->addWidget(saveButton(m_minuteGroup, "minuteSave", &SettingsWindow::savePricePerMinute));
        // Hidden and outside the grid, like the hour group, while loadSettings still fills its
        // edit.
        m_minuteGroup->hide();
    }

    // Reminder lead time.
    {
        auto* g = new QGroupBox(QStringLiteral("美女到时提醒"), page);
        auto* l = new QHBoxLayout(g);
        m_reminderLeadEdit = MakeEdit(g, "Edit8");
        CharKeyFilter::install(
            m_reminderLeadEdit, [](QChar c) { return IsAsciiDigit(c) || c == QLatin1Char('.'); }, false);
        l->addWidget(new QLabel(QStringLiteral("提前提醒时间"), g));
        l->addWidget(m_reminderLeadEdit);
        l->addWidget(new QLabel(QStringLiteral("分钟"), g));
        l->addWidget(saveButton(g, "reminderSave", &SettingsWindow::saveReminderLead));
        grid->addWidget(g, 3, 1);
    }

    // Deposit first (not reachable on the screen).
    {
        m_depositGroup = new QGroupBox(QStringLiteral("是否启用先交押金"), page);
        auto* l = new QHBoxLayout(m_depositGroup);
        m_depositFirstCombo = named(new QComboBox(m_depositGroup), "ComboBox1");
        m_depositFirstCombo->addItems({QStringLiteral("是"), QStringLiteral("否")});
        // Starts with nothing chosen; loadSettings then picks the stored answer if it is one of
        // the two entries.
        m_depositFirstCombo->setCurrentIndex(-1);
        l->addWidget(m_depositFirstCombo);
        l->addWidget(saveButton(m_depositGroup, "depositSave", &SettingsWindow::saveDepositFirst));
        m_depositGroup->hide();
    }

    // Billing mode.
    {
        auto* g = new QGroupBox(QStringLiteral("包厢计费方式选择"), page);
        auto* l = new QVBoxLayout(g);
        m_billByMinuteRadio = named(new QRadioButton(QStringLiteral("按分钟计费"), g), "bcb1");
        m_billByHourRadio = named(new QRadioButton(QStringLiteral("按小时计费"), g), "bcb2");
        l->addWidget(m_billByMinuteRadio);
        l->addWidget(m_billByHourRadio);
        l->addWidget(new QLabel(QStringLiteral("提示：软件默认当超过15分钟算1小时。"), g));
        l->addWidget(saveButton(g, "billingSave", &SettingsWindow::saveBillingMode), 0, Qt::AlignRight);
        connect(m_billByMinuteRadio, &QRadioButton::clicked, this, &SettingsWindow::billingModeClicked);
        connect(m_billByHourRadio, &QRadioButton::clicked, this, &SettingsWindow::billingModeClicked);
        grid->addWidget(g, 3, 2);
    }

    // Printing at checkout.
    {
        auto* g = new QGroupBox(QStringLiteral("是否打印设置"), page);
        auto* l = new QVBoxLayout(g);
        m_printAtCheckoutBox = named(new QCheckBox(QStringLiteral("结账时打印"), g), "cbdy");
        l->addWidget(m_printAtCheckoutBox);
        connect(m_printAtCheckoutBox, &QCheckBox::clicked, this, &SettingsWindow::printAtCheckoutClicked);
        grid->addWidget(g, 4, 0);
    }

    auto* close = MakeButton(page, "closeButton", QStringLiteral("返回"));
    grid->addWidget(close, 4, 2, Qt::AlignRight | Qt::AlignBottom);
    connect(close, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });

    Guarded([this] { loadSettings(); });
}

// Creates a 保存 button wired to the given slot. The caller still has to put it into its layout.
QPushButton* SettingsWindow::saveButton(QWidget* group, const char* objectName, void (SettingsWindow::*save)())
{
    auto* b = MakeButton(group, objectName, QStringLiteral("保存"));
    connect(b, &QPushButton::clicked, this, save);
    return b;
}

// Builds the group for one entry of kLists and records its combo box in m_lookupCombos. This has
// to happen before loadSettings, as fillLookup goes through lookupCombo.
QGroupBox* SettingsWindow::lookupGroup(int list)
{
    const LookupListEntry& entry = kLists[list];
    auto* g = new QGroupBox(utf8(entry.title), this);
    auto* l = new QGridLayout(g);
    auto* combo = named(new QComboBox(g), entry.comboName);
    m_lookupCombos[list] = combo;
    combo->setEditable(true);
    // Pressing Enter in the edit must not add an entry by itself. New names enter the list only
    // after saveLookup has stored them and fillLookup has read them back.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(dataModule().ColumnSize(utf8(entry.table), utf8(entry.column)));
    combo->setMinimumWidth(160);
    if (*entry.label)
        l->addWidget(new QLabel(utf8(entry.label), g), 0, 0);
    l->addWidget(combo, 0, 1, 1, 2);
    // The joined name is a temporary that lives until the end of this statement, which is long
    // enough for the pointer passed to MakeButton.
    auto* save = MakeButton(g, (QByteArray(entry.comboName) + "Save").constData(), QStringLiteral("保存"));
    auto* del = MakeButton(g, (QByteArray(entry.comboName) + "Delete").constData(), QStringLiteral("删除"));
    l->addWidget(save, 1, 1);
    l->addWidget(del, 1, 2);
    // The index is captured by value, because the parameter is gone by the time the button is
    // clicked.
    connect(save, &QPushButton::clicked, this, [this, list] { saveLookup(list); });
    connect(del, &QPushButton::clicked, this, [this, list] { deleteLookup(list); });
    return g;
}

// Rebuilds the list from the table in iid order. It runs at loading and after each save or delete,
// so the list shows what the table holds.
void SettingsWindow::fillLookup(int list)
{
    const LookupListEntry& entry = kLists[list];
    QComboBox* combo = lookupCombo(list);
    combo->clear();
    Query q(QStringLiteral("select * from %1 order by iid").arg(utf8(entry.table)));
    q.exec();
    while (q.next())
        combo->addItem(q.str(utf8(entry.column)));
    // Adding the first item to an empty combo box selects it. Both resets are needed to leave no
    // selection and no text that a click on 删除 could pick up.
    combo->setCurrentIndex(-1);
    combo->clearEditText();
}

// Reads the tables first and then the settings object. Where dycsb or xsb has no row, the edits
// keep their contents.
void SettingsWindow::loadSettings()
{
    for (int i = 0; i < LookupListCount; ++i)
        fillLookup(i);
    {
        Query q(QStringLiteral("select * from dycsb order by iid"));
        q.exec();
        if (q.next()) {
            m_companyNameEdit->setText(q.str(QStringLiteral("gsmc")));
            m_headerNoteEdit->setText(q.str(QStringLiteral("dz")));
        }
    }
    {
        Query q(QStringLiteral("select * from xsb order by iid"));
        q.exec();
        if (q.next()) {
            m_wholeHourAboveEdit->setText(q.str(QStringLiteral("dy45")));
            m_halfHourBelowEdit->setText(q.str(QStringLiteral("xy30")));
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
        // A missing row counts as "not at checkout", the same default as in LoadStockMode. Only
        // the buttons are set here, not StockOnCheckout.
        const bool onCheckout = q.next() && q.str(QStringLiteral("bz")) == QStringLiteral("是");
        m_stockOnCheckoutRadio->setChecked(onCheckout);
        m_stockOnIssueRadio->setChecked(!onCheckout);
    }
    const ProgramSettings& s = AppSettings();
    m_leftMarginEdit->setText(s.printLeftMargin);
    m_smsEnabledBox->setChecked(s.smsModemAtStartup);
    m_smsPortEdit->setText(s.smsComPort);
    m_smsAdvertEdit->setText(s.smsAdvert);
    m_pricePerMinuteEdit->setText(s.pricePerMinute);
    m_reminderLeadEdit->setText(s.reminderLeadMinutes);
    // findText gives -1 for a stored text that is neither entry. The combo box then stays empty,
    // and saveDepositFirst asks for a choice.
    m_depositFirstCombo->setCurrentIndex(m_depositFirstCombo->findText(s.depositFirst));
    // Any other stored unit leaves both buttons unchecked.
    m_billByMinuteRadio->setChecked(s.roomFeeUnit == QStringLiteral("分钟"));
    m_billByHourRadio->setChecked(s.roomFeeUnit == QStringLiteral("小时"));
    m_printAtCheckoutBox->setChecked(s.printBillAtCheckout);
}

// Checks for an empty name and then for a duplicate before it inserts. Afterwards fillLookup shows
// the new entry and empties the edit for the next one.
void SettingsWindow::saveLookup(int list)
{
    Guarded([&] {
        const LookupListEntry& entry = kLists[list];
        QComboBox* combo = lookupCombo(list);
        const QString name = combo->currentText();
        if (name.isEmpty()) {
            InfoBox(utf8(entry.emptyOnSave));
            return;
        }
        // Only the table and column names go into the SQL text; the typed name is bound as a
        // parameter.
        Query c(QStringLiteral("select count(*) as expr1001 from %1 where %2= :name")
                    .arg(utf8(entry.table), utf8(entry.column)));
        c.bind(QStringLiteral("name"), name);
        c.exec();
        if (c.next() && c.toInt(QStringLiteral("expr1001")) > 0) {
            InfoBox(utf8(entry.duplicate));
            return;
        }
        Query q(QStringLiteral("insert into %1(%2) values(:name)").arg(utf8(entry.table), utf8(entry.column)));
        q.bind(QStringLiteral("name"), name);
        q.exec();
        InfoBox(QStringLiteral("数据保存成功！"));
        fillLookup(list);
    });
}

// Deletes by the text in the edit, not by the selected index, so every row with that name goes. A
// name that isn't in the table deletes nothing, and the list is just read again.
void SettingsWindow::deleteLookup(int list)
{
    Guarded([&] {
        const LookupListEntry& entry = kLists[list];
        const QString name = lookupCombo(list)->currentText();
        if (name.isEmpty()) {
            InfoBox(utf8(entry.emptyOnDelete));
            return;
        }
        if (!AskYesNo(QStringLiteral("您确定要删除此条记录吗？")))
            return;
        Query q(QStringLiteral("delete from %1 where %2= :name").arg(utf8(entry.table), utf8(entry.column)));
        q.bind(QStringLiteral("name"), name);
        q.exec();
        fillLookup(list);
    });
}

void SettingsWindow::bookingPeriodChosen()
{
    Guarded([&] {
        // Cleared before the query, so a period without a row shows empty fields and not the times
        // of the one chosen before.
        m_bookingFromEdit->clear();
        m_bookingToEdit->clear();
        const QString period = m_bookingPeriodCombo->currentText();
        if (period.isEmpty())
            return;
        Query q(QStringLiteral("select * from ccb where cc= :cc"));
        q.bind(QStringLiteral("cc"), period);
        q.exec();
        if (q.next()) {
            m_bookingFromEdit->setText(q.str(QStringLiteral("kssj")));
            m_bookingToEdit->setText(q.str(QStringLiteral("jssj")));
        }
    });
}

void SettingsWindow::saveBookingTimes()
{
    Guarded([&] {
        const QString period = m_bookingPeriodCombo->currentText();
        if (period.isEmpty()) {
            InfoBox(QStringLiteral("名称不能为空！"));
            return;
        }
        const QString from = m_bookingFromEdit->text();
        const QString to = m_bookingToEdit->text();
        // An untouched masked field returns ":" and not an empty string, so the format check also
        // covers missing input. The two times aren't compared, so a period over midnight such as
        // 20:00 to 02:00 is accepted.
        if (!isTime(from) || !isTime(to)) {
            InfoBox(QStringLiteral("时间格式不对！"));
            return;
        }
        // Matching on cc keeps the other periods unchanged; a period saved for the first time gets
        // its row here.
        const int changed = updateOrInsert(QStringLiteral("ccb"),
            {{QStringLiteral("kssj"), from}, {QStringLiteral("jssj"), to}}, {{QStringLiteral("cc"), period}});
        InfoBox(changed > 0 ? QStringLiteral("保存成功！") : kSaveFailed);
    });
}

void SettingsWindow::savePrintInfo()
{
    Guarded([&] {
        if (m_companyNameEdit->text().isEmpty() || m_headerNoteEdit->text().isEmpty()) {
            InfoBox(QStringLiteral("信息录入不全！"));
            return;
        }
        // An empty margin becomes "1", and the edit shows it, so the user sees the value that is
        // stored.
        if (m_leftMarginEdit->text().isEmpty())
            m_leftMarginEdit->setText(QStringLiteral("1"));
        if (!isInteger(m_leftMarginEdit->text())) {
            InfoBox(QStringLiteral("打印左边距必须是整数！"));
            return;
        }
        // The header and the margin are saved together or not at all.
        Transaction t;
        const bool changed = UpsertOneRowSetting(QStringLiteral("dycsb"),
            {{QStringLiteral("gsmc"), m_companyNameEdit->text()}, {QStringLiteral("dz"), m_headerNoteEdit->text()}});
        if (!changed) {
            InfoBox(kSaveFailed);
            return;
        }
        // Must stand before the commit: if the settings file can't be written, storeSetting
        // throws, the commit is never reached, and the old margin is back in memory.
        storeSetting(&ProgramSettings::printLeftMargin, m_leftMarginEdit->text());
        t.commit();
        InfoBox(QStringLiteral("数据保存成功！"));
    });
}

void SettingsWindow::saveHourThresholds()
{
    Guarded([&] {
        const bool changed = UpsertOneRowSetting(QStringLiteral("xsb"),
            {{QStringLiteral("dy45"), m_wholeHourAboveEdit->text()},
                {QStringLiteral("xy30"), m_halfHourBelowEdit->text()}});
        InfoBox(changed ? QStringLiteral("数据保存成功！") : kSaveFailed);
    });
}

// Stores only the hash of the typed password, in the ygbh column that loadSettings seeds when the
// table is empty.
void SettingsWindow::saveDiscountPassword()
{
    Guarded([&] {
        if (m_discountPasswordEdit->text().isEmpty()) {
            InfoBox(QStringLiteral("密码不能为空！"));
            return;
        }
        const bool changed = UpsertOneRowSetting(
            QStringLiteral("test3"), {{QStringLiteral("ygbh"), HashPassword(m_discountPasswordEdit->text())}});
        // Clears the typed password once the write has run, whatever its result. If the write
        // throws, this line is skipped and the text stays in the edit.
        m_discountPasswordEdit->clear();
        InfoBox(changed ? QStringLiteral("密码设置成功！") : kSaveFailed);
    });
}

void SettingsWindow::saveStockMode()
{
    Guarded([&] {
        const QString mode = m_stockOnCheckoutRadio->isChecked() ? QStringLiteral("是") : QStringLiteral("否");
        if (!UpsertOneRowSetting(QStringLiteral("ckglb"), {{QStringLiteral("bz"), mode}})) {
            InfoBox(kSaveFailed);
            return;
        }
        // Changed only after the table has been written, so that the running program doesn't
        // follow a mode that wasn't stored.
        StockOnCheckout = m_stockOnCheckoutRadio->isChecked();
        InfoBox(QStringLiteral("设置成功！"));
    });
}

// Stores the switch at once, without a save button or a success message.
void SettingsWindow::smsSwitchClicked()
{
    Guarded([&] { storeSetting(&ProgramSettings::smsModemAtStartup, m_smsEnabledBox->isChecked()); });
}

void SettingsWindow::saveSmsPort()
{
    Guarded([&] {
        const QString port = m_smsPortEdit->text().trimmed();
        if (port.isEmpty()) {
            InfoBox(QStringLiteral("串口不能为空！"));
            return;
        }
        // isInteger allows a leading minus, which a port can't have, so "-1" is refused here. "0"
        // passes, as it stands for the infrared port in the note on the screen.
        if (!isInteger(port) || port.startsWith(QLatin1Char('-'))) {
            InfoBox(QStringLiteral("串口必须是数字！"));
            return;
        }
        storeSetting(&ProgramSettings::smsComPort, port);
        InfoBox(QStringLiteral("设置成功！"));
    });
}

void SettingsWindow::saveSmsAdvert()
{
    Guarded([&] {
        storeSetting(&ProgramSettings::smsAdvert, m_smsAdvertEdit->text());
        InfoBox(QStringLiteral("设置成功！"));
    });
}

void SettingsWindow::savePricePerMinute()
{
    Guarded([&] {
        const QString text = m_pricePerMinuteEdit->text();
        if (text.isEmpty()) {
            InfoBox(QStringLiteral("每分钟价格不能为空！"));
            return;
        }
        double price = 0;
        if (!ParseNumber(text, &price)) {
            InfoBox(QStringLiteral("每分钟价格必须是数字！"));
            return;
        }
        // The number is compared, not the text, so "0", "0.0" and "0.00" are all refused.
        if (price == 0) {
            InfoBox(QStringLiteral("每分钟价格不能为0！"));
            return;
        }
        // The text is stored as typed, not the parsed number, so "0.50" stays "0.50" when it is
        // loaded again.
        storeSetting(&ProgramSettings::pricePerMinute, text);
        InfoBox(QStringLiteral("保存成功！"));
    });
}

void SettingsWindow::saveReminderLead()
{
    Guarded([&] {
        // An empty field means 10 minutes, and the edit shows it. Unlike the price per minute, 0
        // is accepted.
        if (m_reminderLeadEdit->text().isEmpty())
            m_reminderLeadEdit->setText(QStringLiteral("10"));
        double minutes = 0;
        if (!ParseNumber(m_reminderLeadEdit->text(), &minutes)) {
            InfoBox(QStringLiteral("提前提醒时间必须是数字！"));
            return;
        }
        storeSetting(&ProgramSettings::reminderLeadMinutes, m_reminderLeadEdit->text());
        InfoBox(QStringLiteral("保存成功"));
    });
}

void SettingsWindow::saveDepositFirst()
{
    Guarded([&] {
        if (m_depositFirstCombo->currentText().isEmpty()) {
            InfoBox(QStringLiteral("是否启用先交押金不能为空！"));
            return;
        }
        storeSetting(&ProgramSettings::depositFirst, m_depositFirstCombo->currentText());
        InfoBox(QStringLiteral("保存成功！"));
    });
}

// Shared by the radio buttons and the save button. It lets exceptions through, so callers wrap it
// in Guarded. With neither button checked, the stored unit stays as it is.
void SettingsWindow::storeBillingMode()
{
    if (m_billByMinuteRadio->isChecked())
        storeSetting(&ProgramSettings::roomFeeUnit, QStringLiteral("分钟"));
    else if (m_billByHourRadio->isChecked())
        storeSetting(&ProgramSettings::roomFeeUnit, QStringLiteral("小时"));
}

void SettingsWindow::billingModeClicked()
{
    Guarded([&] { storeBillingMode(); });
}

// A click on a radio button has already stored the mode. This stores it once more and adds the
// message, which is skipped if storing throws.
void SettingsWindow::saveBillingMode()
{
    Guarded([&] {
        storeBillingMode();
        InfoBox(QStringLiteral("保存成功！"));
    });
}

void SettingsWindow::printAtCheckoutClicked()
{
    Guarded([&] { storeSetting(&ProgramSettings::printBillAtCheckout, m_printAtCheckoutBox->isChecked()); });
}
