// "用户授权管理": grants and revokes the menu commands of an operator.
#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class RightsWindow : public QWidget {
    Q_OBJECT
public:
    explicit RightsWindow(QWidget* parent = nullptr);

    QComboBox* ComboBox1;  // 代号
    QLineEdit* Edit1;      // 姓名
    QListWidget* Look1;    // 主要功能 (fcd)
    QListWidget* look3;    // 相关子功能 (scd of the current main function)
    QListWidget* Look2;    // 当前使用功能 (the operator's rights)
    QLabel* Label1;        // captions of the three lists; the active one is red
    QLabel* Label3;
    QLabel* Label2;
    QPushButton* SB1;      // 授权
    QPushButton* sb2;      // 全部授权
    QPushButton* SB3;      // 撤消
    QPushButton* SB4;      // 全部撤消
    QPushButton* BitBtn1;  // 关闭

    // The list a grant refers to (the one last focused or clicked).
    QListWidget* activeList() const { return m_active; }
    void setActiveList(QListWidget* list);

    // Deletes one right of the chosen operator: the current sub-function (flag 1) or main function (0).
    void scjl(int flag);

public Q_SLOTS:
    void ComboBox1Change();
    void SB1Click();
    void sb2Click();
    void SB3Click();
    void SB4Click();
    void Look1DblClick();
    void look3DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString code() const;
    void openRights();
    void fillSubFunctions();
    void grantMain(bool allSubs);
    bool codeChosen();
    bool mayRevoke();
    void grantByDoubleClick(QListWidget* list);

    QListWidget* m_active = nullptr;
};

extern QPointer<RightsWindow> yhsqglfm;
