// "临时服务员工资管理": shift entry and the wage query, with "工资修改", "修改状态" and the clearing.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "staff/waiter_shifts.h"

// Declares the window for entering temporary waiters' shifts and querying their wages, with two
// dialogs for editing one shift and choosing its paid flag. The window's entry page and the edit
// dialog each hold a ShiftFields, so both hand over what was typed as the same WaiterShift. Rows
// are addressed by their iid, which the edit dialog keeps for as long as it is open.
class DateField;
class DisplayModel;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimeEdit;
class QToolButton;

// The shift fields of the entry page and of the edit dialog.
struct ShiftFields {
    QComboBox* room;
    QLineEdit* name;
    QToolButton* pickButton;
    QLineEdit* idNumber;
    QLineEdit* phone;
    DateField* date;
    QLineEdit* hours;
    QComboBox* rating;
    QLineEdit* wage;
    QComboBox* paid;
    QTimeEdit* start;
    QComboBox* offDuty;
    QLineEdit* remark;

    // The widget pointers above have no initial value, so this has to run before any other call on
    // the struct.
    void build(QWidget* parent, QGridLayout* grid);
    void reset(); // everything but the room
    void fillRooms();
    void fillFrom(qint64 iid); // throws when sj is no time
    // Date, hours and wage stay text here; they are parsed and range-checked only when
    // AddWaiterShift() or UpdateWaiterShift() gets the result. Only the start time is already
    // typed.
    WaiterShift gather() const;
    void pickWaiter(QWidget* parent);
};

class ShiftEditDialog : public QDialog {
    Q_OBJECT
public:
    ShiftEditDialog(qint64 iid, QWidget* parent = nullptr);
    bool saved() const { return m_saved; }
public Q_SLOTS:
    void save();

private:
    ShiftFields m_fields;
    QPushButton* m_saveButton;
    QPushButton* m_closeButton;
    qint64 m_iid;
    bool m_saved = false;
};

class PaidFlagDialog : public QDialog {
    Q_OBJECT
public:
    PaidFlagDialog(const QString& name, const QString& paid, QWidget* parent = nullptr);
    // The word goes to x_fwygzb.sff, and SetShiftPaid() refuses anything but "是" or "否".
    QString paidFlag() const; // the chosen 是否付 word

private:
    QLineEdit* m_nameEdit;
    QComboBox* m_paidBox;
    QPushButton* m_okButton;
    QPushButton* m_closeButton;
};

class WaiterPayWindow : public QWidget {
    Q_OBJECT
public:
    explicit WaiterPayWindow(QWidget* parent = nullptr);

    // Entry page
    // Query page

public Q_SLOTS:
    void entryReset();
    void readEntryList();
    void saveShift();
    void deleteEntryShift();
    void exportEntryList();
    void runQuery();
    void deleteQueryShift();
    void exportQueryList();
    void changePaidFlag();
    void editShift();
    void clearWages();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QTabWidget* m_pages;
    ShiftFields m_fields;
    QPushButton* m_saveButton;
    QPushButton* m_deleteButton;
    QPushButton* m_exportButton;
    QPushButton* m_closeButton;
    QTableView* m_entryGrid;
    DisplayModel* m_entryModel;
    QLineEdit* m_queryNameEdit;
    DateField* m_fromDate;
    DateField* m_toDate;
    QComboBox* m_paidFilter;
    QPushButton* m_queryButton;
    QPushButton* m_queryDeleteButton;
    QPushButton* m_queryExportButton;
    QPushButton* m_queryCloseButton;
    QPushButton* m_paidButton;
    QPushButton* m_editButton;
    QPushButton* m_clearButton;
    QTableView* m_queryGrid;
    DisplayModel* m_queryModel;
    QLabel* m_totalLabel;
    qint64 queryIid() const;
    void selectCurIid();
    bool m_shown = false;
};

// A QPointer turns null by itself once the window is destroyed, so test it before each use.
extern QPointer<WaiterPayWindow> waiterPayWindow;
