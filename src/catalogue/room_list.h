// The room list "包厢信息" with its add and edit dialogs.
#pragma once

#include <QDialog>
#include <QPointer>

#include "catalogue/list_window.h"
#include "core/money.h"

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;

class RoomListWindow : public CatalogueListWindow {
    Q_OBJECT
public:
    explicit RoomListWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void prepare();
    void exportRows(); // 导出Excel

protected:
    void runAddDialog() override;
    void runEditDialog(qint64 iid) override;
    void closeEvent(QCloseEvent* e) override;
};

extern QPointer<RoomListWindow> roomListWindow;

// What the dialogs store for a room.
struct RoomValues {
    QString roomNo; // fjh
    QString roomName; // fjmc
    QString state; // fjzt
    QString roomType; // ftlx
    int capacity = 4; // edrs
    Money roomFee; // bxfy
    Money deposit; // yjje
    Money hourlyRate; // xsfy
    Money minimumCharge; // zdje
    double coveredHours = 0; // qxssl
};

// The fields shared by the add and edit dialogs.
class RoomDialogBase : public QDialog {
    Q_OBJECT
protected:
    RoomDialogBase(const QString& title, const QString& stateLabel, QWidget* parent);
    // Checks and reads the fields; false (message shown, focus on the field) when one is refused.
    bool readFields(RoomValues& v, const QString& noun);
    void fillFrom(const QVariantMap& room);
    QFormLayout* m_form;
    class QVBoxLayout* m_layout;
    QLineEdit* m_roomNumberEdit; // 包厢编号
    QLineEdit* m_roomNameEdit; // 包厢名称
    QComboBox* m_stateBox; // 状态
    QComboBox* m_roomTypeBox; // 包厢类型
    QLineEdit* m_ratedGuestsEdit; // 额定人数
    QComboBox* m_timedFeeBox; // 是否计时收费 (hidden)
    QLineEdit* m_feePerMinuteEdit; // 每分钟包厢费用 (hidden)
    QLineEdit* m_depositEdit; // 押金或预收包厢费
    QLineEdit* m_hourlyFeeEdit; // 超过指定小时后每小时包厢费用
    QLineEdit* m_fixedFeeEdit; // 小于指定小时包厢金额
    QLineEdit* m_fixedHoursEdit; // 指定小时数
};

class RoomAddDialog : public RoomDialogBase {
    Q_OBJECT
public:
    explicit RoomAddDialog(QWidget* parent = nullptr);

public Q_SLOTS:
    void clearEntries();
    void save(); // 保存
    void copyLastRoom(); // 复制上一条记录
    void saveRoom();

private:
    QPushButton* m_hiddenSaveButton; // the save that 保存 clicks
    void resetForNext();
};

class RoomEditDialog : public RoomDialogBase {
    Q_OBJECT
public:
    explicit RoomEditDialog(QWidget* parent = nullptr);
    // Fills the dialog from a room row of ftb.
    void loadRoom(qint64 iid);

public Q_SLOTS:
    void save(); // 保存
};
