// The room set-up grid "餐台设置": rooms edited in place and created in batches.
#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class BoundGridModel;
class BoundGridView;

class RoomSetupGridWindow : public QWidget {
    Q_OBJECT
public:
    explicit RoomSetupGridWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void prepare();
    void addRow(); // 新增
    void saveRow(); // 保存
    void deleteRow(); // 删除一条
    void clearAll(); // 清空餐台
    void createBatch(); // 开始生成

private:
    QComboBox* m_roomTypeBox; // room type of the batch and of new rows
    QComboBox* m_letterBox; // letter of the room numbers
    QLineEdit* m_fromNumberEdit; // 餐台号从
    QLineEdit* m_toNumberEdit; // 到
    BoundGridModel* m_model;
    BoundGridView* m_grid;
};

extern QPointer<RoomSetupGridWindow> roomSetupGridWindow;
