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

    QToolButton* ToolButton1;    // 开台
    QToolButton* ToolButton2;    // 消费录入
    QPushButton* spSkinButton2;  // 开台取消
    QToolButton* ToolButton5;    // 刷新包厢
    QComboBox* cb1;              // room types
    QPushButton* spSkinButton1;  // 分类查询
    QLineEdit* Edit2;            // 输入包厢号
    QPushButton* spSkinButton3;  // 查询包厢
    QToolButton* ToolButton9;    // 返回
    QPushButton* BitBtn1;        // refresh, hidden
    QPushButton* BitBtn2;        // search, hidden
    ThumbnailView* tiles;

    // The room number of the selected tile, empty when the remembered index names no shown tile.
    QString selectedRoom() const;
    QString selectedCaption() const;

public Q_SLOTS:
    void BitBtn1Click();        // refresh
    void BitBtn2Click();        // search
    void ToolButton1Click();    // open
    void ToolButton2Click();    // consumption entry
    void spSkinButton2Click();  // cancel opening
    void spSkinButton1Click();  // by room type
    void RoomSelected(int index);
    void RoomDblClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillTiles(const QString& sql, const QVariantMap& params);
    // Shows the opening dialog; true when the room was opened.
    bool openingDialog(const QString& fjh, bool withDeposit);
    void consumptionEntry(const QString& fjh);
    // The question before a booked room is opened; false when answered No.
    bool confirmBookedGuest(const QString& fjh);
    void closeBoard();
    bool m_shown = false;
};

extern QPointer<RoomBoardWindow> Formftgl;
// The tile the user selected last; -1 when the board is shown.
extern int SelectedRoomIndex;
