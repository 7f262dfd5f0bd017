// The main window and the program's start-up and shutdown steps.
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QStatusBar>

#include "core/backup.h"
#include "core/data_module.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/task_windows.h"
#include "platform/sms/sms.h"

namespace {
QPointer<TFormmain> g_main;
bool g_dataError = false;
} // namespace

bool ProgramHadDataError()
{
    return g_dataError;
}

TFormmain* Formmain()
{
    return g_main;
}

QString AutomaticBackupName(const QString& folder, const QDateTime& at)
{
    QString f = folder;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + at.toString(QStringLiteral("yyyyMMddHH")) + QStringLiteral("lorsk.db");
}

TFormmain::TFormmain(QWidget* parent) : QMainWindow(parent)
{
    g_main = this;
    setObjectName(QStringLiteral("Formmain"));
    setWindowTitle(QStringLiteral("Karvex"));
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("MdiArea"));
    m_area->setBackground(QBrush(QColor(0x2b, 0x3a, 0x55)));
    setCentralWidget(m_area);
    SetTaskArea(m_area);

    m_sb1 = new QStatusBar(this);
    m_sb1->setObjectName(QStringLiteral("sb1"));
    setStatusBar(m_sb1);
    const struct { const char* text; Qt::Alignment align; int width; } panels[] = {
        {"当前操作员：", Qt::AlignCenter, 160}, {"", Qt::AlignLeft | Qt::AlignVCenter, 160},
        {"日期：", Qt::AlignCenter, 120},        {"", Qt::AlignLeft | Qt::AlignVCenter, 120},
        {"", Qt::AlignLeft | Qt::AlignVCenter, 180},
    };
    int i = 0;
    for (const auto& p : panels) {
        auto* l = new QLabel(QString::fromUtf8(p.text), m_sb1);
        l->setObjectName(QStringLiteral("sb1_panel%1").arg(i++));
        l->setAlignment(p.align);
        l->setMinimumWidth(p.width);
        l->setFrameShape(QFrame::StyledPanel);
        m_sb1->addWidget(l, i == 5 ? 1 : 0);
        m_panels << l;
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(500);
    Timer4 = new QTimer(this);
    Timer4->setObjectName(QStringLiteral("Timer4"));
    Timer4->setInterval(120000);
    connect(Timer1, &QTimer::timeout, this, &TFormmain::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TFormmain::Timer2Timer);
    connect(Timer4, &QTimer::timeout, this, &TFormmain::Timer4Timer);
    FormCreate();
}

TFormmain::~TFormmain()
{
    SetTaskArea(nullptr);
}

QString TFormmain::panelText(int panel) const
{
    return m_panels.value(panel) ? m_panels.at(panel)->text() : QString();
}

void TFormmain::setPanelText(int panel, const QString& text)
{
    if (QLabel* l = m_panels.value(panel))
        l->setText(text);
}

void TFormmain::FormCreate()
{
    // The program keeps its own date and time formats (dates module); nothing system-wide changes.
}

void TFormmain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFormmain::FormShow()
{
    TGlobal& s = AppSettings();
    if (s.strautopath.isEmpty())
        s.strautopath = ProgramFolder() + QStringLiteral("backup");
    Guarded([&] { s.SaveSettings(); });

    if (s.str_cgf.isEmpty())
        s.str_cgf = QStringLiteral("15");

    try {
        dbhouse().OpenDatabase(DatabasePath());
    } catch (const std::exception&) {
        m_dataError = true;
        g_dataError = true;
        ErrorBox(QStringLiteral("data error"));
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }

    ChildFormTop = 0;
    ChildFormLeft = 0;
    BusinessDate = Clock::today();

    bool stockRead = false;
    Guarded([&] {
        Query q(QStringLiteral("select * from ckglb "));
        q.exec();
        StockOnCheckout = q.next() ? q.str(QStringLiteral("bz")) : QString();
        stockRead = true;
    });

    SmsDeviceConnected = false;
    if (stockRead)
        connectSms();

    Timer1->start();
    Timer2->start();
}

void TFormmain::connectSms()
{
    const TGlobal& s = AppSettings();
    if (s.strfdxr != QLatin1String("Y"))
        return;
    try {
        QString chip;
        if (Sms_Connection(s.icom, 9600, &chip) != 0) {
            setPanelText(4, QStringLiteral("短信设备连接成功,芯片为:") + chip + QStringLiteral("!"));
            SmsDeviceConnected = true;
        } else {
            setPanelText(4, QStringLiteral("短信设备连接失败!"));
        }
    } catch (...) {
        // A failing modem leaves the panel empty.
    }
}

void TFormmain::Timer1Timer()
{
    Timer1->stop();
    // Without a login screen the operator goes straight to work.
    LoginOk = 1;
    BusinessDate = Clock::today();
    Timer4->start();
}

void TFormmain::Timer2Timer()
{
    Timer2->stop();
}

void TFormmain::Timer4Timer()
{
}

bool TFormmain::FormCloseQuery()
{
    if (LoggedIn && dbhouse().adoacccon.isOpen()) {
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
    return true;
}

void TFormmain::FormClose()
{
    try {
        CloseAllChildForms();
        const bool wasOpen = dbhouse().adoacccon.isOpen();
        dbhouse().CloseDatabase();
        if (m_dataError || !wasOpen)
            return;
        const QString folder = AppSettings().strautopath;
        if (folder.isEmpty())
            return;
        if (!QDir(folder).exists())
            QDir().mkdir(folder);  // one level only
        if (QDir(folder).exists())
            BackupDatabaseFile(DatabasePath(), AutomaticBackupName(folder, Clock::now()));
    } catch (...) {
        // The automatic copy fails silently; the program still ends.
    }
}

void TFormmain::closeEvent(QCloseEvent* e)
{
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}
