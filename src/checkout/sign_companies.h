// "签单单位设置": the companies that may sign bills, and the checks of their rows.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVariantMap>

#include "platform/widgets/editable_grid_window.h"

// Stores a company row (iid 0 = a new row) after its checks and returns its iid. A refused row
// throws SaveRefused after its message, if any, was shown; throws DbError.
qint64 SaveSignBillCompany(qint64 iid, const QVariantMap& values);
// Deletes a company unless it still has unpaid sign bills (then shows why and returns false).
bool DeleteSignBillCompany(qint64 iid);

class SignCompaniesWindow : public EditableGridWindow {
    Q_OBJECT
public:
    explicit SignCompaniesWindow(QWidget* parent = nullptr);

    enum Column { ColNumber, ColName, ColRate, ColRemark };

public Q_SLOTS:
    void prepareOnShow();
    void addCompany();
    void deleteCompany();
    void saveCompany();
    void findCompany();
    void back();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStandardItemModel* m_companies;
    QPushButton* m_addButton; // 新增
    QPushButton* m_deleteButton; // 删除
    QPushButton* m_saveButton; // 保存
    QPushButton* m_findButton; // 查询
    QPushButton* m_backButton; // 返回
    void reload(qint64 currentIid = 0) override;
    // Saves a row with pending changes; false when it was refused (its changes are discarded).
    bool post(int row) override;
    void enterOnLastCell() override;
};

extern QPointer<SignCompaniesWindow> signCompaniesWindow;
