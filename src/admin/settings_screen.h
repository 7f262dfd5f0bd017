// The settings screen "其它参数设置": lookup lists, booking periods, print header, passwords, modes.
#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

// Writes the columns of a one-row settings table: every row gets them; an empty table gets the row.
// Returns false when no row was changed.
bool UpsertOneRowSetting(const QString& table, const QVariantMap& values);

// Reads the stock mode of the database into StockOnCheckout ("是": checkout reduces stock).
void LoadStockMode();

class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);

    QComboBox* cb1;
    QComboBox* cb2;
    QComboBox* cb3;
    QComboBox* cb4;
    QComboBox* cb7;
    QComboBox* cb5;
    QLineEdit* esj1;
    QLineEdit* esj2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit7;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QRadioButton* rb1;
    QRadioButton* rb2;
    QLineEdit* Edit43;
    QCheckBox* cbb2;
    QLineEdit* Edit51;
    QLineEdit* Edit6;
    QLineEdit* Edit8;
    QComboBox* ComboBox1;
    QRadioButton* bcb1;
    QRadioButton* bcb2;
    QCheckBox* cbdy;

public Q_SLOTS:
    void saveLookup(int list);
    void deleteLookup(int list);
    void bookingPeriodChosen();
    void saveBookingTimes();
    void savePrintInfo();
    void saveHourThresholds();
    void saveDiscountPassword();
    void saveStockMode();
    void smsSwitchClicked();
    void saveSmsPort();
    void saveSmsAdvert();
    void savePricePerMinute();
    void saveReminderLead();
    void saveDepositFirst();
    void billingModeClicked();
    void saveBillingMode();
    void printAtCheckoutClicked();

private:
    void FormShow();
    void fillLookup(int list);
    void storeBillingMode();
    QComboBox* lookupCombo(int list) const;
    QGroupBox* lookupGroup(int list);
    QGroupBox* m_hourGroup;
    QGroupBox* m_minuteGroup;
    QGroupBox* m_depositGroup;
};

extern QPointer<SettingsWindow> Formqtcs;
