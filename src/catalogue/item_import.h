// "导入收费项目信息": charge items loaded from the first worksheet of an .xls file.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QLabel;
class QProgressBar;

struct ItemImportResult {
    bool ok = false; // false: nothing was changed
    QString message; // what the dialog shows
    int imported = 0;
    QStringList rejected; // rows left out, each with its reason
};

// Imports the rows of a worksheet (row 0 holds the titles) in one transaction. Rows without a name
// or a category are skipped; a price that is not a number rejects its row; any failure of a row's
// statements changes nothing and names the row. `progress` gets each worksheet row number.
ItemImportResult ImportItemRows(const QList<QStringList>& rows, const std::function<void(int)>& progress = {});

// Reads the file and imports its first worksheet; an unreadable file changes nothing.
ItemImportResult ImportItemFile(const QString& path, const std::function<void(int, int)>& progress = {});

class ItemImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ItemImportDialog(QWidget* parent = nullptr);

public Q_SLOTS:
    void importFile(); // 导入收费项目
    void openItemFormat(); // 收费项目格式
    void openCustomerFormat(); // 客户信息导入格式 (hidden)

private:
    QProgressBar* m_progressBar;
    QLabel* m_itemFormatLink;
    QLabel* m_customerFormatLink;
};
