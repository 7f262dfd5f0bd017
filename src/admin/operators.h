// "用户管理": the operators, their ids and passwords.
#pragma once

#include <QPointer>
#include <QWidget>

class DisplayModel;
class QLineEdit;
class QPushButton;
class QTableView;

class OperatorsWindow : public QWidget {
    Q_OBJECT
public:
    explicit OperatorsWindow(QWidget* parent = nullptr);

    // Makes the grid row with this key the current one (tests and the screen after a save).
    void selectRow(qint64 iid);
    // The chosen row's code in capitals, as the admin guard compares it.
    QString chosenCode() const { return m_chosenCode; }

public Q_SLOTS:
    void add();
    void edit();
    void remove();
    void cancel();
    void save();
    void changePassword();
    void rowChosen();

private:
    QLineEdit* m_codeEdit; // 用户代号 (dm)
    QLineEdit* m_nameEdit; // 用户姓名 (loginuser)
    QLineEdit* m_idEdit; // 用户ID (userid)
    QTableView* m_grid;
    QPushButton* m_addButton; // 新增
    QPushButton* m_editButton; // 修改
    QPushButton* m_deleteButton; // 删除
    QPushButton* m_cancelButton; // 取消
    QPushButton* m_saveButton; // 保存
    QPushButton* m_passwordButton; // 密码修改
    QPushButton* m_closeButton; // 返回
    enum class Mode { Browse, Insert, Edit };
    void refresh(qint64 selectIid = -1);
    void loadCurrent();
    void setEditing(bool on);
    void protectCode();
    qint64 currentIid() const;
    QString currentCode() const;

    DisplayModel* m_model;
    Mode m_mode = Mode::Browse;
    QString m_chosenCode;
};

extern QPointer<OperatorsWindow> operatorsWindow;
