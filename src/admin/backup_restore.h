// Backing up and restoring the database file: the screen "数据备份与恢复" and its folder choosers.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeView;

// The folder of manual backups: the program folder followed by "backup".
QString DefaultBackupFolder();
// True when the folder is the one holding the live database (by canonical path).
bool IsLiveDataFolder(const QString& folder);

// Copies the live database into folder (named like the live file). Empty text on success, else the
// message to show; a refused or failed backup leaves the live file and any older backup as they were.
QString BackupDatabaseTo(const QString& folder);

// The checks a restore makes before anything is touched; empty text when the file may be restored.
QString CheckRestoreSource(const QString& file);
// Puts the database in `file` in place of the live one and reopens the connection on it. The live
// file is kept beside itself as a safety copy; on any failure it is put back and reopened.
// Empty text on success, else the message to show.
QString RestoreDatabaseFrom(const QString& file);
// The safety copy a restore keeps of the database it replaced.
QString RestoreSafetyCopyPath();

// Whether a folder may hold the automatic backup copy made at exit; empty text when so.
QString CheckAutoBackupFolder(const QString& folder);

// A folder picker: folder tree, the database files of the chosen folder, "新建文件夹" and "确定&Y".
class FolderChooser : public QDialog {
    Q_OBJECT
public:
    FolderChooser(const QString& title, const QString& start, QWidget* parent = nullptr);
    QString folder() const;
    void setFolder(const QString& path);

public Q_SLOTS:
    void newFolder();
    void confirm();

private:
    void showFiles();
    QFileSystemModel* m_model;
    QTreeView* m_tree;
    QListWidget* m_files;
};

// "确定路径": the manual backup folder.
class BackupFolderChooser : public FolderChooser {
    Q_OBJECT
public:
    explicit BackupFolderChooser(const QString& start, QWidget* parent = nullptr);
};

// "自动备份路径选择": the folder of the automatic backup at exit.
class AutoBackupFolderChooser : public FolderChooser {
    Q_OBJECT
public:
    explicit AutoBackupFolderChooser(const QString& start, QWidget* parent = nullptr);
};

class BackupRestoreWindow : public QWidget {
    Q_OBJECT
public:
    explicit BackupRestoreWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void modeChanged();
    void chooseBackupFolder();
    void chooseRestoreFile();
    void chooseAutoBackupFolder();
    void backUp();
    void restore();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRadioButton* m_defaultFolderRadio;
    QRadioButton* m_chosenFolderRadio;
    QRadioButton* m_restoreRadio;
    QLineEdit* m_backupFolderEdit;
    QLineEdit* m_restoreFileEdit;
    QLineEdit* m_autoBackupFolderEdit;
    void prepare();
    // Shows the failure, or the done text and closes the screen; true when done.
    bool finish(const QString& failure, const QString& done);
    QPushButton* m_folderButton;
    QToolButton* m_fileButton;
    QPushButton* m_restoreButton;
};

extern QPointer<BackupRestoreWindow> backupRestoreWindow;
