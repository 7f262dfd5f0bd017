// The main window and the program's start-up and shutdown steps.
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "admin/login.h"
#include "admin/settings_screen.h"
#include "app/main_menu.h"
#include "app/startup.h"
#include "checkout/checkout_warm_up.h"
#include "core/backup.h"
#include "core/data_module.h"
#include "core/dates.h"
#include "core/file_modes.h"
#include "core/globals.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/shift_reminder.h"
#include "platform/sms/sms.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/help_guide.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/grid_export.h"

namespace {

// After log-in: long enough for the main window to paint, short enough to come before the first checkout.
constexpr int kWarmUpDelayMs = 300;
// Set by the constructor and cleared by QPointer when the window is destroyed, so mainWindow()
// gives null afterwards instead of a dangling pointer.
QPointer<MainWindow> g_main;
// Kept outside the window so that the result of the start-up can still be asked for when the
// window is gone. startUp() sets it when the database cannot be opened; nothing here sets it back.
bool g_dataError = false;

// The program's icon, drawn here so that no window falls back to the toolkit's own.
QIcon ProgramIcon()
{
    QIcon icon;
    // Each size is drawn on its own instead of being scaled, which keeps the letter sharp in small
    // icons.
    for (int size : {16, 32, 64}) {
        QPixmap pm(size, size);
        // A new pixmap has undefined content; without this fill the corners outside the rounded
        // square could show garbage.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x2b, 0x3a, 0x55));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        QFont f = p.font();
        f.setBold(true);
        // The multiplication comes first because these are integers: 16 gives 12 and 64 gives 48,
        // while 3 / 4 by itself would be 0.
        f.setPixelSize(size * 3 / 4);
        p.setFont(f);
        p.setPen(QColor(0xf2, 0xc1, 0x4e));
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("K"));
        // The painter has to let go of the pixmap before the icon takes it.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}
} // namespace

// Meaningful after the main window has been shown for the first time, because the database is
// opened then and not in the constructor.
bool ProgramHadDataError()
{
    return g_dataError;
}

MainWindow* mainWindow()
{
    return g_main;
}

// The name is exact to the hour: closing at 14:05 and again at 14:50 on one day gives the same
// name, ending in "14lorsk.db". An empty folder would yield a path at the root, so shutDown()
// returns before calling this when no folder is set.
QString AutomaticBackupName(const QString& folder, const QDateTime& at)
{
    QString f = folder;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + at.toString(QStringLiteral("yyyyMMddHH")) + QStringLiteral("lorsk.db");
}

// Builds the widgets and connects the timers but starts none of them and does not touch the
// database; that waits for the first showEvent(). The menu is built before the side bar, so the
// menu's click handlers must read the side bar's button pointers when they run, not when they are
// connected.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    g_main = this;
    setObjectName(QStringLiteral("TFormmain"));
    setWindowTitle(QStringLiteral("Karvex"));
    // Task windows and dialogs take the program's icon from here.
    QApplication::setWindowIcon(ProgramIcon());
    setWindowIcon(QApplication::windowIcon());
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("MdiArea"));
    m_area->setBackground(QBrush(QColor(0x2b, 0x3a, 0x55)));
    buildMenu();
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildSideBar());
    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_area, 1);
    column->addWidget(buildReminderPanel());
    row->addLayout(column, 1);
    setCentralWidget(central);
    // Task windows are placed in this area from now on. The destructor takes it back, so that
    // nothing keeps a pointer to a deleted area.
    SetTaskArea(m_area);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("sb1"));
    setStatusBar(m_statusBar);
    // Other methods address these panels by index: the login fills 1 with the operator and 3 with
    // the date, and connectSms() writes 4. Inserting a panel shifts those numbers.
    const struct {
        const char* text;
        Qt::Alignment align;
        int width;
    } panels[] = {
        {"当前操作员：", Qt::AlignCenter, 160},
        {"", Qt::AlignLeft | Qt::AlignVCenter, 160},
        {"日期：", Qt::AlignCenter, 120},
        {"", Qt::AlignLeft | Qt::AlignVCenter, 120},
        {"", Qt::AlignLeft | Qt::AlignVCenter, 180},
    };
    int i = 0;
    for (const auto& p : panels) {
        auto* l = new QLabel(QString::fromUtf8(p.text), m_statusBar);
        l->setObjectName(QStringLiteral("sb1_panel%1").arg(i++));
        l->setAlignment(p.align);
        l->setMinimumWidth(p.width);
        l->setFrameShape(QFrame::StyledPanel);
        // The counter was already raised when the object name was set, so 5 means the last panel,
        // index 4. It gets the stretch and takes the remaining width.
        m_statusBar->addWidget(l, i == 5 ? 1 : 0);
        m_panels << l;
    }

    // All three timers repeat until stopped. The first two start in startUp() and stop themselves
    // at their first tick; the reminder timer starts after a successful login and then fires every
    // two minutes.
    m_loginTimer = new QTimer(this);
    m_loginTimer->setObjectName(QStringLiteral("Timer1"));
    m_loginTimer->setInterval(1000);
    m_idleTimer = new QTimer(this);
    m_idleTimer->setObjectName(QStringLiteral("Timer2"));
    m_idleTimer->setInterval(500);
    m_reminderTimer = new QTimer(this);
    m_reminderTimer->setObjectName(QStringLiteral("Timer4"));
    m_reminderTimer->setInterval(120000);
    connect(m_loginTimer, &QTimer::timeout, this, &MainWindow::startLogin);
    connect(m_idleTimer, &QTimer::timeout, this, &MainWindow::idleTimeout);
    connect(m_reminderTimer, &QTimer::timeout, this, &MainWindow::refreshReminder);
    prepare();

    // Lets code outside this window ask for a new login. The rights of the previous operator are
    // withdrawn before the dialog opens, and a refused login closes the window through the event
    // queue, so the caller gets its answer first.
    SetLoginPrompt([this] {
        SetDesignState();
        const bool ok = RunLoginDialog();
        if (!ok)
            QMetaObject::invokeMethod(
                this, [this] { close(); }, Qt::QueuedConnection);
        return ok;
    });
    // A paused reminder does not run at all; it starts again where it was when the pause ends.
    SetReminderPauseHandler([this](bool paused) {
        // refreshReminder() reads this flag too: a refresh that is still running when the pause
        // begins must not start the timer again at its end.
        m_reminderPaused = paused;
        if (paused) {
            // Remembered so that the end of a pause does not start a timer that was not running,
            // for example before the login.
            m_reminderWasActive = m_reminderTimer->isActive();
            m_reminderTimer->stop();
        } else if (m_reminderWasActive) {
            // Starting the timer counts a full interval of two minutes again; the time that had
            // passed before the pause is not credited.
            m_reminderTimer->start();
        }
    });
}

MainWindow::~MainWindow()
{
    SetTaskArea(nullptr);
    // Both handlers capture this window and must not outlive it. The test keeps an older window
    // from removing the handlers of a newer one that has taken its place.
    if (g_main == this) {
        SetLoginPrompt(nullptr);
        SetReminderPauseHandler(nullptr);
    }
}

// Turns the tree into menus and fills m_items, the map through which commands and rights are
// looked up later.
void MainWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuTopDef& top : MainMenuTree()) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(top.caption));
        menu->setObjectName(QLatin1String(top.name));
        menu->menuAction()->setObjectName(QLatin1String(top.name));
        for (const MenuItemDef& item : top.items) {
            QAction* a = nullptr;
            // Wrapping the caption compares the text; two plain char pointers would be compared by
            // address.
            if (QByteArray(item.caption) == "-") {
                a = menu->addSeparator();
            } else {
                a = menu->addAction(QString::fromUtf8(item.caption));
                const QString name = QLatin1String(item.name);
                // The name is captured by value because the loop variable is gone when the click
                // comes. Help, about and exit are handled directly, since they have no window
                // class and RunCommand() would drop them. N7 and N8 go through the hidden side bar
                // buttons, whose slots call RunCommand(), so their rights are still checked there.
                connect(a, &QAction::triggered, this, [this, name] {
                    if (name == QLatin1String("N9"))
                        openHelp();
                    else if (name == QLatin1String("N4"))
                        showAbout();
                    else if (name == QLatin1String("ifmessageboxhandlembiconquestionormbyesnoidyesthen1"))
                        exitProgram();
                    else if (name == QLatin1String("N7"))
                        m_tempWaiterButton->click();
                    else if (name == QLatin1String("N8"))
                        m_tempWaiterPayButton->click();
                    else
                        RunCommand(name);
                });
            }
            a->setObjectName(QLatin1String(item.name));
            // Qt disables an action when it is hidden, so the enabled state cannot tell whether
            // such a command is granted; commandAllowed() reads the "granted" property for these.
            a->setVisible(!item.neverShown);
            m_items.insert(QLatin1String(item.name), a);
        }
    }
    if (QAction* help = menuItem(QStringLiteral("N9")))
        help->setShortcut(QKeySequence(Qt::Key_F1));
    // Has to come last: it walks the finished menus and disables the commands until someone logs
    // in.
    SetDesignState();
}

// The buttons stay enabled whatever the operator's rights are; the right is tested at the click,
// so that a refusal can be explained with a message.
QWidget* MainWindow::buildSideBar()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedWidth(150);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(6, 6, 6, 6);
    for (const SpeedButtonDef& def : SpeedButtons()) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QLatin1String(def.name));
        b->setText(QString::fromUtf8(def.caption));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(40);
        b->setVisible(!def.neverShown);
        const QString name = QLatin1String(def.name);
        connect(b, &QToolButton::clicked, this, [this, name] { runSpeedButton(name); });
        v->addWidget(b);
    }
    v->addSpacing(12);
    m_reminderBox = new QCheckBox(QStringLiteral("启用提醒功能"), panel);
    m_reminderBox->setObjectName(QStringLiteral("cbb1"));
    // Connected before any mark is set, so setting the box from code also runs the handler and
    // saves the setting.
    connect(m_reminderBox, &QCheckBox::toggled, this, &MainWindow::reminderBoxToggled);
    v->addWidget(m_reminderBox);
    m_tempWaiterButton = new QPushButton(QStringLiteral("临时服务员登记"), panel);
    m_tempWaiterButton->setObjectName(QStringLiteral("BitBtn1"));
    // This button and the next one are never seen. They exist as the targets that the menu items
    // N7 and N8 click.
    m_tempWaiterButton->setVisible(false);
    connect(m_tempWaiterButton, &QPushButton::clicked, this, &MainWindow::openTempWaiters);
    m_tempWaiterPayButton = new QPushButton(QStringLiteral("临时服务员工资管理"), panel);
    m_tempWaiterPayButton->setObjectName(QStringLiteral("BitBtn2"));
    m_tempWaiterPayButton->setVisible(false);
    connect(m_tempWaiterPayButton, &QPushButton::clicked, this, &MainWindow::openTempWaiterPay);
    v->addWidget(m_tempWaiterButton);
    v->addWidget(m_tempWaiterPayButton);
    v->addStretch(1);
    return panel;
}

QWidget* MainWindow::buildReminderPanel()
{
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("ReminderPanel"));
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    m_reminderGrid = new QTableView(holder);
    m_reminderGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_reminderGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_reminderGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_reminderGrid->setMaximumHeight(180);
    m_reminderModel = new DisplayModel(this);
    m_reminderModel->setObjectName(QStringLiteral("qtscx"));
    m_reminderGrid->setModel(m_reminderModel);
    h->addWidget(m_reminderGrid, 1);
    m_reminderButtons = new QGroupBox(holder);
    m_reminderButtons->setObjectName(QStringLiteral("gb9"));
    auto* g = new QVBoxLayout(m_reminderButtons);
    g->addWidget(new QLabel(QStringLiteral("左边是美女提醒"), m_reminderButtons));
    g->addWidget(new QLabel(QStringLiteral("功能！"), m_reminderButtons));
    // Pairs each button with the member function it runs, so one loop can create and connect them
    // all.
    const struct {
        const char* name;
        const char* text;
        void (MainWindow::*slot)();
    } buttons[] = {
        {"spSkinSpeedButton13", "不再提醒", &MainWindow::stopReminding},
        {"spSkinSpeedButton11", "隐藏", &MainWindow::hideReminder},
        {"spSkinSpeedButton12", "导出Excel", &MainWindow::exportReminder},
    };
    for (const auto& def : buttons) {
        auto* b = new QToolButton(m_reminderButtons);
        b->setObjectName(QLatin1String(def.name));
        b->setText(QString::fromUtf8(def.text));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(b, &QToolButton::clicked, this, def.slot);
        g->addWidget(b);
    }
    h->addWidget(m_reminderButtons);
    // The panel starts hidden and appears when a refresh finds rows. The call needs both the grid
    // and the button group, so it must stay after their creation.
    setReminderShown(false);
    return holder;
}

// Gives null for an unknown name. Separators are in the map as well, so the result may be one.
QAction* MainWindow::menuItem(const QString& name) const
{
    return m_items.value(name);
}

// The search is limited to the menu bar's own children and so finds top menus alone.
QMenu* MainWindow::topMenu(const QString& name) const
{
    return menuBar()->findChild<QMenu*>(name, Qt::FindDirectChildrenOnly);
}

// Searches the whole window, so the tool buttons of the reminder panel can be found by name as
// well as those of the side bar.
QToolButton* MainWindow::speedButton(const QString& name) const
{
    return findChild<QToolButton*>(name);
}

// Puts the menu into its state before a login. It runs after the menu is built and again before
// each login through the prompt, so an operator does not inherit the rights of the one before.
void MainWindow::SetDesignState()
{
    // Nothing but help, about and exit before a login: every other command needs a right.
    const QString help = QStringLiteral("About");
    for (QAction* top : menuBar()->actions()) {
        // The top menus stay open to everyone; the lock is on the items inside them.
        top->setEnabled(true);
        QMenu* sub = top->menu();
        if (!sub || sub->objectName() == help)
            continue;
        for (QAction* a : sub->actions()) {
            if (!a->isSeparator()) {
                a->setEnabled(false);
                // Clears the right of hidden commands too. Without it a speed button could still
                // run a command granted to the previous operator.
                a->setProperty("granted", false);
            }
        }
    }
}

bool MainWindow::commandAllowed(const QString& name) const
{
    const QAction* a = menuItem(name);
    if (!a)
        return false;
    // A visible item carries its right in the enabled state, a hidden one in the property. For
    // s_mxhzcx, which is hidden, only the property counts; while that has never been set the
    // answer is false.
    return a->isVisible() ? a->isEnabled() : a->property("granted").toBool();
}

// The common path of menu items and speed buttons: check the right, close other windows, then run
// the registered handler. The order matters, since a refused command must leave the open windows
// alone.
void MainWindow::RunCommand(const QString& name)
{
    const MenuItemDef* item = FindMenuItem(name);
    QAction* action = menuItem(name);
    // Refuses without a message; runSpeedButton() tests the right beforehand to be able to show
    // one. The null tests stand before the window class is read.
    if (!item || !action || !commandAllowed(name) || !*item->windowClass)
        return;
    if (item->mode == CloseMode::All)
        CloseAllChildForms();
    else
        CloseOtherForms();
    CommandHandler handler = CommandFor(name);
    // The handler of this command may be registered under the name of its speed button, so that
    // name is tried second.
    if (!handler && name == QLatin1String("s_mxhzcx"))
        handler = CommandFor(QStringLiteral("spSkinSpeedButton8"));
    if (handler)
        handler();
    else
        openStandIn(name);
}

void MainWindow::openStandIn(const QString& name)
{
    // A screen that is not part of the program yet: a window with its caption, opened and closed
    // like the real one.
    QPointer<QWidget>& ref = m_standIns[name];
    // One window per command: while the earlier one is alive, nothing new is opened. The lookup
    // above has already added an empty entry if there was none.
    if (ref)
        return;
    // Not tested for null because RunCommand() has already found this item.
    const MenuItemDef* item = FindMenuItem(name);
    auto* w = new QWidget();
    w->setObjectName(QLatin1String(item->windowClass));
    w->setWindowTitle(QString::fromUtf8(item->windowCaption));
    auto* v = new QVBoxLayout(w);
    auto* l = new QLabel(QString::fromUtf8(item->windowCaption), w);
    l->setAlignment(Qt::AlignCenter);
    v->addWidget(l);
    // The reference points into the map, so it is filled before the window is shown: the callback
    // given below removes the entry.
    ref = w;
    // The window may close after the main window is gone; the guarded pointer turns the callback
    // into a no-op then.
    QPointer<MainWindow> self(this);
    ShowTaskWindow(w, true, [self, name] {
        if (self)
            self->m_standIns.remove(name);
    });
}

void MainWindow::runSpeedButton(const QString& name)
{
    for (const SpeedButtonDef& def : SpeedButtons()) {
        if (name != QLatin1String(def.name))
            continue;
        // Worked through for spSkinSpeedButton10: its row tests N15, and without that right the
        // operator gets the message and RunCommand() is not reached. A name that is in no row does
        // nothing.
        if (!commandAllowed(QLatin1String(def.tests))) {
            InfoBox(QStringLiteral("您没有此操作权限"));
            return;
        }
        RunCommand(QLatin1String(def.command));
        return;
    }
}

// Reached by the click on the hidden button that the menu item N7 triggers.
void MainWindow::openTempWaiters()
{
    RunCommand(QStringLiteral("N7"));
}

void MainWindow::openTempWaiterPay()
{
    RunCommand(QStringLiteral("N8"));
}

void MainWindow::openHelp()
{
    OpenHelpGuide();
}

void MainWindow::showAbout()
{
    AboutDialog about(this);
    RunModal(&about);
}

void MainWindow::exitProgram()
{
    // Leaving by the menu takes the same way as closing the window, so closeEvent() logs the exit
    // and makes the backup.
    close();
}

// Blocks until the dialog is done. The name and date arrive by signal during the dialog and go
// straight to the status bar.
bool MainWindow::RunLoginDialog()
{
    LoginDialog login(menuBar(), this);
    connect(&login, &LoginDialog::loggedIn, this, [this](const QString& name, const QString& date) {
        setPanelText(1, name);
        setPanelText(3, date);
    });
    RunModal(&login);
    // Success is read from the global LoginOk, not from the result of the modal run.
    return LoginOk == 1;
}

QString MainWindow::panelText(int panel) const
{
    // value() gives null for an index outside the list, so panel 5 or -1 yields an empty text
    // instead of a failed access.
    return m_panels.value(panel) ? m_panels.at(panel)->text() : QString();
}

void MainWindow::setPanelText(int panel, const QString& text)
{
    // An index without a panel is ignored.
    if (QLabel* l = m_panels.value(panel))
        l->setText(text);
}

void MainWindow::prepare()
{
    // The program keeps its own date and time formats (dates module); nothing system-wide changes.
}

void MainWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!m_shown) {
        // Set before the start-up, not after it: startUp() can open a message box with its own
        // event loop, and another show event during that time must not start everything twice.
        m_shown = true;
        startUp();
    }
}

// Runs once, in a fixed order: settings, database, stock mode, SMS device, then the timer that
// leads to the login. A database that cannot be opened ends the sequence early.
void MainWindow::startUp()
{
    ProgramSettings& s = AppSettings();
    if (s.autoBackupFolder.isEmpty())
        s.autoBackupFolder = ProgramFolder() + QStringLiteral("backup");
    // Saved before the next default is filled in, so this save does not write the "15" set below;
    // that value is in memory for now.
    Guarded([&] { s.SaveSettings(); });

    if (s.extraHourAfterMinutes.isEmpty())
        s.extraHourAfterMinutes = QStringLiteral("15");

    try {
        dataModule().OpenDatabase(DatabasePath());
    } catch (const std::exception& e) {
        // shutDown() reads this flag and makes no backup after a failed opening.
        m_dataError = true;
        g_dataError = true;
        QString text = QStringLiteral("data error");
        // A DbError can name its cause, which is added to the message together with the database
        // path when it is not empty. For other exceptions the user sees the short text and the
        // details go to the log.
        if (const auto* d = dynamic_cast<const DbError*>(&e)) {
            qCWarning(lcApp).noquote() << "database cannot be opened:" << d->context();
            if (const QString cause = d->cause(); !cause.isEmpty())
                text += QStringLiteral("\n原因：") + cause + QStringLiteral("\n文件：") + DatabasePath();
        } else {
            qCWarning(lcApp).noquote() << "database cannot be opened:" << e.what();
        }
        ErrorBox(text);
        // Queued because this still runs inside the show event; the window closes once that has
        // finished. The return below keeps the login timer from starting.
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }

    ChildFormTop = 0;
    ChildFormLeft = 0;
    BusinessDate = Clock::today();

    // Becomes true when LoadStockMode() comes back without an exception. If reading fails, the SMS
    // device is not tried either.
    bool stockRead = false;
    Guarded([&] {
        LoadStockMode();
        stockRead = true;
    });

    SmsDeviceConnected = false;
    if (stockRead)
        connectSms();

    // The login opens about a second later from the event loop, when the window is already on the
    // screen.
    m_loginTimer->start();
    m_idleTimer->start();
}

void MainWindow::connectSms()
{
    const ProgramSettings& s = AppSettings();
    if (!s.smsModemAtStartup)
        return;
    try {
        QString chip;
        // A result other than 0 means connected, and the chip name is then filled in for the
        // message. SmsDeviceConnected was set to false before the call, so a failure or an
        // exception leaves it so.
        if (Sms_Connection(s.smsComPort, 9600, &chip) != 0) {
            setPanelText(4, QStringLiteral("短信设备连接成功,芯片为:") + chip + QStringLiteral("!"));
            SmsDeviceConnected = true;
        } else {
            setPanelText(4, QStringLiteral("短信设备连接失败!"));
        }
    } catch (...) {
        // A failing modem leaves the panel empty.
    }
}

void MainWindow::startLogin()
{
    // The timer repeats and the dialog runs an event loop; without the stop a second login would
    // open on top of the first after one second.
    m_loginTimer->stop();
    // Without loaded settings the box is simply unchecked. The settings are tested first because
    // AppSettings() is read only when they exist.
    setBoxChecked(HasAppSettings() && AppSettings().staffReminderOn);
    if (!RunLoginDialog()) {
        close();
        return;
    }
    // Read again after the login: the dialog may have stood open past midnight since startUp() set
    // the date.
    BusinessDate = Clock::today();
    m_reminderTimer->start();
    // Once the window has painted and the cashier has not started yet, the checkout gets ready.
    QTimer::singleShot(kWarmUpDelayMs, this, [] { WarmUpCheckout(); });
}

void MainWindow::idleTimeout()
{
    // Makes the timer fire once; nothing else hangs on it.
    m_idleTimer->stop();
}

void MainWindow::setBoxChecked(bool checked)
{
    // A change of the mark runs the box's handler, which stores and saves the setting.
    m_reminderBox->setChecked(checked);
}

// Runs for clicks and for marks set from code alike. Qt emits the signal on a real change only, so
// setting the box to the value it has writes nothing.
void MainWindow::reminderBoxToggled()
{
    if (!HasAppSettings())
        return;
    AppSettings().staffReminderOn = m_reminderBox->isChecked();
    Guarded([] { AppSettings().SaveSettings(); });
}

// The grid and its button group are always switched together, since the buttons act on the rows of
// the grid.
void MainWindow::setReminderShown(bool shown)
{
    m_reminderGrid->setVisible(shown);
    m_reminderButtons->setVisible(shown);
}

void MainWindow::refreshReminder()
{
    // Stopped during the work so that a slow refresh is not overtaken by the next tick; the full
    // interval counts from its end.
    m_reminderTimer->stop();
    try {
        if (!HasAppSettings() || !AppSettings().staffReminderOn) {
            setBoxChecked(false);
        } else {
            setBoxChecked(true);
            // The list is rebuilt before the statement below reads x_tsb, so the grid gets the
            // current rows.
            RebuildShiftReminderList();
            m_reminderModel->setStatement(QStringLiteral("select * from x_tsb order by iid "), {}, {QStringLiteral("iid")});
            m_reminderGrid->resizeColumnsToContents();
            // An empty list hides the panel, including one left open by the previous refresh.
            setReminderShown(m_reminderModel->rowCount() > 0);
        }
    } catch (...) {
        // A failing run shows nothing; the next one comes as usual.
    }
    // Placed after the catch, so a failed refresh does not end the reminders. During a pause the
    // timer stays off.
    if (!m_reminderPaused)
        m_reminderTimer->start();
}

void MainWindow::hideReminder()
{
    // Hides the panel for the moment: the timer goes on, and the next refresh that finds rows
    // shows it again. stopReminding() is the lasting way.
    setReminderShown(false);
}

void MainWindow::exportReminder()
{
    if (m_reminderModel->rowCount() > 0)
        GridToExcel(m_reminderGrid);
}

void MainWindow::stopReminding()
{
    if (m_reminderModel->rowCount() == 0)
        return;
    if (!AskYesNo(QStringLiteral("您确定要停止下面列出的记录不再提醒吗")))
        return;
    DisplayModel* model = m_reminderModel;
    // All rows are marked in one transaction, committed after the loop, so the success message
    // comes when every update has gone through.
    Transaction t(QStringLiteral("stop reminding"));
    for (int row = 0; row < model->rowCount(); ++row) {
        Query q(QStringLiteral("update x_fwygzb set tzts= :tzts where fwyxm= :fwyxm and drq= :drq"));
        q.bind(QStringLiteral("tzts"), QStringLiteral("是"));
        // The row is matched by name and day: the list's fjmc value is compared with fwyxm in
        // x_fwygzb, together with today's date. rawValue() is used so that the stored value is
        // matched and not a formatted one.
        q.bind(QStringLiteral("fwyxm"), model->rawValue(row, QStringLiteral("fjmc")).toString());
        q.bind(QStringLiteral("drq"), Clock::today());
        q.exec();
    }
    t.commit();
    InfoBox(QStringLiteral("设置成功！"));
    setReminderShown(false);
}

bool MainWindow::logExit()
{
    // There is nothing to log before a login, and no way to log without an open database, for
    // instance after a failed start-up.
    if (LoggedIn && dataModule().connection.isOpen()) {
        Guarded([] {
            const QString text = QStringLiteral("退出时间：") + dates::timeText(Clock::now().time());
            Query q(QStringLiteral("insert into yhczrz(yhmc,sbsj,xbsj,drq) values(:yhmc,:sbsj,:xbsj,:drq)"));
            q.bind(QStringLiteral("yhmc"), CurLoginUser);
            q.bind(QStringLiteral("sbsj"), text);
            q.bind(QStringLiteral("xbsj"), QStringLiteral("退出时间：") + dates::timeText(Clock::now().time()));
            q.bind(QStringLiteral("drq"), Clock::today());
            q.exec();
        });
    }
    // A log entry that cannot be written does not hold the program back: the result is true on
    // every path.
    return true;
}

void MainWindow::shutDown()
{
    try {
        CloseAllChildForms();
        // Asked before CloseDatabase(), because afterwards the answer would be no in any case and
        // the backup would be skipped.
        const bool wasOpen = dataModule().connection.isOpen();
        dataModule().CloseDatabase();
        // The copy is made from the closed file, and not at all when the database was never opened
        // properly.
        if (m_dataError || !wasOpen)
            return;
        const QString folder = AppSettings().autoBackupFolder;
        if (folder.isEmpty())
            return;
        if (!QDir(folder).exists())
            MakeOwnerOnlyFolder(folder); // one level only
        // Tested a second time because creating the folder can fail, for example when its parent
        // is missing; the backup is left out then.
        if (QDir(folder).exists())
            BackupDatabaseFile(DatabasePath(), AutomaticBackupName(folder, Clock::now()));
    } catch (...) {
        // The automatic copy fails silently; the program still ends.
    }
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    // The exit is logged before shutDown() because the entry needs the connection that shutDown()
    // closes.
    if (!logExit()) {
        e->ignore();
        return;
    }
    shutDown();
    e->accept();
}
