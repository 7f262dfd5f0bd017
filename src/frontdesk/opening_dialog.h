// The opening dialog "开台管理" and the open-room edit "信息修改".
#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimeEdit;

class OpeningDialog : public QDialog {
    Q_OBJECT
public:
    explicit OpeningDialog(QWidget* parent = nullptr);
    QLineEdit* Edit1;      // 手工单号
    QComboBox* ComboBox1;  // 业务员
    QLineEdit* Edit4;      // 消费人数
    QLineEdit* Edit2;      // 结帐单号
    QLineEdit* Edit3;      // 包厢名称 (caption of the tile)
    QLineEdit* Edit7;      // 押金或预收包厢费
    QDateEdit* dtrq;
    QTimeEdit* dtsj;
    QPushButton* spSkinButton5;
    QPushButton* spSkinButton1;
    QPushButton* spSkinButton2;
    // The room was opened by this dialog.
    bool opened() const { return m_opened; }
    // Bill number, staff list, cleared boxes and the pickers; done once, also by showing.
    void prepare();

public Q_SLOTS:
    void spSkinButton5Click();  // 开台
    void spSkinButton2Click();  // 打印押金收据

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_opened = false;
    bool m_prepared = false;
};

class OpenRoomEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit OpenRoomEditDialog(QWidget* parent = nullptr);
    QLineEdit* Edit1;      // 手工单号
    QLineEdit* Edit2;      // 自动流水号
    QLineEdit* Edit3;      // 餐名称
    QLineEdit* Edit4;      // 消费人数
    QComboBox* ComboBox1;  // 服务员
    QLineEdit* Edit7;      // 押金或预收包厢费
    QLineEdit* Edit5;      // room number, hidden
    QLineEdit* Edit6;      // planned minutes, hidden
    QDateEdit* dtrq;
    QTimeEdit* dtsj;
    QPushButton* BitBtn1;  // 确定
    QPushButton* BitBtn2;  // 返回
    // Fills the fields from the room's row.
    void loadRoom(const QString& fjh);

public Q_SLOTS:
    void BitBtn1Click();
};

// Names of the staff for the salesman lists.
QStringList StaffNames();
