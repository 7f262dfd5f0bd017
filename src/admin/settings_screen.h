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
class QPushButton;
class QRadioButton;

// Writes the columns of a one-row settings table: every row gets them; an empty table gets the row.
// Returns false when no row was changed.
bool UpsertOneRowSetting(const QString& table, const QVariantMap& values);

// Reads the stock mode of the database into StockOnCheckout (stored "是": checkout reduces stock).
void LoadStockMode();

class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);

    // The lookup lists, in the order of their boxes.
    enum LookupList { RoomTypes, Units, Positions, Departments, SubCategories, LookupListCount };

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
    QComboBox* m_bookingPeriodCombo;
    QLineEdit* m_bookingFromEdit;
    QLineEdit* m_bookingToEdit;
    QLineEdit* m_companyNameEdit;
    QLineEdit* m_headerNoteEdit;
    QLineEdit* m_leftMarginEdit;
    QLineEdit* m_wholeHourAboveEdit;
    QLineEdit* m_halfHourBelowEdit;
    QLineEdit* m_discountPasswordEdit;
    QRadioButton* m_stockOnCheckoutRadio;
    QRadioButton* m_stockOnIssueRadio;
    QLineEdit* m_smsPortEdit;
    QCheckBox* m_smsEnabledBox;
    QLineEdit* m_smsAdvertEdit;
    QLineEdit* m_pricePerMinuteEdit;
    QLineEdit* m_reminderLeadEdit;
    QComboBox* m_depositFirstCombo;
    QRadioButton* m_billByMinuteRadio;
    QRadioButton* m_billByHourRadio;
    QCheckBox* m_printAtCheckoutBox;
    void loadSettings();
    void fillLookup(int list);
    void storeBillingMode();
    QGroupBox* lookupGroup(int list);
    // A "保存" button of a group that runs the given save.
    QPushButton* saveButton(QWidget* group, const char* objectName, void (SettingsWindow::*save)());
    QComboBox* lookupCombo(int list) const { return m_lookupCombos[list]; }
    QComboBox* m_lookupCombos[LookupListCount];
    QGroupBox* m_hourGroup;
    QGroupBox* m_minuteGroup;
    QGroupBox* m_depositGroup;
};

extern QPointer<SettingsWindow> settingsWindow;
