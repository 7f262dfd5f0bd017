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
    BoundGridView* grid() const { return m_grid; }
    BoundGridModel* items() const { return m_model; }

public Q_SLOTS:
    void FormShow();
    void AddClick();     // 新增
    void SaveClick();    // 保存
    void DeleteClick();  // 删除
    void FindClick();    // 查询
    void ClearClick();   // 清空项目

private:
    BoundGridModel* m_model;
    BoundGridView* m_grid;
};

extern QPointer<ItemSetupGridWindow> Formsfxm;
