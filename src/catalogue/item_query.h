// The item query "收费项目查询", and the filter panel it shares with the price adjustment.
#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QVBoxLayout;
class CatalogueListModel;
class CatalogueListView;

// Name prefix, main category, subcategory and exact quick code over sfxmb, and the result grid.
class ItemFilterPanel : public QWidget {
    Q_OBJECT
public:
    // `columns`: the result's columns as "field title" pairs of the select list.
    ItemFilterPanel(const QList<QPair<QString, QString>>& columns, const QStringList& flagColumns, QWidget* parent);
    QLineEdit* Edit1;      // 项目名称
    QComboBox* ComboBox1;  // 大类
    QComboBox* ComboBox2;  // 小类
    QLineEdit* Edit2;      // 拼音检索码
    CatalogueListView* grid;
    CatalogueListModel* result;
    QVBoxLayout* buttons;  // where the screen puts its buttons

    // Runs the filtered statement; false (after "没有查询到您需要的数据！") when nothing matches.
    bool runQuery(bool quietWhenEmpty = false);
    bool hasResult() const { return m_open && rowCount() > 0; }
    int rowCount() const;
    // The statement of the filters over a select list, its parameters into params.
    QString filteredSql(const QString& select, QVariantMap* params) const;

private:
    QString m_select;
    bool m_open = false;
};

class ItemQueryWindow : public QWidget {
    Q_OBJECT
public:
    explicit ItemQueryWindow(QWidget* parent = nullptr);
    ItemFilterPanel* panel() const { return m_panel; }

public Q_SLOTS:
    void FormShow();
    void QueryClick();      // 查询
    void ExportClick();     // 导出Excel
    void DeleteOneClick();  // 单条删除

private:
    ItemFilterPanel* m_panel;
};

extern QPointer<ItemQueryWindow> Formxmcx;
