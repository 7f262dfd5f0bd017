// The main window: MDI parent of every task window, its status bar, timers and life cycle.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;
class DisplayModel;
class QStatusBar;
class QTableView;
class QToolButton;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);

    // A menu item or top menu by its component name, or null.
    QAction* menuItem(const QString& name) const;
    QMenu* topMenu(const QString& name) const;
    QToolButton* speedButton(const QString& name) const;
    // True when the operator may run the command (also for the commands the menu never shows).
    bool commandAllowed(const QString& name) const;
    // Every command back to the state before a login: only help, about and exit enabled.
    void SetDesignState();
    // Runs a menu command: its close mode, then its screen (or a stand-in until the screen exists).
    void RunCommand(const QString& name);
    // Shows the login box; true when an operator logged in (the rights are applied).
    bool RunLoginDialog();

    // True when the database could not be opened: the program ends without a login.
    bool dataError() const { return m_dataError; }

public Q_SLOTS:
    void startUp();
    void startLogin();
    void idleTimeout();
    void refreshReminder();
    void reminderBoxToggled();
    void runSpeedButton(const QString& name);
    void openTempWaiters();
    void openTempWaiterPay();
    void openHelp();
    void showAbout();
    void exitProgram();
    void hideReminder(); // 隐藏
    void exportReminder(); // 导出Excel
    void stopReminding(); // 不再提醒

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QTimer* m_loginTimer; // once, after the window is up: the login box
    QTimer* m_idleTimer; // once, at start; does nothing else
    QTimer* m_reminderTimer; // the shift reminder's round
    QCheckBox* m_reminderBox; // 启用提醒功能
    QPushButton* m_tempWaiterButton; // hidden: opens 临时服务员登记 for N7
    QPushButton* m_tempWaiterPayButton; // hidden: opens 临时服务员工资管理 for N8
    QGroupBox* m_reminderButtons; // the reminder's buttons, hidden at start
    QTableView* m_reminderGrid; // the reminder list, hidden at start
    DisplayModel* m_reminderModel; // x_tsb as the list shows it
    void prepare();
    bool logExit();
    void shutDown();
    void connectSms();
    void buildMenu();
    QWidget* buildSideBar();
    QWidget* buildReminderPanel();
    void setReminderShown(bool shown);
    void openStandIn(const QString& name);
    void setBoxChecked(bool checked);

    QMdiArea* m_area = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QList<QLabel*> m_panels;
    bool m_shown = false;
    bool m_dataError = false;
    bool m_reminderWasActive = false;
    bool m_reminderPaused = false;
    QHash<QString, QAction*> m_items;
    QHash<QString, QPointer<QWidget>> m_standIns;
};

// True once the database could not be opened in this run.
bool ProgramHadDataError();

// The main window of the run, null before it is created.
MainWindow* mainWindow();

// The name of the automatic backup copy made at exit for this moment: the hour's stamp and lorsk.db.
QString AutomaticBackupName(const QString& folder, const QDateTime& at);
