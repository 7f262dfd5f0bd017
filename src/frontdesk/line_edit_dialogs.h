// The small dialogs of a new quantity "修改数量" and a new unit price "修改单价".
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// A line's item and old value shown; 确定 accepts, 取肖 rejects.
class LineValueDialog : public QDialog {
    Q_OBJECT
public:
    LineValueDialog(const QString& title, const QString& oldCaption, const QString& newCaption, QWidget* parent);
    void setup(const QString& item, const QString& oldValue);
    // The new value as typed.
    QString newValue() const;

protected:
    QLineEdit* m_itemEdit; // 项目名称
    QLineEdit* m_oldValueEdit; // the old value
    QLineEdit* m_newValueEdit; // the new value
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};

class QuantityEditDialog : public LineValueDialog {
    Q_OBJECT
public:
    explicit QuantityEditDialog(QWidget* parent = nullptr);
};

class PriceEditDialog : public LineValueDialog {
    Q_OBJECT
public:
    explicit PriceEditDialog(QWidget* parent = nullptr);
};
