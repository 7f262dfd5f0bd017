// The small dialogs of consumption entry: return, give-away, package, item search, staged-line edit.
#pragma once

#include <QDialog>

class DisplayModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// The return and give-away dialogs: a line's name, price and quantity, and a remembered reason.
class LineReasonDialog : public QDialog {
    Q_OBJECT
protected:
    QLineEdit* m_itemEdit;
    QLineEdit* m_priceEdit;
    QLineEdit* m_quantityEdit;
    QComboBox* m_reasonCombo;
    QPushButton* m_okButton; // 确定
    QPushButton* m_backButton; // 返回
    // reasonKind: the reasons of "T" returns or "Z" give-aways offered in the list.
    LineReasonDialog(const QString& title, const QString& itemCaption, const QString& reasonCaption,
        const QString& reasonKind, bool quantityEditable, QWidget* parent);
    void setLineFields(
        const QString& room, qint64 iid, const QString& name, const QString& priceText, const QString& quantityText);

    QString m_room;
    qint64 m_iid = 0;
};

// "退单管理"
class ReturnDialog : public LineReasonDialog {
    Q_OBJECT
public:
    explicit ReturnDialog(QWidget* parent = nullptr);
    // The line being returned, as the opener found it; the quantity box starts with its quantity, selected.
    void setLine(const QString& room, qint64 iid, const QString& billNumber, const QString& name,
        const QString& priceText, const QString& quantityText);

public Q_SLOTS:
    void confirm();

private:
    QString m_billNumber;
};

// "赠送"
class GiveAwayDialog : public LineReasonDialog {
    Q_OBJECT
public:
    explicit GiveAwayDialog(QWidget* parent = nullptr);
    void setLine(
        const QString& room, qint64 iid, const QString& name, const QString& priceText, const QString& quantityText);

public Q_SLOTS:
    void confirm();
};

// "套餐"
class PackageDialog : public QDialog {
    Q_OBJECT
public:
    explicit PackageDialog(const QString& room, QWidget* parent = nullptr);

public Q_SLOTS:
    void confirm();

private:
    QComboBox* m_packageCombo; // 请选择套餐名称
    QLineEdit* m_countEdit; // 数量
    QRadioButton* m_replaceRadio; // 覆盖原餐台的消费记录
    QRadioButton* m_appendRadio; // 添加在原餐台消费后面
    QPushButton* m_okButton;
    QPushButton* m_backButton;
    QString m_room;
};

// "信息查询": find an item by quick code or name.
class ItemSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit ItemSearchDialog(QWidget* parent = nullptr);
    // Name of the item on the grid's current row, empty when none.
    QString chosenItem() const;
    // Shows the text in the search box and the items it finds.
    void search(const QString& text);

private:
    QLineEdit* m_searchEdit;
    QPushButton* m_searchButton; // 查询
    QTableView* m_grid;
    QPushButton* m_okButton; // 确定
    QPushButton* m_backButton; // 返回
    DisplayModel* m_model;
};

// "修改信息": quantity and price of a staged line.
class StagedLineEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit StagedLineEditDialog(QWidget* parent = nullptr);
    // The staged line's item, quantity and unit price; the price stays read-only unless it may be changed.
    void setup(const QString& item, const QString& quantity, const QString& price, bool priceEditable);
    QString quantity() const; // as typed
    QString price() const; // as typed

private:
    QLineEdit* m_itemEdit; // 拼音检索码/名称 (read-only)
    QLineEdit* m_quantityEdit; // 消费数量
    QLineEdit* m_priceEdit; // 单价
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};
