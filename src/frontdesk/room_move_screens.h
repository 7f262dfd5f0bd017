// The merge window "合并餐台" and the room-change window "换包厢".
#pragma once

#include <QPointer>
#include <QWidget>

class DisplayModel;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

// What both windows share: the source and target lists, the source's lines and their total.
class RoomMoveWindow : public QWidget {
    Q_OBJECT
public:
    ~RoomMoveWindow() override;

public Q_SLOTS:
    void sourceChosen(); // ComboBox1Change
    void targetChosen(); // ComboBox2Change
    virtual void move() = 0;

protected:
    DisplayModel* m_model;
    QComboBox* m_sourceList; // ComboBox1 "包厢号"
    QComboBox* m_targetList; // ComboBox2
    QLabel* m_totalCaption; // "合计金额："
    QLabel* m_totalLabel; // lhj
    QTableView* m_grid; // DBGrid1 (qhbfj)
    QPushButton* m_moveButton; // spSkinButton1
    RoomMoveWindow(const char* objectName, const QString& caption, const QString& targetCaption,
        const QString& buttonCaption, const QString& targetState);
    bool ready() const; // a target known and both lists chosen
    bool linesShown() const; // the source was chosen through its list
    void clearChoices(); // grid closed, nothing chosen, total emptied
    QString m_source;
    QString m_target;
};

class RoomMergeWindow : public RoomMoveWindow {
    Q_OBJECT
public:
    explicit RoomMergeWindow(QWidget* parent = nullptr);
    void move() override; // "合并"
};

class RoomChangeWindow : public RoomMoveWindow {
    Q_OBJECT
public:
    explicit RoomChangeWindow(QWidget* parent = nullptr);
    void move() override; // "换包厢"
};

extern QPointer<RoomMergeWindow> roomMergeWindow;
extern QPointer<RoomChangeWindow> roomChangeWindow;
