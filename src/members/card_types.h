// "会员类型设置": the card types, their checks, and the push of their discounts onto the cards.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "platform/widgets/editable_grid_window.h"

class QStandardItemModel;
class QPushButton;
class QTableView;

struct CardTypeValues {
    QString name; // klx
    QString pointsRate; // jfl as typed; empty counts as 0
    QString rate; // zk as typed; empty counts as 10
    bool needsPassword = false; // sfymm
    bool storedValue = false; // sfczk
};

// Saves a type (iid 0: a new one); returns the refusal, empty when saved, and sets *savedIid.
// Switching the password on for a type that cards carry first asks confirmSwitch(cards); No
// leaves the row unsaved with an empty refusal and *savedIid 0. Throws DbError.
QString SaveCardType(qint64 iid, const CardTypeValues& values, const std::function<bool(int cards)>& confirmSwitch,
    qint64* savedIid = nullptr);
// Deletes a type no card carries; otherwise returns why not.
QString DeleteCardType(qint64 iid);
// Every card takes its type's discount, in one transaction.
void PushCardTypeDiscounts();

class CardTypesWindow : public EditableGridWindow {
    Q_OBJECT
public:
    explicit CardTypesWindow(QWidget* parent = nullptr);

    enum Column { ColName, ColPointsRate, ColRate, ColPassword, ColStoredValue };

public Q_SLOTS:
    void addType();
    void deleteType();
    void saveType();
    void pushDiscounts();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QPushButton* m_addButton;
    QPushButton* m_deleteButton;
    QPushButton* m_saveButton;
    QPushButton* m_closeButton;
    QPushButton* m_pushButton;
    QStandardItemModel* m_model;
    void reload(qint64 currentIid = 0) override;
    bool post(int row) override; // false when refused (the row stays pending as typed)
    void enterOnLastCell() override;
    void cellEdited(QStandardItem* item) override;
};

extern QPointer<CardTypesWindow> cardTypesWindow;
