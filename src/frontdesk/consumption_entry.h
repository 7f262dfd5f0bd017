// Consumption entry "录入消费数据": the pick list by quick code and the lines of one occupied room.
#pragma once

#include <QDialog>

#include "core/money.h"

class DisplayModel;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class RoomLinesModel;

class ConsumptionDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConsumptionDialog(QWidget* parent = nullptr);

    // The room, its tile caption and its total so far; before prepare().
    void setup(const QString& room, const QString& caption, Money total);
    // Opens the pick list, the lines and the category list; done once, also by showing.
    void prepare();
    QString roomLabel() const;

public Q_SLOTS:
    void searchChanged();
    void categoryChanged();
    void addLine();
    void deleteCurrentLine();
    void editOpening(); // 修改业务员: the open-room edit
    void returnLine();
    void addPackage();
    void giveAway();
    void printStatement(); // 结帐前打印
    void batchCashier(); // 临时收银
    void reprintVoucher(); // 临时收银重打印: the ticked lines
    void changeQuantity(); // 修改数量
    void changePrice(); // 修改单价
    void allowKitchenReprint(); // 设置允许重新打印到厨部
    void printKitchenTicket(); // 厨部打印
    void printLineKitchenTicket(); // 单条厨部打印
    void togglePrintMark(); // 选择打印

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QLineEdit* m_searchEdit; // 拼音检索码/名称
    QComboBox* m_categoryCombo; // 查看类别
    QLineEdit* m_quantityEdit; // 消费数量
    QLineEdit* m_roomEdit; // room number, hidden
    QTableView* m_pickGrid; // pick list
    QTableView* m_linesGrid; // the room's lines
    QGroupBox* m_linesBox;
    QLabel* m_totalLabel;
    QPushButton* m_addButton; // 添加
    QPushButton* m_hiddenAddButton; // the add itself, pressed by Enter and double-click
    QPushButton* m_batchCashierButton; // 临时收银
    QPushButton* m_editOpeningButton; // 修改业务员
    QPushButton* m_returnButton; // 退单
    QPushButton* m_packageButton; // 套餐
    QPushButton* m_giveAwayButton; // 赠送
    QPushButton* m_statementButton; // 结帐前打印
    QPushButton* m_backButton; // 返回
    QPushButton* m_voucherReprintButton; // 临时收银重打印
    QMenu* m_popupMenu;
    void refreshTotal();
    // Reopens the lines; the cursor goes to the line of iid, or the last (-1) or first (0) line.
    void reopenLines(qint64 iid);
    int currentLineRow() const;
    qint64 currentLine() const;
    void movePick(int delta);
    void runPickQuery(const QString& text, int category, bool byIid = false);

    DisplayModel* m_pick;
    RoomLinesModel* m_lines;
    bool m_prepared = false;
};
