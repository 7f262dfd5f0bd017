// "临时服务员管理": the temporary waiters' register with photos, and the waiter picker "Formdclsfwy".
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <optional>

class DateField;
class DisplayModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class TempWaiterWindow : public QWidget {
    Q_OBJECT
public:
    explicit TempWaiterWindow(QWidget* parent = nullptr);

    const QByteArray& photoData() const { return m_photo; }

public Q_SLOTS:
    void reset();
    void choosePhoto();
    void loadPhoto(const QString& path);
    void clearPhoto();
    void fillFromRow(int row); // the double click on a list row
    void save();
    void deleteWaiter();
    void exportToExcel();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* m_nameEdit;
    QLineEdit* m_idNumberEdit;
    QLineEdit* m_heightEdit;
    QLineEdit* m_ageEdit;
    QLineEdit* m_phoneEdit;
    QLineEdit* m_emailEdit;
    QLineEdit* m_remarkEdit;
    DateField* m_dateField;
    QLineEdit* m_photoFileEdit;
    QPushButton* m_choosePhotoButton;
    QPushButton* m_clearPhotoButton;
    QLabel* m_picture;
    QPushButton* m_saveButton;
    QPushButton* m_deleteButton;
    QPushButton* m_exportButton;
    QPushButton* m_closeButton;
    QTableView* m_grid;
    DisplayModel* m_model;
    void showPhoto(const QByteArray& data);
    QByteArray m_photo; // the JPEG data that a save stores
};

extern QPointer<TempWaiterWindow> tempWaiterWindow;

// A waiter chosen in the picker.
struct PickedWaiter {
    QString name;
    QString idNumber;
    QString phone;
};

class TempWaiterPicker : public QDialog {
    Q_OBJECT
public:
    explicit TempWaiterPicker(const QString& typed, QWidget* parent = nullptr);
    std::optional<PickedWaiter> current() const;
    bool isEmpty() const; // the query found nobody

public Q_SLOTS:
    void query();

private:
    QLineEdit* m_nameEdit;
    QPushButton* m_queryButton;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
    QTableView* m_grid;
    DisplayModel* m_model;
    void read(const QString& prefix);
};

// The ">>>" by a name field: the waiters whose name starts with the typed text, then the picker.
// "没有查询到您需要的记录！" when none matches; nothing when the picker is cancelled.
std::optional<PickedWaiter> PickTempWaiter(QWidget* parent, const QString& typed);
