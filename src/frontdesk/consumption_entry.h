// Consumption entry "录入消费数据": the pick list by quick code and the lines of one occupied room.
#pragma once

#include <QDialog>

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

    QLineEdit* Edit1;      // 拼音检索码/名称
    QComboBox* ComboBox1;  // 查看类别
    QLineEdit* Edit2;      // 消费数量
    QLineEdit* Edit3;      // room number, hidden
    QTableView* DBGrid2;   // pick list
    QTableView* DBGrid1;   // the room's lines
    QGroupBox* GroupBox2;
    QLabel* lhj;
    QPushButton* spSkinButton1;  // 添加
    QPushButton* BitBtn1;        // the add itself, hidden
    QPushButton* BitBtn2;        // 临时收银
    QPushButton* spSkinButton2;  // 修改业务员
    QPushButton* spSkinButton3;  // 退单
    QPushButton* spSkinButton4;  // 套餐
    QPushButton* spSkinButton5;  // 赠送
    QPushButton* spSkinButton6;  // 结帐前打印
    QPushButton* spSkinButton7;  // 返回
    QPushButton* spSkinButton8;  // 临时收银重打印
    QMenu* PopupMenu1;

    DisplayModel* pickList() const { return m_pick; }
    RoomLinesModel* lines() const { return m_lines; }
    // Opens the pick list, the lines and the category list; done once, also by showing.
    void prepare();
    QString roomLabel() const;

public Q_SLOTS:
    void Edit1Change();
    void ComboBox1Change();
    void BitBtn1Click();          // add
    void DBGrid1DblClick();       // delete the current line
    void spSkinButton2Click();    // open-room edit
    void spSkinButton3Click();    // return
    void spSkinButton4Click();    // package
    void spSkinButton5Click();    // give-away
    void spSkinButton6Click();    // pre-checkout statement
    void BitBtn2Click();          // temporary cashier
    void spSkinButton8Click();    // temporary voucher
    void ChangeQuantityClick();   // 修改数量
    void ChangePriceClick();      // 修改单价
    void AllowKitchenReprintClick();  // 设置允许重新打印到厨部
    void KitchenPrintClick();         // 厨部打印
    void KitchenLinePrintClick();     // 单条厨部打印
    void ToggleBoolCell();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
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
