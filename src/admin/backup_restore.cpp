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

#include "admin/admin_commands.h"
#include "admin/settings_screen.h"
#include "core/backup.h"
#include "core/data_module.h"
#include "core/file_modes.h"
#include "core/globals.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/program_locale.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

#include <cstdio>

// Copies the live database into a chosen folder and puts a copied file back in its place, with a
// screen that drives both and keeps the automatic backup folder. The free functions do the file
// work and answer with a string: empty means done, otherwise it is the text to show. A restore has
// a fixed order: check the source, copy it and the live file side by side, close the connection,
// rename, reopen, and go back to the earlier copy if the reopening fails. The screen's slots
// gather paths, call these functions and hand the answer to one common ending.
QPointer<BackupRestoreWindow> backupRestoreWindow;

namespace {

// Resolves links and dots to a single absolute spelling. Qt gives an empty string for a path that
// does not exist, and sameFile() relies on that.
QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Two missing paths both resolve to an empty string; without the emptiness test they would count
// as the same file.
bool sameFile(const QString& a, const QString& b)
{
    const QString ca = canonical(a);
    return !ca.isEmpty() && ca == canonical(b);
}

// Answers no for a missing path and for a plain file as well as for a folder without write
// permission.
bool writableFolder(const QString& folder)
{
    const QFileInfo fi(folder);
    return fi.isDir() && fi.isWritable();
}

// std::rename replaces an existing target in one step on Linux, where QFile::rename would refuse
// it. Both paths must lie on one file system, so the restore keeps its copies beside the live
// file.
bool renameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The journal files of a closed database: a stale one would be read into the file put in its place.
void removeJournals(const QString& db)
{
    // A journal that does not exist only makes remove() return false, which is ignored, so any mix
    // of leftovers is handled.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(db + QLatin1String(suffix));
}

// Callers wrap this in a try block, so that a failure becomes a message instead of leaving
// RestoreDatabaseFrom() as an exception. The stock mode is loaded after the open because the file
// in place may have changed.
void reopenLive()
{
    dataModule().OpenDatabase(DatabasePath());
    LoadStockMode();
}

// A failure's cause for the line below a fixed text ("" when none is known); the driver's text is logged.
QString reasonOf(std::exception_ptr failure)
{
    return FailureCause(failure, lcAdmin, "restore");
}

} // namespace

// The name is appended without a separator, so this relies on ProgramFolder() ending in one.
QString DefaultBackupFolder()
{
    return ProgramFolder() + QStringLiteral("backup");
}

// Resolved paths are compared, so a link to the data folder is recognised too. A folder that does
// not exist never matches.
bool IsLiveDataFolder(const QString& folder)
{
    return sameFile(folder, QFileInfo(DatabasePath()).absolutePath());
}

// Returns an empty string on success, otherwise the text to show. Nothing is created here: the
// folder must exist already, and backUp() makes the default one beforehand.
QString BackupDatabaseTo(const QString& folder)
{
    const QString f = folder.trimmed();
    if (f.isEmpty() || !QFileInfo(f).isDir())
        return QStringLiteral("路径不存在，不能备份！");
    // The copy takes the live file's own name, so in the live folder the target would be the live
    // database itself.
    if (IsLiveDataFolder(f))
        return QStringLiteral("备份路径不对，不能备份！");
    if (!writableFolder(f))
        return QStringLiteral("路径不能写入，不能备份！");
    const QString target = QDir(f).filePath(QFileInfo(DatabasePath()).fileName());
    const QString error = BackupDatabaseFile(DatabasePath(), target);
    if (!error.isEmpty())
        return WithCause(QStringLiteral("数据备份出错，请确定退出了所有应用程序！"), error);
    return {};
}

// The path is tested first, then whether it is a file the restore itself writes, then the content,
// and last the schema version. If SchemaVersion() were 7, a file of version 7 or lower would pass
// and one of version 8 would be refused. The screen calls this before closing any window, and
// RestoreDatabaseFrom() calls it again so as not to depend on its caller.
QString CheckRestoreSource(const QString& file)
{
    const QString f = file.trimmed();
    if (f.isEmpty() || !QFileInfo(f).isFile())
        return QStringLiteral("以前备份的路径或文件找不到,不能恢复！");
    // Both paths are written during a restore: the live file is replaced, and the safety copy is
    // made anew from the present database, which would take the place of the very file chosen.
    if (sameFile(f, DatabasePath()) || sameFile(f, RestoreSafetyCopyPath()))
        return QStringLiteral("以前备份的路径或文件不对，不能备份！");
    const QString bad = CheckDatabaseFile(f);
    if (!bad.isEmpty())
        return QStringLiteral("所选文件不是本系统完好的数据库文件，不能恢复！\n") + bad;
    // Restoring it would leave a database this program cannot open.
    if (const int version = DatabaseFileVersion(f); version > SchemaVersion())
        return QStringLiteral("所选文件不能恢复！\n") + NewerDatabaseCause(version);
    return {};
}

// Lies beside the live file so that going back is a rename on one file system. The name is fixed,
// so every restore aims at the same path. For a live file x.db it is x.db.before-restore, which
// the restore dialog's *.db filter does not list.
QString RestoreSafetyCopyPath()
{
    return DatabasePath() + QStringLiteral(".before-restore");
}

// Replaces the live database with a checked copy of the given file; the file itself is never
// moved. A failure before the rename leaves the old database in place, and one after it brings the
// safety copy back. The shared connection is closed and opened again on the way, so callers must
// not keep anything that depends on it.
QString RestoreDatabaseFrom(const QString& file)
{
    if (const QString refused = CheckRestoreSource(file); !refused.isEmpty())
        return refused;
    const QString failed = QStringLiteral("出错!系统恢复数据时,应关闭所有数据表,建议您先退出本系统,再登录进行恢复!");
    const QString live = DatabasePath();
    // The source may lie on another disk, where a rename could not reach the live path. Copying it
    // here first keeps the swap down to one rename.
    const QString incoming = live + QStringLiteral(".restore");
    const QString safety = RestoreSafetyCopyPath();

    // Both copies are made and checked while the live database is still untouched.
    if (const QString e = BackupDatabaseFile(file.trimmed(), incoming); !e.isEmpty())
        return WithCause(failed, e);
    // Without a safety copy there would be nothing to go back to, so the restore ends here. The
    // connection is still open, and only the incoming copy has to be cleared away.
    if (const QString e = BackupDatabaseFile(live, safety); !e.isEmpty()) {
        QFile::remove(incoming);
        return WithCause(failed, e);
    }

    // Everything committed goes into the file itself before the connection closes.
    try {
        dataModule().connection.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (const DbError&) {
        // The safety copy holds it in any case.
    }
    // This must come before the rename: a connection left open would go on working with the
    // replaced file instead of the new one.
    dataModule().CloseDatabase();
    // The last connection to close removes the journal: when it stays, another program still has
    // the database open, and swapping the file under it would lose what it writes.
    if (QFileInfo::exists(live + QStringLiteral("-wal"))) {
        // Nothing has been swapped yet, so the incoming copy is dropped and the same database is
        // opened again.
        QFile::remove(incoming);
        try {
            reopenLive();
        } catch (...) {
            // The failed reopening is reported in place of the in-use message, as it is the more
            // serious of the two.
            return WithCause(failed, reasonOf(std::current_exception()));
        }
        return QStringLiteral("数据库正被其他程序使用，请先退出其他程序，再进行恢复！");
    }
    // Once this succeeds, the previous database exists at no path but the safety copy's, so later
    // failures have to rename that copy back.
    if (!renameOver(incoming, live)) {
        // The live file and its journal are untouched.
        qCWarning(lcAdmin).noquote() << "restore: cannot rename" << incoming << "over" << live;
        QFile::remove(incoming);
        try {
            reopenLive();
        } catch (...) {
            return WithCause(failed, reasonOf(std::current_exception()));
        }
        return WithCause(failed, QStringLiteral("无法替换数据库文件：%1").arg(live));
    }
    // Journal files left by the replaced database must never be read into the new one.
    removeJournals(live);
    // Opening is the final test of the new file: it has passed the earlier checks, yet the open or
    // the loading of the stock mode can still throw.
    try {
        reopenLive();
        return {};
    } catch (...) {
        const QString reason = reasonOf(std::current_exception());
        // The attempt may have got as far as a connection to the new file, which has to be closed
        // before that file is replaced in turn.
        dataModule().CloseDatabase();
        // The safety copy is a checked copy of the previous database: it goes back in one rename.
        if (!renameOver(safety, live))
            return WithCause(failed, reason) + QStringLiteral("\n原数据库在：%1").arg(safety);
        // Journals written during the failed attempt belong to the file just replaced and must not
        // be applied to the old database.
        removeJournals(live);
        try {
            reopenLive();
        } catch (...) {
            const QString again = reasonOf(std::current_exception());
            // The first cause tells why the restore failed, so it is preferred; the second is used
            // when the first has no text.
            return WithCause(failed, reason.isEmpty() ? again : reason);
        }
        // The old database is open again at this point, but the restore did not happen, so the
        // answer is still a failure.
        return WithCause(failed, reason);
    }
}

// Serves both a folder picked in the chooser and one typed into the edit, which closeEvent()
// checks. Returns an empty string when the folder will do.
QString CheckAutoBackupFolder(const QString& folder)
{
    const QString f = folder.trimmed();
    // A relative path would depend on the working directory at the moment the copy is made.
    if (f.isEmpty() || QDir::isRelativePath(f))
        return QStringLiteral("自动备份目录必须是完整的路径！");
    if (IsLiveDataFolder(f))
        return QStringLiteral("自动备份目录不能是系统数据目录！");
    // The exit copy creates the folder itself when only its last level is missing.
    const QFileInfo fi(f);
    // An existing path must itself be a writable folder; for a missing one the parent must be.
    // With /a writable and empty, /a/b passes, while /a/b/c fails because its parent /a/b does not
    // exist.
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
    // The tree offers folders alone; the databases inside the current one appear in the list
    // beside it.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QDir::rootPath());
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("DirectoryListBox1"));
    m_tree->setModel(m_model);
    // Column 0 holds the name; the remaining columns are hidden.
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_tree->hideColumn(c);
    m_tree->setHeaderHidden(true);
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("FileListBox1"));
    h->addWidget(m_tree, 2);
    h->addWidget(m_files, 1);
    v->addLayout(h);
    auto* buttons = new QHBoxLayout();
    auto* newFolderButton = MakeButton(this, "newFolderButton", QStringLiteral("新建文件夹"));
    auto* okButton = MakeButton(this, "okButton", QStringLiteral("确定&Y"));
    // Enter in the dialog presses neither.
    newFolderButton->setAutoDefault(false);
    okButton->setAutoDefault(false);
    buttons->addWidget(newFolderButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    v->addLayout(buttons);
    connect(newFolderButton, &QPushButton::clicked, this, &FolderChooser::newFolder);
    connect(okButton, &QPushButton::clicked, this, &FolderChooser::confirm);
    // This has to follow setModel(), which gives the view a new selection model; a connection made
    // earlier would be to the old one.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showFiles(); });
    // The tree fills in the background: keep the chosen folder in view as its parents load.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] { m_tree->scrollTo(m_tree->currentIndex()); });
    // Comes last because setFolder() uses the tree, the model and the file list. A start path that
    // is no folder falls back to the home folder.
    setFolder(QFileInfo(start).isDir() ? start : QDir::homePath());
}

// With no current row the path is empty, which the methods below take as nothing chosen.
QString FolderChooser::folder() const
{
    return m_model->filePath(m_tree->currentIndex());
}

// A path the model cannot find leaves the selection as it was. The file list is refreshed
// explicitly because currentChanged is not emitted when the folder is already the current one.
void FolderChooser::setFolder(const QString& path)
{
    const QModelIndex i = m_model->index(QFileInfo(path).absoluteFilePath());
    if (!i.isValid())
        return;
    m_tree->setCurrentIndex(i);
    m_tree->scrollTo(i);
    showFiles();
}

// The list is for orientation: confirm() looks at the folder alone, so selecting a file here has
// no effect.
void FolderChooser::showFiles()
{
    m_files->clear();
    const QString f = folder();
    if (f.isEmpty())
        return;
    m_files->addItems(QDir(f).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name));
}

void FolderChooser::newFolder()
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
    // The test below refuses two dots anywhere in the name, so a..b is turned down as well as ..
    // itself.
    const QString name = box.textValue().trimmed();
    if (name.isEmpty())
        return;
    // Only a folder directly inside the one shown.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String(".")
        || name.contains(QLatin1String(".."))) {
        InfoBox(QStringLiteral("文件夹名称不能含有“/”或“..”！"));
        return;
    }
    QDir dir(base);
    // mkdir() makes a single level and fails when the folder already exists, so a duplicate name
    // also ends in this message.
    if (!dir.mkdir(name)) {
        InfoBox(QStringLiteral("新建文件夹失败！"));
        return;
    }
    setFolder(dir.filePath(name));
}

// Checking here keeps the dialog open for another choice. Whether the folder is the live data
// folder is left to the calling screen, which has its own text for that.
void FolderChooser::confirm()
{
    const QString f = folder();
    if (f.isEmpty() || !writableFolder(f)) {
        InfoBox(QStringLiteral("此文件夹不能写入，请另选文件夹！"));
        return;
    }
    accept();
}

BackupFolderChooser::BackupFolderChooser(const QString& start, QWidget* parent)
    : FolderChooser(QStringLiteral("确定路径"), start, parent)
{
    setObjectName(QStringLiteral("Tqdljfm"));
}

AutoBackupFolderChooser::AutoBackupFolderChooser(const QString& start, QWidget* parent)
    : FolderChooser(QStringLiteral("自动备份路径选择"), start, parent)
{
    setObjectName(QStringLiteral("TFormqdlj2"));
    auto* hint = new QLabel(QStringLiteral("提示：双击左上边的列表可以选择备份路径！"), this);
    // Index 1 puts the hint between the tree row and the button row. The cast holds because the
    // base constructor installs a QVBoxLayout.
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
    m_defaultFolderRadio = new QRadioButton(QStringLiteral("备份到系统默认路径"), g);
    m_defaultFolderRadio->setObjectName(QStringLiteral("RadioButton1"));
    m_chosenFolderRadio = new QRadioButton(QStringLiteral("备份到指定路径"), g);
    m_chosenFolderRadio->setObjectName(QStringLiteral("RadioButton2"));
    m_backupFolderEdit = MakeEdit(g, "Edit1");
    CharKeyFilter::install(m_backupFolderEdit, [](QChar c) { return c.isLetterOrNumber(); });
    m_folderButton = MakeButton(g, "folderButton", QStringLiteral("..."));
    m_restoreRadio = new QRadioButton(QStringLiteral("数据恢复时需选择的源数据路径"), g);
    m_restoreRadio->setObjectName(QStringLiteral("rb3"));
    m_restoreFileEdit = MakeEdit(g, "Edit2");
    m_fileButton = new QToolButton(g);
    m_fileButton->setObjectName(QStringLiteral("fileButton"));
    m_fileButton->setText(QStringLiteral("..."));
    // Stays hidden until the file edit gets the focus; eventFilter() shows it.
    m_fileButton->hide();
    l->addWidget(m_defaultFolderRadio, 0, 0, 1, 3);
    l->addWidget(m_chosenFolderRadio, 1, 0, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("路径:"), g), 2, 0);
    l->addWidget(m_backupFolderEdit, 2, 1);
    l->addWidget(m_folderButton, 2, 2);
    l->addWidget(m_restoreRadio, 3, 0, 1, 3);
    l->addWidget(m_restoreFileEdit, 4, 1);
    l->addWidget(m_fileButton, 4, 2);
    v->addWidget(g);

    auto* buttons = new QHBoxLayout();
    auto* backup = MakeButton(this, "backupButton", QStringLiteral("备份"));
    m_restoreButton = MakeButton(this, "restoreButton", QStringLiteral("恢复"));
    auto* close = MakeButton(this, "closeButton", QStringLiteral("返回"));
    for (QPushButton* b : {backup, m_restoreButton, close})
        buttons->addWidget(b);
    buttons->addStretch();
    v->addLayout(buttons);

    auto* autoGroup = new QGroupBox(QStringLiteral("自动备份目录设置(退出软件时，会自动备份到指定的目录下)"), this);
    auto* al = new QHBoxLayout(autoGroup);
    m_autoBackupFolderEdit = MakeEdit(autoGroup, "Edit213");
    auto* chooseAuto = MakeButton(autoGroup, "autoFolderButton", QStringLiteral("选择备份目录"));
    al->addWidget(new QLabel(QStringLiteral("自动备份目录"), autoGroup));
    al->addWidget(m_autoBackupFolderEdit, 1);
    al->addWidget(chooseAuto);
    v->addWidget(autoGroup);
    v->addStretch();

    connect(m_defaultFolderRadio, &QRadioButton::clicked, this, &BackupRestoreWindow::modeChanged);
    connect(m_chosenFolderRadio, &QRadioButton::clicked, this, &BackupRestoreWindow::modeChanged);
    connect(m_restoreRadio, &QRadioButton::clicked, this, &BackupRestoreWindow::modeChanged);
    connect(m_folderButton, &QPushButton::clicked, this, &BackupRestoreWindow::chooseBackupFolder);
    connect(m_fileButton, &QToolButton::clicked, this, &BackupRestoreWindow::chooseRestoreFile);
    connect(chooseAuto, &QPushButton::clicked, this, &BackupRestoreWindow::chooseAutoBackupFolder);
    connect(backup, &QPushButton::clicked, this, &BackupRestoreWindow::backUp);
    connect(m_restoreButton, &QPushButton::clicked, this, &BackupRestoreWindow::restore);
    connect(close, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    m_restoreFileEdit->installEventFilter(this);

    // setChecked() does not emit clicked, so the slot connected above does not run here; prepare()
    // calls modeChanged() itself to bring the fields into line.
    m_defaultFolderRadio->setChecked(true);
    Guarded([this] { prepare(); });
}

// The restore controls are shown to the admin login alone. An empty automatic backup folder is
// filled with the default and saved, so the edit starts with a value; the folder itself is not
// created here.
void BackupRestoreWindow::prepare()
{
    const bool admin = IsAdminLogin();
    for (QWidget* w : {static_cast<QWidget*>(m_restoreRadio), static_cast<QWidget*>(m_restoreFileEdit),
             static_cast<QWidget*>(m_restoreButton)})
        w->setVisible(admin);
    modeChanged();
    ProgramSettings& s = AppSettings();
    if (s.autoBackupFolder.isEmpty())
        s.autoBackupFolder = DefaultBackupFolder();
    m_autoBackupFolderEdit->setText(s.autoBackupFolder);
    s.SaveSettings();
}

// The three radio buttons share one parent, so Qt keeps them exclusive. Going back to the default
// folder overwrites whatever path was entered, while the chosen-folder mode starts from the text
// already there.
void BackupRestoreWindow::modeChanged()
{
    if (m_defaultFolderRadio->isChecked()) {
        m_backupFolderEdit->setText(DefaultBackupFolder());
        m_backupFolderEdit->setEnabled(false);
        m_restoreFileEdit->setEnabled(false);
        m_folderButton->setEnabled(false);
    } else if (m_chosenFolderRadio->isChecked()) {
        m_backupFolderEdit->setEnabled(true);
        m_folderButton->setEnabled(true);
        m_restoreFileEdit->setEnabled(false);
        m_backupFolderEdit->setFocus();
    } else if (m_restoreRadio->isChecked()) {
        m_restoreFileEdit->setEnabled(true);
        m_backupFolderEdit->setEnabled(false);
        m_folderButton->setEnabled(false);
        m_restoreFileEdit->setFocus();
    }
}

bool BackupRestoreWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The file button shows while the file edit has the focus.
    if (watched == m_restoreFileEdit) {
        if (event->type() == QEvent::FocusIn) {
            m_fileButton->show();
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the edit does not hide the button while the pointer is on it, or it would
            // vanish under the user's click. A popup such as the edit's context menu takes the
            // focus just for a while, so it does not hide the button either.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !m_fileButton->underMouse())
                m_fileButton->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BackupRestoreWindow::chooseBackupFolder()
{
    Guarded([&] {
        BackupFolderChooser chooser(m_backupFolderEdit->text(), this);
        if (RunModal(&chooser) != QDialog::Accepted)
            return;
        const QString chosen = chooser.folder();
        // BackupDatabaseTo() would refuse this folder later anyway; telling the user now and
        // returning to the default avoids a failed backup.
        if (IsLiveDataFolder(chosen)) {
            InfoBox(QStringLiteral("不是系统备份路径，错误的路径!"));
            m_backupFolderEdit->setText(DefaultBackupFolder());
            return;
        }
        m_backupFolderEdit->setText(chosen);
    });
}

void BackupRestoreWindow::chooseRestoreFile()
{
    Guarded([&] {
        QFileDialog dialog(this, QStringLiteral("打开"), QFileInfo(m_restoreFileEdit->text()).absolutePath(),
            QStringLiteral("数据库文件 (*.db);;db文件 (*.db)"));
        ShowFilesInProgramLocale(&dialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        // This only fills the edit; the file is examined when restore() runs.
        m_restoreFileEdit->setText(dialog.selectedFiles().constFirst());
    });
}

void BackupRestoreWindow::chooseAutoBackupFolder()
{
    Guarded([&] {
        AutoBackupFolderChooser chooser(m_autoBackupFolderEdit->text(), this);
        if (RunModal(&chooser) != QDialog::Accepted)
            return;
        const QString chosen = chooser.folder();
        // A refused folder leaves both the edit and the stored setting as they were.
        if (const QString bad = CheckAutoBackupFolder(chosen); !bad.isEmpty()) {
            InfoBox(bad);
            return;
        }
        m_autoBackupFolderEdit->setText(chosen);
        // Stored at once and not on closing, so closeEvent() finds the edit equal to the setting
        // and has nothing left to do.
        AppSettings().autoBackupFolder = chosen;
        AppSettings().SaveSettings();
    });
}

void BackupRestoreWindow::backUp()
{
    Guarded([&] {
        // In restore mode the folder edit is disabled and may hold a path left from an earlier
        // mode, so the user has to pick a backup mode first.
        if (m_restoreRadio->isChecked()) {
            InfoBox(QStringLiteral("请您先选择备份路径！"));
            return;
        }
        QString message;
        {
            // The inner block ends before finish() is called, so the wait scope is over when the
            // result box opens.
            WaitScope wait(QStringLiteral("系统正在进行数据备份,请稍候..."));
            const QString folder = m_backupFolderEdit->text().trimmed();
            // The default folder is made on first use; a folder typed or chosen must exist.
            if (m_defaultFolderRadio->isChecked() && !QFileInfo::exists(folder))
                MakeOwnerOnlyFolder(folder);
            message = BackupDatabaseTo(folder);
        }
        finish(message, QStringLiteral("数据备份完毕"));
    });
}

void BackupRestoreWindow::restore()
{
    Guarded([&] {
        // prepare() hides the button from other logins, but the login is tested again at the
        // moment it counts.
        if (!IsAdminLogin()) {
            InfoBox(QStringLiteral("只有admin操作员才能恢复数据！"));
            return;
        }
        if (!m_restoreRadio->isChecked() || m_restoreFileEdit->text().trimmed().isEmpty()) {
            InfoBox(QStringLiteral("请您先选择需恢复的源数据路径！"));
            return;
        }
        if (!AskYesNo(QStringLiteral("您确定要恢复数据吗?数据如果被恢复,则原有的数据将被覆盖,且不可重新恢复!"),
                QStringLiteral("提示")))
            return;
        // Lives until the lambda ends, so it spans the swap, the result box and the new login.
        ReminderPause pause;
        QString message;
        {
            WaitScope wait(QStringLiteral("系统正在进行数据恢复,请稍候..."));
            // Checked before any window is closed, so an unusable file does not cost the user the
            // open screens.
            message = CheckRestoreSource(m_restoreFileEdit->text());
            if (message.isEmpty()) {
                // Windows showing rows of the old database must not act on the new one.
                for (QMdiSubWindow* s : TaskArea()->subWindowList())
                    if (s->widget() != this)
                        s->close();
                // This window was skipped in the loop because its own method is still running;
                // finish() closes it after a success.
                message = RestoreDatabaseFrom(m_restoreFileEdit->text());
            }
        }
        // The restored database has its own operators: whoever works on it logs in again.
        if (finish(message, QStringLiteral("数据已经恢复!")))
            PromptLogin();
    });
}

// Common ending of backup and restore. A failure leaves the window open for another try; a success
// closes it, so callers should not touch its members afterwards. The result tells restore()
// whether a new login is due.
bool BackupRestoreWindow::finish(const QString& failure, const QString& done)
{
    if (!failure.isEmpty()) {
        InfoBox(failure);
        return false;
    }
    InfoBox(done);
    CloseTaskWindow(this);
    return true;
}

void BackupRestoreWindow::closeEvent(QCloseEvent* e)
{
    const QString typed = m_autoBackupFolderEdit->text().trimmed();
    ProgramSettings& s = AppSettings();
    // A folder typed by hand is stored nowhere else. An emptied edit keeps the old setting, and a
    // refused path is reported and dropped while the window still closes.
    if (!typed.isEmpty() && typed != s.autoBackupFolder) {
        if (const QString bad = CheckAutoBackupFolder(typed); !bad.isEmpty()) {
            InfoBox(bad);
        } else {
            s.autoBackupFolder = typed;
            Guarded([&] { s.SaveSettings(); });
        }
    }
    QWidget::closeEvent(e);
}
