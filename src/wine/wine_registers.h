// "存酒人(客户管理)" and "酒卡号管理": the wine customers and the wine-card numbers, and the import
// of card numbers from a workbook.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "wine/wine_dialogs.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class WineRowsModel;

// A searched list with add and edit dialogs; the rows are found again by their key column.
class WineRegisterWindow : public QWidget {
    Q_OBJECT
public Q_SLOTS:
    void find();
    void add();
    void edit();
    void exportList();
    void back();

protected:
    QLineEdit* m_searchEdit;
    QPushButton* m_findButton; // 查询
    QPushButton* m_addButton; // 新增
    QPushButton* m_editButton; // 修改
    QPushButton* m_exportButton; // 导出Excel
    QPushButton* m_backButton; // 返回
    QTableView* m_grid;
    WineRowsModel* m_rows;
    struct Setup {
        const char* objectName;
        QString caption;
        QString searchLabel;
        QList<QPair<QString, QString>> columns;
        QString keyColumn; // what a click remembers in CurRowKey
        // The add and edit dialogs: object name, caption and their boxes (one per stored column).
        const char* addName;
        QString addCaption;
        const char* editName;
        QString editCaption;
        QList<WineFieldsDialog::Field> fields;
        QStringList fieldColumns;
    };
    WineRegisterWindow(const Setup& setup, QWidget* parent);
    virtual void runSearch(const QString& text) = 0;
    virtual void addRow(const QStringList& values) = 0;
    virtual void updateRow(qint64 iid, const QStringList& values) = 0;
    void showEvent(QShowEvent* e) override;
    QHBoxLayout* m_buttonRow;

private:
    bool m_prepared = false;
    Setup m_setup;
};

class WineCustomersWindow : public WineRegisterWindow {
    Q_OBJECT
public:
    explicit WineCustomersWindow(QWidget* parent = nullptr);

protected:
    void runSearch(const QString& text) override;
    void addRow(const QStringList& values) override;
    void updateRow(qint64 iid, const QStringList& values) override;
};

class WineCardNumbersWindow : public WineRegisterWindow {
    Q_OBJECT
public:
    explicit WineCardNumbersWindow(QWidget* parent = nullptr);

    // The list of every number, as after an import.
    void listAll();

public Q_SLOTS:
    void deleteNumber();
    void importNumbers();

protected:
    void runSearch(const QString& text) override;
    void addRow(const QStringList& values) override;
    void updateRow(qint64 iid, const QStringList& values) override;

private:
    QPushButton* m_deleteButton; // 删除
    QPushButton* m_importButton; // 导入卡号
};

// "导入卡号管理": card numbers read from the first worksheet of an .xls workbook.
class CardImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit CardImportDialog(WineCardNumbersWindow* list, QWidget* parent = nullptr);

public Q_SLOTS:
    void importFile();
    void openFormatFolder();

private:
    QLabel* m_formatLink;
    QPushButton* m_importButton;
    QProgressBar* m_progressBar;
    QPointer<WineCardNumbersWindow> m_list;
};

extern QPointer<WineCustomersWindow> wineCustomersWindow;
extern QPointer<WineCardNumbersWindow> wineCardNumbersWindow;
