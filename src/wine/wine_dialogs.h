// The small dialogs of the wine windows: text-field dialogs, the customer and card-number pickers,
// the deposit query conditions and the deposit state.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class DateField;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class WineRowsModel;
class WineRefused;

// A date box with its ">>>" button, named by their given names.
DateField* MakeWineDateField(QWidget* parent, const char* editName, const char* buttonName);

// Shows a refusal and puts the focus on the box it names, when the box is in `boxes`.
void ShowRefusal(const WineRefused& refusal, const QList<QPair<QString, QWidget*>>& boxes);

// A centred dialog of labelled text boxes with an accept and a back button.
class WineFieldsDialog : public QDialog {
    Q_OBJECT
public:
    struct Field {
        const char* objectName;
        QString label;
        QString key; // the field key refusals name
        QString table; // the box takes its maximum length from this column
        QString column;
    };
    WineFieldsDialog(const char* objectName, const QString& caption, const QList<Field>& fields, const char* acceptName,
        const QString& acceptCaption, const char* backName, QWidget* parent = nullptr);

    QString text(int i) const;
    void setText(int i, const QString& text);
    void clearBoxes();

    // Without a handler the accept button closes with Yes. A handler runs on each click and keeps
    // the dialog open when it returns false (its refusal was shown).
    void setAcceptHandler(std::function<bool()> handler) { m_handler = std::move(handler); }
    // Runs `work`; a refusal is shown with the focus on its box and gives false.
    bool attempt(const std::function<void()>& work);

private:
    QPushButton* m_acceptButton;
    QPushButton* m_backButton;
    QList<QLineEdit*> m_boxes;
    QList<Field> m_fields;
    std::function<bool()> m_handler;
};

// A picker: a search box, a list, 确定 and 取消; Enter or a double click in the list takes the row.
class WinePickerDialog : public QDialog {
    Q_OBJECT
public:
    virtual void search(const QString& text) = 0;
    int rowCount() const;
    // The column's value in the selected row; empty when no row is selected.
    QString selectedValue(const QString& column) const;

public Q_SLOTS:
    void find();

protected:
    QLineEdit* m_searchEdit;
    QPushButton* m_findButton;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
    QTableView* m_grid;
    WineRowsModel* m_rows;
    struct Names {
        const char* objectName;
        QString caption;
        QString prompt;
        const char* find;
        const char* ok;
        const char* cancel;
    };
    WinePickerDialog(const Names& names, const QList<QPair<QString, QString>>& columns, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    QHBoxLayout* m_searchRow;
};

struct WineCustomer {
    QString customerName; // khxm
    QString phone; // lxdh
};

// "信息查询": wine customers whose name or phone begins with the typed text.
class CustomerPickerDialog : public WinePickerDialog {
    Q_OBJECT
public:
    explicit CustomerPickerDialog(QWidget* parent = nullptr);

    void search(const QString& text) override;
    std::optional<WineCustomer> chosen() const;

public Q_SLOTS:
    void deleteCustomer();

private:
    QPushButton* m_deleteButton;
};

// Customer search beside a name box: none found shows a message; else the picker. The picked
// customer, or nothing.
std::optional<WineCustomer> PickWineCustomer(QWidget* parent, const QString& text);

// "酒卡记录查询": wine-card numbers that begin with the typed text.
class CardNumberPickerDialog : public WinePickerDialog {
    Q_OBJECT
public:
    explicit CardNumberPickerDialog(QWidget* parent = nullptr);
    void search(const QString& text) override;
};

// The picker over the numbers that begin with the text, shown also when none does; on 确定 the
// current number ("" for an empty list); nothing when cancelled.
std::optional<QString> PickWineCardNumber(QWidget* parent, const QString& text);

// "查询条件": card number, phone and name of the deposit query.
class DepositQueryDialog : public QDialog {
    Q_OBJECT
public:
    explicit DepositQueryDialog(QWidget* parent = nullptr);
    QString cardNo() const;
    QString phone() const;
    QString name() const;

public Q_SLOTS:
    void pickCard();
    void pickPhone();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* m_cardEdit;
    QLineEdit* m_phoneEdit;
    QLineEdit* m_nameEdit;
    QPushButton* m_cardButton;
    QPushButton* m_phoneButton;
    QPushButton* m_okButton;
    QPushButton* m_backButton;
};

// "状态信息": the state a deposit is given.
class DepositStateDialog : public QDialog {
    Q_OBJECT
public:
    // Opens showing the deposit's present state; state() is the one chosen.
    explicit DepositStateDialog(const QString& current, QWidget* parent = nullptr);
    QString state() const;

private:
    QComboBox* m_stateBox;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};
