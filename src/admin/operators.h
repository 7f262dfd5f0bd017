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

    QLineEdit* DBEdit1;  // 用户代号 (dm)
    QLineEdit* DBEdit2;  // 用户姓名 (loginuser)
    QLineEdit* DBEdit3;  // 用户ID (userid)
    QTableView* DBGrid1;
    QPushButton* BitBtn1;  // 新增
    QPushButton* BitBtn2;  // 修改
    QPushButton* BitBtn3;  // 删除
    QPushButton* BitBtn4;  // 取消
    QPushButton* BitBtn5;  // 保存
    QPushButton* BitBtn6;  // 密码修改
    QPushButton* BitBtn7;  // 返回

    // Makes the grid row with this key the current one (tests and the screen after a save).
    void selectRow(qint64 iid);

public Q_SLOTS:
    void AddClick();
    void EditClick();
    void DeleteClick();
    void CancelClick();
    void SaveClick();
    void PasswordClick();
    void DBGrid1CellClick();

private:
    enum class Mode { Browse, Insert, Edit };
    void refresh(qint64 selectIid = -1);
    void loadCurrent();
    void setEditing(bool on);
    void protectCode();
    qint64 currentIid() const;
    QString currentCode() const;

    DisplayModel* m_model;
    Mode m_mode = Mode::Browse;
};

extern QPointer<OperatorsWindow> userfm;
