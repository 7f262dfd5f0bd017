// Backing up and restoring the database file.
#include "admin/backup_restore.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "admin/settings_screen.h"
#include "core/backup.h"
#include "core/data_module.h"
#include "core/globals.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

#include <cstdio>

QPointer<BackupRestoreWindow> Formxtbf;

namespace {

QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

bool sameFile(const QString& a, const QString& b)
{
    const QString ca = canonical(a);
    return !ca.isEmpty() && ca == canonical(b);
}

bool writableFolder(const QString& folder)
{
    const QFileInfo fi(folder);
    return fi.isDir() && fi.isWritable();
}

bool renameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The journal files of a closed database: a stale one would be read into the file put in its place.
void removeJournals(const QString& db)
{
    QFile::remove(db + QStringLiteral("-wal"));
    QFile::remove(db + QStringLiteral("-shm"));
}

void reopenLive()
{
    dataModule().OpenDatabase(DatabasePath());
    LoadStockMode();
}

} // namespace

QString DefaultBackupFolder()
{
    return ProgramFolder() + QStringLiteral("backup");
}

bool IsLiveDataFolder(const QString& folder)
{
    return sameFile(folder, QFileInfo(DatabasePath()).absolutePath());
}

QString BackupDatabaseTo(const QString& folder)
{
    const QString f = folder.trimmed();
    if (f.isEmpty() || !QFileInfo(f).isDir())
        return QStringLiteral("路径不存在，不能备份！");
    if (IsLiveDataFolder(f))
        return QStringLiteral("备份路径不对，不能备份！");
    if (!writableFolder(f))
        return QStringLiteral("路径不能写入，不能备份！");
    const QString target = QDir(f).filePath(QFileInfo(DatabasePath()).fileName());
    const QString error = BackupDatabaseFile(DatabasePath(), target);
    if (!error.isEmpty())
        return QStringLiteral("数据备份出错，请确定退出了所有应用程序！\n") + error;
    return {};
}

QString CheckRestoreSource(const QString& file)
{
    const QString f = file.trimmed();
    if (f.isEmpty() || !QFileInfo(f).isFile())
        return QStringLiteral("以前备份的路径或文件找不到,不能恢复！");
    if (sameFile(f, DatabasePath()) || sameFile(f, RestoreSafetyCopyPath()))
        return QStringLiteral("以前备份的路径或文件不对，不能备份！");
    const QString bad = CheckDatabaseFile(f);
    if (!bad.isEmpty())
        return QStringLiteral("所选文件不是本系统完好的数据库文件，不能恢复！\n") + bad;
    return {};
}

QString RestoreSafetyCopyPath()
{
    return DatabasePath() + QStringLiteral(".before-restore");
}

QString RestoreDatabaseFrom(const QString& file)
{
    if (const QString refused = CheckRestoreSource(file); !refused.isEmpty())
        return refused;
    const QString failed = QStringLiteral("出错!系统恢复数据时,应关闭所有数据表,建议您先退出本系统,再登录进行恢复!\n");
    const QString live = DatabasePath();
    const QString incoming = live + QStringLiteral(".restore");
    const QString safety = RestoreSafetyCopyPath();

    // Both copies are made and checked while the live database is still untouched.
    if (const QString e = BackupDatabaseFile(file.trimmed(), incoming); !e.isEmpty())
        return failed + e;
    if (const QString e = BackupDatabaseFile(live, safety); !e.isEmpty()) {
        QFile::remove(incoming);
        return failed + e;
    }

    // Everything committed goes into the file itself before the connection closes.
    try {
        dataModule().connection.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (const DbError&) {
        // The safety copy holds it in any case.
    }
    dataModule().CloseDatabase();
    // The last connection to close removes the journal: when it stays, another program still has
    // the database open, and swapping the file under it would lose what it writes.
    if (QFileInfo::exists(live + QStringLiteral("-wal"))) {
        QFile::remove(incoming);
        try {
            reopenLive();
        } catch (const std::exception&) {
            return failed + ExceptionText(std::current_exception());
        }
        return QStringLiteral("数据库正被其他程序使用，请先退出其他程序，再进行恢复！");
    }
    if (!renameOver(incoming, live)) {
        // The live file and its journal are untouched.
        QFile::remove(incoming);
        try {
            reopenLive();
        } catch (const std::exception&) {
            return failed + ExceptionText(std::current_exception());
        }
        return failed + QStringLiteral("无法替换数据库文件：%1").arg(live);
    }
    // Journal files left by the replaced database must never be read into the new one.
    removeJournals(live);
    try {
        reopenLive();
        return {};
    } catch (const std::exception&) {
        const QString reason = ExceptionText(std::current_exception());
        dataModule().CloseDatabase();
        // The safety copy is a checked copy of the previous database: it goes back in one rename.
        if (!renameOver(safety, live))
            return failed + reason + QStringLiteral("\n原数据库在：%1").arg(safety);
        removeJournals(live);
        try {
            reopenLive();
        } catch (const std::exception&) {
            return failed + reason + QStringLiteral("\n") + ExceptionText(std::current_exception());
        }
        return failed + reason;
    }
}

QString CheckAutoBackupFolder(const QString& folder)
{
    const QString f = folder.trimmed();
    if (f.isEmpty() || QDir::isRelativePath(f))
        return QStringLiteral("自动备份目录必须是完整的路径！");
    if (IsLiveDataFolder(f))
        return QStringLiteral("自动备份目录不能是系统数据目录！");
    // The exit copy creates the folder itself when only its last level is missing.
    const QFileInfo fi(f);
    if (fi.exists() ? !writableFolder(f) : !writableFolder(fi.absolutePath()))
        return QStringLiteral("自动备份目录不存在或不能写入！");
    return {};
}

// ---- folder choosers ----

FolderChooser::FolderChooser(const QString& title, const QString& start, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    resize(640, 420);
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout();
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QDir::rootPath());
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("DirectoryListBox1"));
    m_tree->setModel(m_model);
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_tree->hideColumn(c);
    m_tree->setHeaderHidden(true);
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("FileListBox1"));
    h->addWidget(m_tree, 2);
    h->addWidget(m_files, 1);
    v->addLayout(h);
    auto* buttons = new QHBoxLayout();
    auto* newFolder = new QPushButton(QStringLiteral("新建文件夹"), this);
    newFolder->setObjectName(QStringLiteral("newFolderButton"));
    newFolder->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("确定&Y"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setAutoDefault(false);
    buttons->addWidget(newFolder);
    buttons->addStretch();
    buttons->addWidget(ok);
    v->addLayout(buttons);
    connect(newFolder, &QPushButton::clicked, this, &FolderChooser::newFolderClick);
    connect(ok, &QPushButton::clicked, this, &FolderChooser::okClick);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showFiles(); });
    // The tree fills in the background: keep the chosen folder in view as its parents load.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] { m_tree->scrollTo(m_tree->currentIndex()); });
    setFolder(QFileInfo(start).isDir() ? start : QDir::homePath());
}

QString FolderChooser::folder() const
{
    return m_model->filePath(m_tree->currentIndex());
}

void FolderChooser::setFolder(const QString& path)
{
    const QModelIndex i = m_model->index(QFileInfo(path).absoluteFilePath());
    if (!i.isValid())
        return;
    m_tree->setCurrentIndex(i);
    m_tree->scrollTo(i);
    showFiles();
}

void FolderChooser::showFiles()
{
    m_files->clear();
    const QString f = folder();
    if (f.isEmpty())
        return;
    m_files->addItems(QDir(f).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name));
}

void FolderChooser::newFolderClick()
{
    const QString base = folder();
    if (base.isEmpty())
        return;
    QInputDialog box(this);
    box.setWindowTitle(QStringLiteral("新建文件夹"));
    box.setLabelText(QStringLiteral("新文件夹名称："));
    box.setTextValue(QString());
    if (RunModal(&box) != QDialog::Accepted)
        return;
    const QString name = box.textValue().trimmed();
    if (name.isEmpty())
        return;
    // Only a folder directly inside the one shown.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String(".") || name.contains(QLatin1String(".."))) {
        InfoBox(QStringLiteral("文件夹名称不能含有“/”或“..”！"));
        return;
    }
    QDir dir(base);
    if (!dir.mkdir(name)) {
        InfoBox(QStringLiteral("新建文件夹失败！"));
        return;
    }
    setFolder(dir.filePath(name));
}

void FolderChooser::okClick()
{
    const QString f = folder();
    if (f.isEmpty() || !writableFolder(f)) {
        InfoBox(QStringLiteral("此文件夹不能写入，请另选文件夹！"));
        return;
    }
    accept();
}

BackupFolderChooser::BackupFolderChooser(const QString& start, QWidget* parent) : FolderChooser(QStringLiteral("确定路径"), start, parent)
{
    setObjectName(QStringLiteral("Tqdljfm"));
}

AutoBackupFolderChooser::AutoBackupFolderChooser(const QString& start, QWidget* parent) : FolderChooser(QStringLiteral("自动备份路径选择"), start, parent)
{
    setObjectName(QStringLiteral("TFormqdlj2"));
    auto* hint = new QLabel(QStringLiteral("提示：双击左上边的列表可以选择备份路径！"), this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, hint);
}

// ---- the screen ----

BackupRestoreWindow::BackupRestoreWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormxtbf"));
    setWindowTitle(QStringLiteral("数据备份与恢复"));
    auto* v = new QVBoxLayout(this);

    auto* g = new QGroupBox(this);
    auto* l = new QGridLayout(g);
    RadioButton1 = new QRadioButton(QStringLiteral("备份到系统默认路径"), g);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("备份到指定路径"), g);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Edit1 = new QLineEdit(g);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    CharKeyFilter::install(Edit1, [](QChar c) { return c.isLetterOrNumber(); });
    m_folderButton = new QPushButton(QStringLiteral("..."), g);
    m_folderButton->setObjectName(QStringLiteral("folderButton"));
    m_folderButton->setAutoDefault(false);
    rb3 = new QRadioButton(QStringLiteral("数据恢复时需选择的源数据路径"), g);
    rb3->setObjectName(QStringLiteral("rb3"));
    Edit2 = new QLineEdit(g);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    m_fileButton = new QToolButton(g);
    m_fileButton->setObjectName(QStringLiteral("fileButton"));
    m_fileButton->setText(QStringLiteral("..."));
    m_fileButton->hide();
    l->addWidget(RadioButton1, 0, 0, 1, 3);
    l->addWidget(RadioButton2, 1, 0, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("路径:"), g), 2, 0);
    l->addWidget(Edit1, 2, 1);
    l->addWidget(m_folderButton, 2, 2);
    l->addWidget(rb3, 3, 0, 1, 3);
    l->addWidget(Edit2, 4, 1);
    l->addWidget(m_fileButton, 4, 2);
    v->addWidget(g);

    auto* buttons = new QHBoxLayout();
    auto* backup = new QPushButton(QStringLiteral("备份"), this);
    backup->setObjectName(QStringLiteral("backupButton"));
    m_restoreButton = new QPushButton(QStringLiteral("恢复"), this);
    m_restoreButton->setObjectName(QStringLiteral("restoreButton"));
    auto* close = new QPushButton(QStringLiteral("返回"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    for (QPushButton* b : {backup, m_restoreButton, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    v->addLayout(buttons);

    auto* autoGroup = new QGroupBox(QStringLiteral("自动备份目录设置(退出软件时，会自动备份到指定的目录下)"), this);
    auto* al = new QHBoxLayout(autoGroup);
    Edit213 = new QLineEdit(autoGroup);
    Edit213->setObjectName(QStringLiteral("Edit213"));
    auto* chooseAuto = new QPushButton(QStringLiteral("选择备份目录"), autoGroup);
    chooseAuto->setObjectName(QStringLiteral("autoFolderButton"));
    chooseAuto->setAutoDefault(false);
    al->addWidget(new QLabel(QStringLiteral("自动备份目录"), autoGroup));
    al->addWidget(Edit213, 1);
    al->addWidget(chooseAuto);
    v->addWidget(autoGroup);
    v->addStretch();

    connect(RadioButton1, &QRadioButton::clicked, this, &BackupRestoreWindow::modeChanged);
    connect(RadioButton2, &QRadioButton::clicked, this, &BackupRestoreWindow::modeChanged);
    connect(rb3, &QRadioButton::clicked, this, &BackupRestoreWindow::modeChanged);
    connect(m_folderButton, &QPushButton::clicked, this, &BackupRestoreWindow::chooseBackupFolderClick);
    connect(m_fileButton, &QToolButton::clicked, this, &BackupRestoreWindow::chooseRestoreFileClick);
    connect(chooseAuto, &QPushButton::clicked, this, &BackupRestoreWindow::chooseAutoFolderClick);
    connect(backup, &QPushButton::clicked, this, &BackupRestoreWindow::backupClick);
    connect(m_restoreButton, &QPushButton::clicked, this, &BackupRestoreWindow::restoreClick);
    connect(close, &QPushButton::clicked, this, &BackupRestoreWindow::closeScreen);
    Edit2->installEventFilter(this);

    RadioButton1->setChecked(true);
    Guarded([this] { FormShow(); });
}

void BackupRestoreWindow::FormShow()
{
    const bool admin = IsAdminLogin();
    for (QWidget* w : {static_cast<QWidget*>(rb3), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(m_restoreButton)})
        w->setVisible(admin);
    modeChanged();
    ProgramSettings& s = AppSettings();
    if (s.strautopath.isEmpty())
        s.strautopath = DefaultBackupFolder();
    Edit213->setText(s.strautopath);
    s.SaveSettings();
}

void BackupRestoreWindow::closeScreen()
{
    if (parentWidget())
        parentWidget()->close();
    else
        close();
}

void BackupRestoreWindow::modeChanged()
{
    if (RadioButton1->isChecked()) {
        Edit1->setText(DefaultBackupFolder());
        Edit1->setEnabled(false);
        Edit2->setEnabled(false);
        m_folderButton->setEnabled(false);
    } else if (RadioButton2->isChecked()) {
        Edit1->setEnabled(true);
        m_folderButton->setEnabled(true);
        Edit2->setEnabled(false);
        Edit1->setFocus();
    } else if (rb3->isChecked()) {
        Edit2->setEnabled(true);
        Edit1->setEnabled(false);
        m_folderButton->setEnabled(false);
        Edit2->setFocus();
    }
}

bool BackupRestoreWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The file button shows while the file edit has the focus.
    if (watched == Edit2) {
        if (event->type() == QEvent::FocusIn) {
            m_fileButton->show();
        } else if (event->type() == QEvent::FocusOut) {
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !m_fileButton->underMouse())
                m_fileButton->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BackupRestoreWindow::chooseBackupFolderClick()
{
    Guarded([&] {
        BackupFolderChooser chooser(Edit1->text(), this);
        if (RunModal(&chooser) != QDialog::Accepted)
            return;
        const QString chosen = chooser.folder();
        if (IsLiveDataFolder(chosen)) {
            InfoBox(QStringLiteral("不是系统备份路径，错误的路径!"));
            Edit1->setText(DefaultBackupFolder());
            return;
        }
        Edit1->setText(chosen);
    });
}

void BackupRestoreWindow::chooseRestoreFileClick()
{
    Guarded([&] {
        QFileDialog dialog(this, QStringLiteral("打开"), QFileInfo(Edit2->text()).absolutePath(),
                           QStringLiteral("数据库文件 (*.db);;db文件 (*.db)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        Edit2->setText(dialog.selectedFiles().constFirst());
    });
}

void BackupRestoreWindow::chooseAutoFolderClick()
{
    Guarded([&] {
        AutoBackupFolderChooser chooser(Edit213->text(), this);
        if (RunModal(&chooser) != QDialog::Accepted)
            return;
        const QString chosen = chooser.folder();
        if (const QString bad = CheckAutoBackupFolder(chosen); !bad.isEmpty()) {
            InfoBox(bad);
            return;
        }
        Edit213->setText(chosen);
        AppSettings().strautopath = chosen;
        AppSettings().SaveSettings();
    });
}

void BackupRestoreWindow::backupClick()
{
    Guarded([&] {
        if (rb3->isChecked()) {
            InfoBox(QStringLiteral("请您先选择备份路径！"));
            return;
        }
        QString message;
        {
            WaitScope wait(QStringLiteral("系统正在进行数据备份,请稍候..."));
            const QString folder = Edit1->text().trimmed();
            // The default folder is made on first use; a folder typed or chosen must exist.
            if (RadioButton1->isChecked() && !QFileInfo::exists(folder))
                QDir().mkdir(folder);
            message = BackupDatabaseTo(folder);
        }
        if (!message.isEmpty()) {
            InfoBox(message);
            return;
        }
        InfoBox(QStringLiteral("数据备份完毕"));
        closeScreen();
    });
}

void BackupRestoreWindow::restoreClick()
{
    Guarded([&] {
        if (!IsAdminLogin()) {
            InfoBox(QStringLiteral("只有admin操作员才能恢复数据！"));
            return;
        }
        if (!rb3->isChecked() || Edit2->text().trimmed().isEmpty()) {
            InfoBox(QStringLiteral("请您先选择需恢复的源数据路径！"));
            return;
        }
        if (!AskYesNo(QStringLiteral("您确定要恢复数据吗?数据如果被恢复,则原有的数据将被覆盖,且不可重新恢复!"), QStringLiteral("提示")))
            return;
        ReminderPause pause;
        QString message;
        {
            WaitScope wait(QStringLiteral("系统正在进行数据恢复,请稍候..."));
            message = CheckRestoreSource(Edit2->text());
            if (message.isEmpty()) {
                // Windows showing rows of the old database must not act on the new one.
                for (QMdiSubWindow* s : TaskArea()->subWindowList())
                    if (s->widget() != this)
                        s->close();
                message = RestoreDatabaseFrom(Edit2->text());
            }
        }
        if (!message.isEmpty()) {
            InfoBox(message);
            return;
        }
        InfoBox(QStringLiteral("数据已经恢复!"));
        closeScreen();
        // The restored database has its own operators: whoever works on it logs in again.
        PromptLogin();
    });
}

void BackupRestoreWindow::closeEvent(QCloseEvent* e)
{
    const QString typed = Edit213->text().trimmed();
    ProgramSettings& s = AppSettings();
    if (!typed.isEmpty() && typed != s.strautopath) {
        if (const QString bad = CheckAutoBackupFolder(typed); !bad.isEmpty()) {
            InfoBox(bad);
        } else {
            s.strautopath = typed;
            Guarded([&] { s.SaveSettings(); });
        }
    }
    QWidget::closeEvent(e);
}
