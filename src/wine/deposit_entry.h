// "酒存入管理": a guest's wine taken into storage, with its voucher, its edit and the customer's list.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "wine/deposit_voucher.h"
#include "wine/wine_records.h"

class DateField;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimeEdit;
class QTimer;
class WineRowsModel;

// The deposit's boxes, shared by the deposit window and its edit dialog.
class DepositForm : public QWidget {
    Q_OBJECT
public:
    explicit DepositForm(QWidget* parent = nullptr);

    DepositInput input() const;
    // The fields of a stored deposit row (columns of x_cqjb), the clock off.
    void fillFrom(const QVariantMap& row);
    // Empty fields for the next deposit under this number, dated now.
    void clearFor(const QString& number);
    void setNumber(const QString& number);
    // What the voucher prints, as the fields show it (without the venue).
    DepositVoucher voucher() const;
    void stopClock();
    // Refills the wine, unit and staff lists from their tables.
    void fillLists();
    void showRefusal(const WineRefused& refusal);

public Q_SLOTS:
    void pickCustomer();
    void pickCardNumber();
    void currentTimeToggled(bool on);
    void tick();

Q_SIGNALS:
    // A customer was picked in the search beside the name.
    void customerPicked(const QString& phone);
    void phoneChanged(const QString& phone);

private:
    QLineEdit* m_cardEdit; // 卡号/编号
    QPushButton* m_cardButton; // >>> beside it
    QLineEdit* m_nameEdit; // 客户姓名
    QPushButton* m_nameButton; // >>> beside it
    QLineEdit* m_phoneEdit; // 联系电话
    DateField* m_dateField; // 存入时间
    QTimeEdit* m_timeEdit;
    QCheckBox* m_currentTimeBox; // 当前时间
    QTimer* m_clockTimer;
    QComboBox* m_wineBox; // 酒类名称
    QLineEdit* m_quantityEdit; // 数量
    QComboBox* m_unitBox; // 单位
    QComboBox* m_handlerBox; // 经手人
    QComboBox* m_barStaffBox; // 酒吧员
    QLineEdit* m_remarkEdit; // 备注说明
    QLineEdit* m_numberEdit; // the deposit number, hidden
};

// "修改存酒记录": edits the deposit whose key it was opened with.
class DepositEditDialog : public QDialog {
    Q_OBJECT
public:
    DepositEditDialog(qint64 iid, QWidget* parent = nullptr);
    qint64 iid() const { return m_iid; }
    // Fills the boxes from a stored deposit row (column name → value).
    void fillFrom(const QVariantMap& row);

Q_SIGNALS:
    // A customer was picked in the search beside the name.
    void customerPicked(const QString& phone);

public Q_SLOTS:
    void confirm();

protected:
    void done(int r) override;

private:
    DepositForm* m_form;
    QPushButton* m_okButton;
    QPushButton* m_backButton;
    qint64 m_iid;
};

class DepositEntryWindow : public QWidget {
    Q_OBJECT
public:
    explicit DepositEntryWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void reset();
    void save();
    void print();
    void query();
    void edit();
    void deleteDeposit();
    void exportList();
    void back();
    void listPhone(const QString& phone);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    DepositForm* m_form;
    QPushButton* m_resetButton; // 重填
    QPushButton* m_printButton; // 打印
    QPushButton* m_saveButton; // 保存
    QPushButton* m_backButton; // 返回
    QPushButton* m_editButton; // 修改
    QPushButton* m_queryButton; // 查询
    QPushButton* m_deleteButton; // 删除一行
    QPushButton* m_exportButton; // 导出Excel
    QTableView* m_grid;
    WineRowsModel* m_deposits;
    bool m_prepared = false;
    void openList(const QString& sql, const QVariantMap& params);
    // The current row for 修改 and 删除一行; -1 (after a message for an empty list) when none.
    int rowToChange() const;
};

// The phone of the last saved deposit; emptied whenever the deposit window is shown.
extern QString LastDepositPhone;
extern QPointer<DepositEntryWindow> depositEntryWindow;

// The deposit list's columns, shared by the deposit and take-out windows.
QList<QPair<QString, QString>> DepositListColumns(bool takeOutAfterDeposit);
