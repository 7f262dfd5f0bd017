// The charge-item list "收费项目信息" with its add and edit dialogs.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "catalogue/item_operations.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class CatalogueListModel;
class SortedListProxy;
class CatalogueListView;

class ItemListWindow : public QWidget {
    Q_OBJECT
public:
    explicit ItemListWindow(QWidget* parent = nullptr);
    CatalogueListView* grid() const { return m_grid; }
    CatalogueListModel* list() const { return m_list; }
    SortedListProxy* sorted() const { return m_sorted; }
    void reload();

public Q_SLOTS:
    void FormShow();
    void AddClick();        // 新增
    void EditClick();       // 修改
    void DeleteClick();     // 删除
    void ExportClick();     // 导出Excel
    void ImportClick();     // 导入数据
    void DeleteAllClick();  // pop-up menu: 删除全部收费项目
    void FindClick();       // the grid's find dialog (Ctrl+F)

private:
    CatalogueListModel* m_list;
    SortedListProxy* m_sorted;
    CatalogueListView* m_grid;
};

extern QPointer<ItemListWindow> Formsfxmr;

// The fields shared by the add and edit dialogs.
class ItemDialogBase : public QDialog {
    Q_OBJECT
public:
    QLineEdit* Edit1;      // 项目名称
    QComboBox* ComboBox1;  // 大类
    QComboBox* ComboBox2;  // 小类
    QComboBox* ComboBox3;  // 单位
    QLineEdit* Edit2;      // 成本价
    QLineEdit* Edit3;      // 销售价
    QComboBox* ComboBox4;  // 是否参与库存
    QComboBox* ComboBox5;  // 是否参与优惠
    QComboBox* ComboBox6;  // 是否参与积分
    QComboBox* cbtc;       // 是否参与提成
    QLineEdit* Edit4;      // 员工提成 (hidden)
    QLineEdit* Edit5;      // 拼音助记符/编码

protected:
    ItemDialogBase(const QString& title, QWidget* parent);
    // Checks and reads the fields; false (message shown) when one is refused.
    bool readFields(ItemValues& v, bool needCommission);
    class QVBoxLayout* m_layout;
};

class ItemAddDialog : public ItemDialogBase {
    Q_OBJECT
public:
    explicit ItemAddDialog(QWidget* parent = nullptr);

public Q_SLOTS:
    void SaveClick();  // 保存
    void Edit1Change();
};

class ItemEditDialog : public ItemDialogBase {
    Q_OBJECT
public:
    explicit ItemEditDialog(QWidget* parent = nullptr);
    void loadItem(qint64 iid);

public Q_SLOTS:
    void SaveClick();  // 保存
};

