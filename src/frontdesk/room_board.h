// The room board "开台管理": every room as a tile, opening, consumption entry and cancelling an opening.
#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class ThumbnailView;

class RoomBoardWindow : public QWidget {
    Q_OBJECT
public:
    explicit RoomBoardWindow(QWidget* parent = nullptr);
    ~RoomBoardWindow() override;

    // The room number of the selected tile, empty when the remembered index names no shown tile.
    QString selectedRoom() const;
    QString selectedCaption() const;

public Q_SLOTS:
    // Runs the booking pass and shows the rooms of the chosen type.
    void refresh();
    void findRoom();
    void openRoom();
    void enterConsumption();
    void cancelOpening();
    void filterByType();
    void roomSelected(int index);
    void roomDoubleClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QToolButton* m_openButton; // 开台
    QToolButton* m_consumptionButton; // 消费录入
    QPushButton* m_cancelOpeningButton; // 开台取消
    QToolButton* m_refreshRoomsButton; // 刷新包厢
    QComboBox* m_roomTypeCombo; // room types
    QPushButton* m_byTypeButton; // 分类查询
    QLineEdit* m_roomNumberEdit; // 输入包厢号
    QPushButton* m_findRoomButton; // 查询包厢
    QToolButton* m_backButton; // 返回
    QPushButton* m_refreshButton; // refresh, hidden
    QPushButton* m_findButton; // search, hidden
    ThumbnailView* m_tiles;
    void fillTiles(const QString& sql, const QVariantMap& params);
    // Shows the opening dialog; true when the room was opened.
    bool runOpeningDialog(const QString& room, bool withDeposit);
    void showConsumption(const QString& room);
    // The question before a booked room is opened; false when answered No.
    bool confirmBookedGuest(const QString& room);
    void closeBoard();
    bool m_shown = false;
};

extern QPointer<RoomBoardWindow> roomBoardWindow;
// The tile the user selected last; -1 when the board is shown.
extern int SelectedRoomIndex;
