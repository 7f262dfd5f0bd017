// The opening dialog "开台管理" and the open-room edit "信息修改".
#pragma once

#include <QDateTime>
#include <QDialog>

#include "core/money.h"

#include <optional>

#include "core/staff_names.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimeEdit;

class OpeningDialog : public QDialog {
    Q_OBJECT
public:
    explicit OpeningDialog(QWidget* parent = nullptr);
    // The room was opened by this dialog.
    bool opened() const { return m_opened; }
    // The tile's caption, and the room's deposit when it takes one; before prepare().
    void setup(const QString& roomCaption, std::optional<Money> deposit);
    // Bill number, staff list, cleared boxes and the pickers; done once, also by showing.
    void prepare();
    // What the deposit receipt shows of the opening.
    QString roomCaption() const;
    QDateTime start() const; // the picked date and time
    QString deposit() const; // as typed

public Q_SLOTS:
    void openRoom(); // 开台
    void previewReceipt(); // 打印押金收据

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_ticketEdit; // 手工单号
    QComboBox* m_salesmanCombo; // 业务员
    QLineEdit* m_guestsEdit; // 消费人数
    QLineEdit* m_billNumberEdit; // 结帐单号
    QLineEdit* m_roomCaptionEdit; // 包厢名称 (caption of the tile)
    QLineEdit* m_depositEdit; // 押金或预收包厢费
    QDateEdit* m_dateEdit;
    QTimeEdit* m_timeEdit;
    QPushButton* m_openButton;
    QPushButton* m_backButton;
    QPushButton* m_printReceiptButton;
    bool m_opened = false;
    bool m_prepared = false;
};

class OpenRoomEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit OpenRoomEditDialog(QWidget* parent = nullptr);
    // Fills the fields from the room's row.
    void loadRoom(const QString& room);

public Q_SLOTS:
    void save();

private:
    QLineEdit* m_ticketEdit; // 手工单号
    QLineEdit* m_billNumberEdit; // 自动流水号
    QLineEdit* m_roomNameEdit; // 餐名称
    QLineEdit* m_guestsEdit; // 消费人数
    QComboBox* m_salesmanCombo; // 服务员
    QLineEdit* m_depositEdit; // 押金或预收包厢费
    QLineEdit* m_roomEdit; // room number, hidden
    QLineEdit* m_minutesEdit; // planned minutes, hidden
    QDateEdit* m_dateEdit;
    QTimeEdit* m_timeEdit;
    QPushButton* m_okButton; // 确定
    QPushButton* m_backButton; // 返回
};
