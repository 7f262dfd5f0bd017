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
    QString tcmc;
    int zrs = 1;
    double tcje = 0;
    QString xmmc;
    Money yfhdj;
    double sl = 1;
};

// Header (when the package is new) and line in one transaction. False, after
// "同一套餐名称中存在相同的项目名称", when the package already holds the item.
bool AddPackageLine(const PackageLine& line);
// Lines, then header, in one transaction.
void DeletePackage(const QString& tcmc);

class PackagesWindow : public QWidget {
    Q_OBJECT
public:
    explicit PackagesWindow(QWidget* parent = nullptr);
    CatalogueListView* packagesGrid() const { return m_packagesGrid; }
    CatalogueListView* linesGrid() const { return m_linesGrid; }
    CatalogueListModel* packages() const { return m_packages; }
    CatalogueListModel* lines() const { return m_lines; }
    void reloadPackages();

public Q_SLOTS:
    void FormShow();
    void PackageClick();     // a package chosen in the left grid
    void AddClick();         // 新增套餐
    void DeleteClick();      // 删除套餐
    void DeleteLineClick();  // 删除一条记录

private:
    QString currentPackage() const;
    CatalogueListModel* m_packages;
    CatalogueListModel* m_lines;
    CatalogueListView* m_packagesGrid;
    CatalogueListView* m_linesGrid;
};

extern QPointer<PackagesWindow> Formtcsz;

class PackageBuilderDialog : public QDialog {
    Q_OBJECT
public:
    explicit PackageBuilderDialog(QWidget* parent = nullptr);
    ~PackageBuilderDialog() override;

    QLineEdit* Edit1;  // 套餐名称
    QLineEdit* Edit3;  // 套餐价
    QLineEdit* Edit4;  // 数量
    QLineEdit* Edit5;  // 人数
    QLineEdit* Edit6;  // 提成金额 (hidden)
    QLineEdit* Edit2;  // 拼音检索码/名称
    QComboBox* ComboBox1;  // 查看类别
    CatalogueListView* DBGrid2;  // 消费项目清单
    CatalogueListView* DBGrid1;  // the package's lines
    CatalogueListModel* items() const { return m_items; }
    CatalogueListModel* lines() const { return m_lines; }

public Q_SLOTS:
    void FormShow();
    void Edit1Change();
    void Edit2Change();
    void ComboBox1Change();
    void ItemChosen();   // Enter or double click on the item list
    void SetClick();     // 设置>>>
    void CancelClick();  // <<<取消

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadItems(bool useFilter);
    void reloadLines();
    void proposePrice();
    CatalogueListModel* m_items;
    CatalogueListModel* m_lines;
    class QPushButton* m_set;
};
