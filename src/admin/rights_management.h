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

    // The list a grant refers to (the one last focused or clicked).
    void setActiveList(QListWidget* list);

    // Deletes one right of the chosen operator: the current sub-function (flag 1) or main function (0).
    void deleteRight(int flag);

public Q_SLOTS:
    void operatorChosen();
    void grant();
    void grantAll();
    void revoke();
    void revokeAll();
    void mainFunctionDoubleClicked();
    void subFunctionDoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_codeCombo; // 代号
    QLineEdit* m_nameEdit; // 姓名
    QListWidget* m_mainFunctionList; // 主要功能 (fcd)
    QListWidget* m_subFunctionList; // 相关子功能 (scd of the current main function)
    QListWidget* m_rightsList; // 当前使用功能 (the operator's rights)
    QLabel* m_mainFunctionCaption; // captions of the three lists; the active one is red
    QLabel* m_subFunctionCaption;
    QLabel* m_rightsCaption;
    QPushButton* m_grantButton; // 授权
    QPushButton* m_grantAllButton; // 全部授权
    QPushButton* m_revokeButton; // 撤消
    QPushButton* m_revokeAllButton; // 全部撤消
    QPushButton* m_closeButton; // 关闭
    QString code() const;
    void openRights();
    void fillSubFunctions();
    void grantMain(bool allSubs);
    bool codeChosen();
    bool mayRevoke();
    void grantByDoubleClick(QListWidget* list);

    QListWidget* m_active = nullptr;
};

extern QPointer<RightsWindow> rightsWindow;
