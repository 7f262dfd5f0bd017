// The item query "收费项目查询", and the filter panel it shares with the price adjustment.
#pragma once

#include <QPointer>
#include <QWidget>

#include "catalogue/item_columns.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class CatalogueListModel;
class CatalogueListView;

// Name prefix, main category, subcategory and exact quick code over sfxmb, and the result grid.
class ItemFilterPanel : public QWidget {
    Q_OBJECT
public:
    // The result shows the item columns of that screen.
    ItemFilterPanel(ItemScreen screen, QWidget* parent);
    // A button in the panel's button column.
    QPushButton* addButton(const char* objectName, const QString& caption);

    // Runs the filtered statement; false (after "没有查询到您需要的数据！") when nothing matches.
    bool runQuery(bool quietWhenEmpty = false);
    bool hasResult() const { return m_open && rowCount() > 0; }
    int rowCount() const;
    int currentRow() const; // -1 when no row is current
    QVariant rawValue(int row, const QString& column) const;
    // The statement of the filters over a select list, its parameters into params.
    QString filteredSql(const QString& select, QVariantMap* params) const;

private:
    CatalogueListView* m_grid;
    CatalogueListModel* m_result;
    QVBoxLayout* m_buttons; // where the screen puts its buttons
    QLineEdit* m_nameEdit; // 项目名称
    QComboBox* m_categoryBox; // 大类
    QComboBox* m_subcategoryBox; // 小类
    QLineEdit* m_quickCodeEdit; // 拼音检索码
    QString m_select;
    bool m_open = false;
};

class ItemQueryWindow : public QWidget {
    Q_OBJECT
public:
    explicit ItemQueryWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void prepare();
    void runQuery(); // 查询
    void exportRows(); // 导出Excel
    void deleteRow(); // 单条删除

private:
    ItemFilterPanel* m_panel;
};

extern QPointer<ItemQueryWindow> itemQueryWindow;
