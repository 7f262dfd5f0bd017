// The item query "收费项目查询", and the filter panel it shares with the price adjustment.
#include "catalogue/item_query.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/catalogue_exports.h"
#include "catalogue/catalogue_input.h"
#include "catalogue/item_operations.h"
#include "core/db.h"
#include "core/globals.h"
#include "platform/widgets/prompts.h"

QPointer<ItemQueryWindow> Formxmcx;

ItemFilterPanel::ItemFilterPanel(const QList<QPair<QString, QString>>& columns, const QStringList& flagColumns, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout();
    auto* form = new QFormLayout();
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(true);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    form->addRow(QStringLiteral("项目名称"), Edit1);
    form->addRow(QStringLiteral("大类"), ComboBox1);
    form->addRow(QStringLiteral("小类"), ComboBox2);
    form->addRow(QStringLiteral("拼音检索码"), Edit2);
    top->addLayout(form);
    buttons = new QVBoxLayout();
    top->addLayout(buttons);
    top->addStretch();
    layout->addLayout(top);
    result = new CatalogueListModel(this);
    result->setFlagColumns(flagColumns);
    grid = new CatalogueListView(this);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setModel(result);
    layout->addWidget(grid);
    QStringList fields;
    QStringList titles;
    for (const auto& c : columns) {
        fields << c.first;
        titles << c.second;
    }
    m_select = QStringLiteral("select ") + fields.join(QLatin1Char(',')) + QStringLiteral(",iid");
    result->setHeaders(titles);
    FillFromTable(ComboBox1, QStringLiteral("dlb"), QStringLiteral("dllx"));
    FillFromTable(ComboBox2, QStringLiteral("xlb"), QStringLiteral("xllx"));
    ComboBox1->setCurrentText(QString());
    ComboBox2->setCurrentText(QString());
}

QString ItemFilterPanel::filteredSql(const QString& select, QVariantMap* params) const
{
    return ItemFilterSql(select, Edit1->text(), Edit2->text(), ComboBox1->currentText(), ComboBox2->currentText(), params);
}

int ItemFilterPanel::rowCount() const
{
    return result->rowCount();
}

bool ItemFilterPanel::runQuery(bool quietWhenEmpty)
{
    QVariantMap params;
    const QString sql = filteredSql(m_select, &params);
    result->setStatement(sql, params);
    grid->setColumnHidden(result->columnCount() - 1, true);
    m_open = true;
    if (result->rowCount() == 0) {
        if (!quietWhenEmpty)
            InfoBox(QStringLiteral("没有查询到您需要的数据！"));
        return false;
    }
    return true;
}

// ---- item query ----

ItemQueryWindow::ItemQueryWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormxmcx"));
    setWindowTitle(QStringLiteral("收费项目查询"));
    auto* layout = new QVBoxLayout(this);
    m_panel = new ItemFilterPanel({{QStringLiteral("xh"), QStringLiteral("序号")},
                                   {QStringLiteral("xmmc"), QStringLiteral("项目名称")},
                                   {QStringLiteral("dl"), QStringLiteral("大类")},
                                   {QStringLiteral("xl"), QStringLiteral("小类")},
                                   {QStringLiteral("dw"), QStringLiteral("单位")},
                                   {QStringLiteral("cbdj"), QStringLiteral("成本单价")},
                                   {QStringLiteral("yhhdj"), QStringLiteral("销售单价")},
                                   {QStringLiteral("Sfcykc"), QStringLiteral("是否参与库存")},
                                   {QStringLiteral("sfcyjf"), QStringLiteral("是否参与积分")},
                                   {QStringLiteral("Sfcyyf"), QStringLiteral("是否参与折扣")},
                                   {QStringLiteral("Ygtc"), QStringLiteral("员工提成/元")},
                                   {QStringLiteral("Pyjsm"), QStringLiteral("拼音检索码")}},
                                  {QStringLiteral("Sfcykc"), QStringLiteral("sfcyjf"), QStringLiteral("Sfcyyf")}, this);
    layout->addWidget(m_panel);
    auto add = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        m_panel->buttons->addWidget(b);
        return b;
    };
    connect(add("spSkinButton1", QStringLiteral("查询")), &QPushButton::clicked, this, &ItemQueryWindow::QueryClick);
    connect(add("spSkinButton2", QStringLiteral("导出Excel")), &QPushButton::clicked, this, &ItemQueryWindow::ExportClick);
    connect(add("spSkinButton3", QStringLiteral("单条删除")), &QPushButton::clicked, this, &ItemQueryWindow::DeleteOneClick);
    connect(add("spSkinButton4", QStringLiteral("返回")), &QPushButton::clicked, this, [this] {
        if (parentWidget())
            parentWidget()->close();
        else
            close();
    });
    FormShow();
}

void ItemQueryWindow::FormShow()
{
    move(ChildFormLeft, ChildFormTop);
}

void ItemQueryWindow::QueryClick()
{
    m_panel->runQuery();
}

void ItemQueryWindow::ExportClick()
{
    ExportItemQuery(m_panel, this);
}

void ItemQueryWindow::DeleteOneClick()
{
    if (!m_panel->hasResult())
        return;
    const int row = m_panel->grid->currentRowIndex();
    if (row < 0)
        return;
    const QString name = m_panel->result->rawValue(row, QStringLiteral("xmmc")).toString();
    const qint64 iid = m_panel->result->rawValue(row, QStringLiteral("iid")).toLongLong();
    if (!AskYesNo(QStringLiteral("您确定要删除项目名称为： ") + name + QStringLiteral("记录吗？")))
        return;
    const double stock = Scalar(QStringLiteral("select kcsl from cpkcb where xmmc= :xmmc "), {{QStringLiteral("xmmc"), name}}).toDouble();
    if (stock > 0 && !AskYesNo(QStringLiteral("项目名称为： ") + name + QStringLiteral("还有库存数量，您确定要删除吗？")))
        return;
    if (!DeleteItemRow(iid, name)) {
        InfoBox(QStringLiteral("数据删除失败！"));
        return;
    }
    m_panel->runQuery(true);
}
