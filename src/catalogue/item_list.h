// The charge-item list "收费项目信息" with its add and edit dialogs.
#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

#include "catalogue/list_window.h"

#include "catalogue/item_operations.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class SortedListProxy;

class ItemListWindow : public CatalogueListWindow {
    Q_OBJECT
public:
    explicit ItemListWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void prepare();
    void deleteRow(); // 删除
    void exportRows(); // 导出Excel
    void importRows(); // 导入数据
    void deleteAll(); // pop-up menu: 删除全部收费项目
    void findText(); // the grid's find dialog (Ctrl+F)

protected:
    void runAddDialog() override;
    void runEditDialog(qint64 iid) override;

private:
    SortedListProxy* m_sorted;
};

extern QPointer<ItemListWindow> itemListWindow;

// The fields shared by the add and edit dialogs.
class ItemDialogBase : public QDialog {
    Q_OBJECT
protected:
    ItemDialogBase(const QString& title, QWidget* parent);
    // Checks and reads the fields; false (message shown) when one is refused.
    bool readFields(ItemValues& v, bool needCommission);
    // The 保存 and 返回 buttons under the fields; 保存 is returned.
    QPushButton* addSaveAndBack();
    // Runs the write and shows the list again; false when it failed (its error was shown).
    bool store(const std::function<void()>& write);
    class QVBoxLayout* m_layout;
    QLineEdit* m_nameEdit; // 项目名称
    QComboBox* m_categoryBox; // 大类
    QComboBox* m_subcategoryBox; // 小类
    QComboBox* m_unitBox; // 单位
    QLineEdit* m_costPriceEdit; // 成本价
    QLineEdit* m_salePriceEdit; // 销售价
    QComboBox* m_stockTrackedBox; // 是否参与库存
    QComboBox* m_discountBox; // 是否参与优惠
    QComboBox* m_pointsBox; // 是否参与积分
    QComboBox* m_commissionBox; // 是否参与提成
    QLineEdit* m_commissionEdit; // 员工提成 (hidden)
    QLineEdit* m_quickCodeEdit; // 拼音助记符/编码
};

class ItemAddDialog : public ItemDialogBase {
    Q_OBJECT
public:
    explicit ItemAddDialog(QWidget* parent = nullptr);

public Q_SLOTS:
    void save(); // 保存
    void proposeQuickCode();
};

class ItemEditDialog : public ItemDialogBase {
    Q_OBJECT
public:
    explicit ItemEditDialog(QWidget* parent = nullptr);
    void loadItem(qint64 iid);

public Q_SLOTS:
    void save(); // 保存
};
