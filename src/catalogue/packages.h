// Packages: the list "套餐设置" and the builder "新增套餐".
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "core/money.h"

class QComboBox;
class QLineEdit;
class CatalogueListModel;
class CatalogueListView;

// One item added to a package; the header is created with the first line.
struct PackageLine {
    QString packageName; // tcmc
    int guests = 1; // zrs
    double packagePrice = 0; // tcje
    QString itemName; // xmmc
    Money price; // yfhdj
    double quantity = 1; // sl
};

// Header (when the package is new) and line in one transaction. The refusal to show, empty when
// added: "同一套餐名称中存在相同的项目名称" when the package already holds the item.
QString AddPackageLine(const PackageLine& line);
// Lines, then header, in one transaction.
void DeletePackage(const QString& packageName);

class PackagesWindow : public QWidget {
    Q_OBJECT
public:
    explicit PackagesWindow(QWidget* parent = nullptr);
    void reload();

public Q_SLOTS:
    void prepare();
    void showLines(); // a package chosen in the left grid
    void addRow(); // 新增套餐
    void deleteRow(); // 删除套餐
    void deleteLine(); // 删除一条记录

private:
    QString currentPackage() const;
    CatalogueListModel* m_packages;
    CatalogueListModel* m_lines;
    CatalogueListView* m_packagesGrid;
    CatalogueListView* m_linesGrid;
};

extern QPointer<PackagesWindow> packagesWindow;

class PackageBuilderDialog : public QDialog {
    Q_OBJECT
public:
    explicit PackageBuilderDialog(QWidget* parent = nullptr);
    ~PackageBuilderDialog() override;

public Q_SLOTS:
    void clearEntries();
    void packageNameChanged();
    void searchChanged();
    void categoryChanged();
    void chooseItem(); // Enter or double click on the item list
    void addLine(); // 设置>>>
    void removeLine(); // <<<取消

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_packageNameEdit; // 套餐名称
    QLineEdit* m_packagePriceEdit; // 套餐价
    QLineEdit* m_quantityEdit; // 数量
    QLineEdit* m_guestsEdit; // 人数
    QLineEdit* m_commissionEdit; // 提成金额 (hidden)
    QLineEdit* m_searchEdit; // 拼音检索码/名称
    QComboBox* m_categoryBox; // 查看类别
    CatalogueListView* m_itemsGrid; // 消费项目清单
    CatalogueListView* m_packageLinesGrid; // the package's lines
    void reloadItems(bool useFilter);
    void reloadLines();
    void proposePrice();
    CatalogueListModel* m_items;
    CatalogueListModel* m_lines;
    class QPushButton* m_set;
};
