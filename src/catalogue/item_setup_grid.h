// The charge-item set-up grid "收费项目设置": items edited in place through the bound table.
#pragma once

#include <QPointer>
#include <QWidget>

class BoundGridModel;
class BoundGridView;

class ItemSetupGridWindow : public QWidget {
    Q_OBJECT
public:
    explicit ItemSetupGridWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void prepare();
    void addRow(); // 新增
    void saveRow(); // 保存
    void deleteRow(); // 删除
    void findItem(); // 查询
    void clearAll(); // 清空项目

private:
    BoundGridModel* m_model;
    BoundGridView* m_grid;
};

extern QPointer<ItemSetupGridWindow> itemSetupGridWindow;
