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
    BoundGridView* grid() const { return m_grid; }
    BoundGridModel* rooms() const { return m_model; }

    QComboBox* ComboBox1;  // room type of the batch and of new rows
    QComboBox* cb2;        // letter of the room numbers
    QLineEdit* Edit1;      // 餐台号从
    QLineEdit* Edit2;      // 到

public Q_SLOTS:
    void FormShow();
    void AddClick();     // 新增
    void SaveClick();    // 保存
    void DeleteClick();  // 删除一条
    void ClearClick();   // 清空餐台
    void BatchClick();   // 开始生成

private:
    BoundGridModel* m_model;
    BoundGridView* m_grid;
};

extern QPointer<RoomSetupGridWindow> Formftsz;
