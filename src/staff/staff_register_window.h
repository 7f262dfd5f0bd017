// "业务员/服务员登记": the staff register's list, and its edit dialog "业务员编辑".
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

// Two Qt classes that work as a pair: the window lists the staff register and opens the dialog to
// add or change a member, and the dialog's save() asks the window to reload through the global
// pointer. The widgets behind the raw pointers are owned by their Qt parents.
class DisplayModel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

class StaffEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit StaffEditDialog(QWidget* parent = nullptr);

    // Fills the fields from a register row (the "修改" of the list).
    void fillFrom(qint64 iid);

public Q_SLOTS:
    void clearFields(); // "重填"
    void save(); // "保存"

private:
    QLineEdit* m_nameEdit;
    QComboBox* m_sexBox;
    QLineEdit* m_ageEdit;
    QComboBox* m_positionBox;
    QComboBox* m_departmentBox;
    QLineEdit* m_contactEdit;
    QLineEdit* m_idNumberEdit;
    QLineEdit* m_addressEdit;
    QLineEdit* m_pinyinEdit;
    QLineEdit* m_percentEdit;
    QPushButton* m_clearButton;
    QPushButton* m_saveButton;
    QPushButton* m_closeButton;
};

class StaffRegisterWindow : public QWidget {
    Q_OBJECT
public:
    explicit StaffRegisterWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void addMember();
    void deleteMember();
    void editMember();
    void exportToExcel();
    // Also called by StaffEditDialog::save() while the dialog is still open.
    void reload();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QPushButton* m_addButton;
    QPushButton* m_deleteButton;
    QPushButton* m_editButton;
    QPushButton* m_queryButton;
    QPushButton* m_closeButton;
    QPushButton* m_exportButton;
    QTableView* m_grid;
    DisplayModel* m_model;
    qint64 currentIid() const;
};

// Goes null by itself once the window is destroyed, so test it before use.
extern QPointer<StaffRegisterWindow> staffRegisterWindow;
