// Data initialisation "系统初始化".
#include "admin/data_initialisation.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "admin/backup_restore.h"
#include "core/backup.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/file_modes.h"
#include "core/globals.h"
#include "core/settings.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/help_guide.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Clears chosen groups of business tables after writing a backup copy, and provides the window
// that asks for them. A click on the run button checks the login and the answers, then hands the
// ticked groups and a day to InitialiseData. That function backs up first, then runs the SQL that
// statementsOf lists for each group inside a single transaction. Failures travel back as message
// text, with an empty string meaning success, and the window decides what to show. The enum value
// of a group ties everything together: it sets the running order and indexes the captions, the
// object names and the check boxes.
QPointer<DataInitialisationWindow> dataInitialisationWindow;

namespace {

// Freeing or removing rooms takes their open lines, the packages sold to their openings and the
// cashier's work rows with them, so that no room later shows an earlier guest's lines.
const char* const kOpenLines[] = {
    "delete from ftxhmxlsb",
    "delete from tcxsb",
    "delete from ftjzmxlsb",
    "delete from ftxhmxlsb2",
    "delete from dxjzfjb",
    "delete from zbjzfjb",
};

struct Statement {
    const char* sql;
    bool dated; // takes :after, the day after the chosen one
};

// Builds the list afresh on each call, in running order. kOpenLines appears under both Consumption
// and RoomsAndItems because either may be chosen alone; when both are, the second pass merely
// finds those tables already empty.
QList<Statement> statementsOf(InitGroup group)
{
    auto all = [](std::initializer_list<const char*> tables) {
        QList<Statement> l;
        for (const char* t : tables)
            l << Statement {t, false};
        return l;
    };
    switch (group) {
    case InitGroup::Cards:
        return all({"delete from xs_jfb", "delete from xs_jfbbak", "delete from tkb", "delete from xf_jfmxb",
            "delete from bakfkb", "delete from fkb", "delete from bkpzh", "delete from gsb"});
    case InitGroup::RechargeVouchers:
        return all({"delete from czpzb"});
    case InitGroup::CardChanges:
        return all({"delete from gzkgs"});
    case InitGroup::Consumption: {
        QList<Statement> l;
        // Consumption keeps the rooms and only resets their state to free, while RoomsAndItems
        // deletes the rows of ftb. This update, the open lines and xhmxb ignore the chosen day;
        // just the statements marked true are limited by it.
        l << Statement {"update ftb set fjzt='空闲',fwy='',zdlsh='',sgdh='',xhrs=0", false};
        for (const char* s : kOpenLines)
            l << Statement {s, false};
        l << Statement {"delete from xhmxb", false} << Statement {"delete from ftxhhzb where djrq < :after", true}
          << Statement {"delete from ftxhmxb where djrq < :after", true}
          << Statement {"delete from jfdhmxb where rq < :after", true}
          << Statement {"delete from xstcb where rq < :after", true}
          << Statement {"delete from xhpzhhz where drq < :after", true}
          << Statement {"delete from xhpzh where dxhrq < :after", true};
        return l;
    }
    case InitGroup::Bookings:
        return all({"delete from ftydb", "delete from tdyyb"});
    case InitGroup::RoomsAndItems: {
        QList<Statement> l = all({"delete from xhmxjz", "delete from ftb", "delete from sfxmb"});
        for (const char* s : kOpenLines)
            l << Statement {s, false};
        return l;
    }
    case InitGroup::Staff:
        return all({"delete from ygb", "delete from fwydjb"});
    case InitGroup::Commission:
        return all({"delete from ygtc", "delete from ygtcb"});
    case InitGroup::Stock:
        return all({"delete from cpckb", "delete from cpckbbak", "delete from cpkcb", "delete from cppdb",
            "delete from cppdbbak", "delete from cprkb", "delete from cprkbbak", "delete from cptcszb"});
    case InitGroup::Packages:
        return all({"delete from tcszb", "delete from tcmlb"});
    case InitGroup::SignBillCompanies:
        return all({"delete from qddwb"});
    }
    return {};
}

// Indexed by the enum value, so the order must match InitGroup. The fixed size rejects an extra
// caption at compile time, but a missing one would leave a null pointer at the end.
const char* const kCaptions[kInitGroupCount] = {
    "办理新卡表",
    "充值凭证表",
    "换号和挂失补办",
    "消费表",
    "餐台预订表",
    "餐台表，收费项目表",
    "员工初始化",
    "服务员提成初始化",
    "产品出入库表,库存表",
    "套餐表",
    "签单单位表",
};

// Returns empty text on success, otherwise the reason, which stops the initialisation. The name
// carries the time to the second, for example init-20240531142530- followed by the live file's
// name, so runs in different seconds get separate files.
QString backupBeforeInitialisation()
{
    const QString folder = DefaultBackupFolder();
    if (!MakeOwnerOnlyFolder(folder))
        return QStringLiteral("无法建立备份目录：%1").arg(folder);
    const QString name
        = QStringLiteral("init-%1-%2")
              .arg(Clock::now().toString(QStringLiteral("yyyyMMddHHmmss")), QFileInfo(DatabasePath()).fileName());
    return BackupDatabaseFile(DatabasePath(), QDir(folder).filePath(name));
}

} // namespace

QString InitGroupCaption(InitGroup group)
{
    return QString::fromUtf8(kCaptions[int(group)]);
}

QString InitialiseData(const QList<InitGroup>& groups, const QDate& day)
{
    if (groups.isEmpty())
        return {};
    // Works on a sorted copy so that the caller's order does not matter. std::unique drops only
    // adjacent equals and therefore needs the sort first: Stock, Cards, Stock becomes Cards,
    // Stock.
    QList<InitGroup> ordered = groups;
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    // Tested before the backup, so a refused call writes no file. Without Consumption the day is
    // never used and may be invalid.
    if (ordered.contains(InitGroup::Consumption) && !day.isValid())
        return QStringLiteral("日期不能为空!");
    if (const QString e = backupBeforeInitialisation(); !e.isEmpty())
        return QStringLiteral("初始化前备份数据出错，数据没有改变：\n") + e;

    // Declared outside the try block so that the handler can still name the group whose statement
    // threw.
    InitGroup current = ordered.constFirst();
    try {
        Transaction t;
        for (InitGroup g : ordered) {
            current = g;
            for (const Statement& s : statementsOf(g)) {
                Query q(QString::fromUtf8(s.sql));
                // Binding the following day with a strict "<" includes the whole chosen day: for
                // 2024-05-31 the limit is 2024-06-01, so a row stamped 23:50 on the 31st still
                // matches. The other statements have no :after placeholder to bind.
                if (s.dated)
                    q.bind(QStringLiteral("after"), day.addDays(1));
                q.exec();
            }
        }
        // Reached only when every statement of every group has run; an exception skips it and
        // destroys t uncommitted before the handler builds its message.
        t.commit();
    } catch (const std::exception&) {
        // Both values go into one arg call, so a "%1" inside the error text is not taken for a
        // placeholder.
        return QStringLiteral("初始化“%1”时出错，数据没有改变：\n%2")
            .arg(InitGroupCaption(current), ExceptionText(std::current_exception()));
    }
    return {};
}

DataInitialisationWindow::DataInitialisationWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormcsh"));
    setWindowTitle(QStringLiteral("系统初始化"));
    auto* v = new QVBoxLayout(this);

    auto* list = new QGroupBox(QStringLiteral("选择列表"), this);
    auto* grid = new QGridLayout(list);
    // Same order as InitGroup, since the loop below uses one index for name, caption and box.
    static const char* const names[kInitGroupCount] = {
        "cardsBox",
        "rechargeBox",
        "cardChangesBox",
        "consumptionBox",
        "bookingsBox",
        "roomsItemsBox",
        "staffBox",
        "commissionBox",
        "stockBox",
        "packagesBox",
        "signBillBox",
    };
    for (int i = 0; i < kInitGroupCount; ++i) {
        m_boxes[i] = new QCheckBox(InitGroupCaption(InitGroup(i)), list);
        m_boxes[i]->setObjectName(QString::fromLatin1(names[i]));
        // Fills two columns row by row: index 3 lands in row 1, column 1.
        grid->addWidget(m_boxes[i], i / 2, i % 2);
    }
    box(InitGroup::Consumption)->setChecked(true);
    auto* dayRow = new QHBoxLayout();
    m_dayField = new DateField(list);
    m_dayField->setObjectName(QStringLiteral("Edit1Field"));
    m_dayField->edit()->setObjectName(QStringLiteral("Edit1"));
    dayRow->addWidget(m_dayField);
    dayRow->addWidget(new QLabel(QStringLiteral("此日期以前数据"), list));
    dayRow->addWidget(new QLabel(QStringLiteral("包括该天消费数据"), list));
    dayRow->addStretch();
    // Rounds up to the first row below the boxes: 11 groups occupy rows 0 to 5, and (11 + 1) / 2
    // gives 6.
    grid->addLayout(dayRow, (kInitGroupCount + 1) / 2, 0, 1, 2);
    v->addWidget(list);

    auto* warning = new QVBoxLayout();
    for (const QString& t : {QStringLiteral("注意："), QStringLiteral("系统如果被初始化，则原有的"),
             QStringLiteral("数据将被清空，且不可恢复！")}) {
        auto* l = new QLabel(t, this);
        l->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        warning->addWidget(l);
    }
    v->addLayout(warning);

    auto* buttons = new QHBoxLayout();
    auto* run = MakeButton(this, "initialiseButton", QStringLiteral("初始化"));
    auto* close = MakeButton(this, "closeButton", QStringLiteral("返回"));
    auto* help = MakeButton(this, "helpButton", QStringLiteral("帮助&H"));
    for (QPushButton* b : {run, close, help})
        buttons->addWidget(b);
    buttons->addStretch();
    v->addLayout(buttons);
    v->addStretch();

    connect(run, &QPushButton::clicked, this, &DataInitialisationWindow::initialise);
    connect(help, &QPushButton::clicked, this, &DataInitialisationWindow::showHelp);
    connect(close, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });

    // With the consumption box ticked above, the initial choice covers history up to and including
    // today.
    m_dayField->setDate(Clock::today());
}

void DataInitialisationWindow::initialise()
{
    // The early returns below leave only this lambda, not the slot itself.
    Guarded([&] {
        if (!IsAdminLogin()) {
            InfoBox(QStringLiteral("只有admin操作员才能初始化系统！"));
            return;
        }
        if (!AskYesNo(QStringLiteral("您确定要初始化吗？"), QStringLiteral("提示")))
            return;
        QList<InitGroup> groups;
        for (int i = 0; i < kInitGroupCount; ++i)
            if (m_boxes[i]->isChecked())
                groups << InitGroup(i);
        QDate day;
        // The day is read only when Consumption is ticked; otherwise it stays a null date, which
        // InitialiseData accepts for the other groups. Blank and malformed input get different
        // messages, and both put the focus back in the field.
        if (groups.contains(InitGroup::Consumption)) {
            if (m_dayField->text().trimmed().isEmpty()) {
                InfoBox(QStringLiteral("日期不能为空!"));
                m_dayField->edit()->setFocus();
                return;
            }
            day = m_dayField->date();
            if (!day.isValid()) {
                InfoBox(QStringLiteral("日期格式不对，请按yyyy-mm-dd输入！"));
                m_dayField->edit()->setFocus();
                return;
            }
        }
        QString message;
        {
            // The inner block ends the wait scope before either result box opens, which is why
            // message is declared outside it.
            WaitScope wait(QStringLiteral("系统正在初始化数据库,请稍候..."));
            message = InitialiseData(groups, day);
        }
        if (!message.isEmpty()) {
            ErrorBox(message);
            return;
        }
        InfoBox(QStringLiteral("系统初始化完毕!"));
    });
}

void DataInitialisationWindow::showHelp()
{
    OpenHelpGuide(help_topic::kDataInitialisation);
}
