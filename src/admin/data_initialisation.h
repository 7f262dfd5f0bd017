// Data initialisation "系统初始化": emptying groups of tables, and history up to a chosen day.
#pragma once

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class DateField;
class QCheckBox;

// The groups in the order their statements run.
enum class InitGroup {
    Cards,
    RechargeVouchers,
    CardChanges,
    Consumption,
    Bookings,
    RoomsAndItems,
    Staff,
    Commission,
    Stock,
    Packages,
    SignBillCompanies,
};
constexpr int kInitGroupCount = 11;

// The caption of a group's box ("消费表", ...).
QString InitGroupCaption(InitGroup group);

// Empties the given groups in one transaction, after a backup of the database into the default
// backup folder; `day` bounds the consumption history (that day included). Nothing changes when
// the backup or any statement fails. Empty text on success, else the message naming what failed.
QString InitialiseData(const QList<InitGroup>& groups, const QDate& day);

class DataInitialisationWindow : public QWidget {
    Q_OBJECT
public:
    explicit DataInitialisationWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void initialise();
    void showHelp();

private:
    QCheckBox* box(InitGroup group) const { return m_boxes[int(group)]; }
    DateField* m_dayField;
    QCheckBox* m_boxes[kInitGroupCount];
};

extern QPointer<DataInitialisationWindow> dataInitialisationWindow;
