// The room list "包厢信息" with its add and edit dialogs.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "core/money.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CatalogueListModel;
class CatalogueListView;

class RoomListWindow : public QWidget {
    Q_OBJECT
public:
    explicit RoomListWindow(QWidget* parent = nullptr);
    CatalogueListView* grid() const { return m_grid; }
    CatalogueListModel* list() const { return m_list; }
    // Reloads the list and keeps the row of CurIid current.
    void reload();

public Q_SLOTS:
    void FormShow();
    void spSkinButton2Click();  // 新增包厢
    void spSkinButton6Click();  // 修改包厢
    void spSkinButton3Click();  // 导出Excel

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    CatalogueListModel* m_list;
    CatalogueListView* m_grid;
};

extern QPointer<RoomListWindow> Formftszr;

// What the dialogs store for a room.
struct RoomValues {
    QString fjh;
    QString fjmc;
    QString fjzt;
    QString ftlx;
    int edrs = 4;
    Money bxfy;
    Money yjje;
    Money xsfy;
    Money zdje;
    double qxssl = 0;
};

// The fields shared by the add and edit dialogs.
class RoomDialogBase : public QDialog {
    Q_OBJECT
public:
    QLineEdit* Edit1;  // 包厢编号
    QLineEdit* Edit2;  // 包厢名称
    QComboBox* ComboBox1;  // 状态
    QComboBox* ComboBox2;  // 包厢类型
    QLineEdit* Edit3;  // 额定人数
    QComboBox* ComboBox3;  // 是否计时收费 (hidden)
    QLineEdit* Edit4;  // 每分钟包厢费用 (hidden)
    QLineEdit* Edit5;  // 押金或预收包厢费
    QLineEdit* Edit6;  // 超过指定小时后每小时包厢费用
    QLineEdit* egdje;  // 小于指定小时包厢金额
    QLineEdit* ezdxs;  // 指定小时数

protected:
    RoomDialogBase(const QString& title, const QString& stateLabel, QWidget* parent);
    // Checks and reads the fields; false (message shown, focus on the field) when one is refused.
    bool readFields(RoomValues& v, const QString& noun);
    void fillFrom(const QVariantMap& room);
    class QFormLayout* m_form;
    class QVBoxLayout* m_layout;
};

class RoomAddDialog : public RoomDialogBase {
    Q_OBJECT
public:
    explicit RoomAddDialog(QWidget* parent = nullptr);
    QPushButton* BitBtn1;  // hidden: the save that 保存 clicks

public Q_SLOTS:
    void FormShow();
    void spSkinButton2Click();  // 保存
    void spSkinButton1Click();  // 复制上一条记录
    void BitBtn1Click();

private:
    void resetForNext();
};

class RoomEditDialog : public RoomDialogBase {
    Q_OBJECT
public:
    explicit RoomEditDialog(QWidget* parent = nullptr);
    // Fills the dialog from a room row of ftb.
    void loadRoom(qint64 iid);

public Q_SLOTS:
    void spSkinButton2Click();  // 保存
};
