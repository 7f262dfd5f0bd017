// "支出管理": the expense list and its entry dialog.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

// Declares the expense list window and the dialog that enters or changes one document. The window
// opens the dialog modally, calling fillFrom() first when a row is to be changed, and queries
// again when it closes. The dialog in turn refreshes the list through the global expenseWindow
// after a successful save.
class DateField;
class DisplayModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class ExpenseDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExpenseDialog(QWidget* parent = nullptr);

    void fillFrom(qint64 iid); // "修改": saving then changes that document
    bool changed() const { return m_changed; }

public Q_SLOTS:
    void reset();
    void save();

private:
    QLineEdit* m_handNumberEdit;
    DateField* m_dateField;
    QComboBox* m_staffBox;
    QComboBox* m_summaryBox;
    QLineEdit* m_amountEdit;
    QLineEdit* m_operatorEdit;
    QLineEdit* m_numberEdit;
    QLineEdit* m_remarkEdit;
    QPushButton* m_saveButton;
    QPushButton* m_closeButton;
    // Chooses between update and insert in save(); reset() leaves it as it is.
    bool m_editing = false;
    // Turns true with the first successful save and stays so.
    bool m_changed = false;
};

class ExpenseWindow : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseWindow(QWidget* parent = nullptr);

public Q_SLOTS:
    void runQuery();
    void addExpense();
    void editExpense();
    void deleteExpense();
    void clearExpenses();
    void exportToExcel();

protected:
    void showEvent(QShowEvent* e) override;

private:
    DateField* m_fromDate;
    DateField* m_toDate;
    QLineEdit* m_staffEdit;
    QComboBox* m_summaryBox;
    QLineEdit* m_handNumberEdit;
    QPushButton* m_queryButton;
    QPushButton* m_closeButton;
    QPushButton* m_exportButton;
    QPushButton* m_addButton;
    QPushButton* m_deleteButton;
    QPushButton* m_editButton;
    QPushButton* m_clearButton;
    QTableView* m_grid;
    DisplayModel* m_model;
    QLabel* m_countLabel;
    QLabel* m_totalLabel;
    // Passed to PlaceOnShow, which sets it on the first show.
    bool m_shown = false;
};

extern QPointer<ExpenseWindow> expenseWindow;
