// The charge-item set-up grid "收费项目设置": items edited in place through the bound table.
#include "catalogue/item_setup_grid.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "catalogue/bound_grid.h"
#include "catalogue/catalogue_input.h"
#include "catalogue/item_operations.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "platform/widgets/prompts.h"

QPointer<ItemSetupGridWindow> Formsfxm;

namespace {
QStringList lookup(const QString& table, const QString& column)
{
    QStringList list;
    Query q(QStringLiteral("select * from %1 order by iid").arg(table));
    q.exec();
    while (q.next())
        list << q.str(column);
    return list;
}

// The stock flag turned off: a stock row that holds nothing goes; errors change nothing here.
void dropEmptyStockRow(const QVariantMap& row, const QString& field, bool on)
{
    if (field != QStringLiteral("sfcykc") || on)
        return;
    try {
        const QString name = row.value(QStringLiteral("xmmc")).toString();
        Query q(QStringLiteral("select * from cpkcb where xmmc= :xmmc "));
        q.bind(QStringLiteral("xmmc"), name);
        q.exec();
        if (q.next() && q.dbl(QStringLiteral("kcsl")) == 0.0)
            Exec(QStringLiteral("delete from cpkcb where xmmc= :xmmc "), {{QStringLiteral("xmmc"), name}});
    } catch (const DbError&) {
    }
}
} // namespace

ItemSetupGridWindow::ItemSetupGridWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormsfxm"));
    setWindowTitle(QStringLiteral("收费项目设置"));
    m_model = new BoundGridModel(dataModule().items,
                                 {{QStringLiteral("xh"), QStringLiteral("序号"), GridColumn::Integer, true, {}},
                                  {QStringLiteral("xmmc"), QStringLiteral("项目名称"), GridColumn::Text, false, {}},
                                  {QStringLiteral("dl"), QStringLiteral("大类"), GridColumn::Text, false, lookup("dlb", "dllx")},
                                  {QStringLiteral("xl"), QStringLiteral("小类"), GridColumn::Text, false, lookup("xlb", "xllx")},
                                  {QStringLiteral("dw"), QStringLiteral("单位"), GridColumn::Text, false, lookup("dwb", "dwmc")},
                                  {QStringLiteral("cbdj"), QStringLiteral("成本单价"), GridColumn::Amount, false, {}},
                                  {QStringLiteral("yhhdj"), QStringLiteral("销售单价"), GridColumn::Amount, false, {}},
                                  {QStringLiteral("Sfcykc"), QStringLiteral("是否参与库存"), GridColumn::Flag, false, {}},
                                  {QStringLiteral("sfcyjf"), QStringLiteral("是否参与积分"), GridColumn::Flag, false, {}},
                                  {QStringLiteral("Sfcyyf"), QStringLiteral("是否参与折扣"), GridColumn::Flag, false, {}},
                                  {QStringLiteral("Ygtc"), QStringLiteral("员工提成/元"), GridColumn::Amount, false, {}},
                                  {QStringLiteral("Pyjsm"), QStringLiteral("拼音检索码"), GridColumn::Text, false, {}}},
                                 this);
    m_model->postEdit = tsfxmPostEdit;
    m_model->afterFlip = dropEmptyStockRow;
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    auto button = [this, bar](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        bar->addWidget(b);
        return b;
    };
    connect(button("spSkinButton1", QStringLiteral("新增")), &QPushButton::clicked, this, &ItemSetupGridWindow::AddClick);
    connect(button("spSkinButton2", QStringLiteral("保存")), &QPushButton::clicked, this, &ItemSetupGridWindow::SaveClick);
    connect(button("spSkinButton3", QStringLiteral("删除")), &QPushButton::clicked, this, &ItemSetupGridWindow::DeleteClick);
    connect(button("spSkinButton4", QStringLiteral("查询")), &QPushButton::clicked, this, &ItemSetupGridWindow::FindClick);
    connect(button("spSkinButton5", QStringLiteral("清空项目")), &QPushButton::clicked, this, &ItemSetupGridWindow::ClearClick);
    connect(button("spSkinButton6", QStringLiteral("帮助&H")), &QPushButton::clicked, this, [] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(ProgramFolder() + QStringLiteral("/help")));
    });
    connect(button("spSkinButton7", QStringLiteral("返回")), &QPushButton::clicked, this, [this] {
        if (parentWidget())
            parentWidget()->close();
        else
            close();
    });
    bar->addStretch();
    layout->addLayout(bar);
    m_grid = new BoundGridView(m_model, QStringLiteral("sfxmb"), this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->onAppendRequested = [this] { AddClick(); };
    layout->addWidget(m_grid);
    FormShow();
}

void ItemSetupGridWindow::FormShow()
{
    move(ChildFormLeft, ChildFormTop);
    m_model->reload();
}

void ItemSetupGridWindow::AddClick()
{
    const int row = m_model->appendRow({});
    if (row >= 0)
        m_grid->goTo(row, QStringLiteral("xmmc"));
}

void ItemSetupGridWindow::SaveClick()
{
    bool posted = false;
    Guarded([&] { posted = m_model->post(); });
    if (!posted)
        m_model->cancelEdit();
}

void ItemSetupGridWindow::DeleteClick()
{
    const QModelIndex cur = m_grid->currentIndex();
    if (m_model->rowCount() == 0 || !cur.isValid())
        return;
    const int row = cur.row();
    if (!AskYesNo(QStringLiteral("您确定要删除项目名称为：") + m_model->value(row, QStringLiteral("xmmc")).toString() + QStringLiteral("的记录吗？")))
        return;
    if (!m_model->value(row, QStringLiteral("iid")).isNull())
        dataModule().items.remove(m_model->iidAt(row));
    RenumberRows(QStringLiteral("sfxmb"));
    m_model->reload();
}

void ItemSetupGridWindow::FindClick()
{
    const QString name = TextPromptDialog::ask(QStringLiteral("提示"), QStringLiteral("  请输入项目名称  "), false, this);
    if (name.isEmpty())
        return;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->value(r, QStringLiteral("xmmc")).toString() == name) {
            m_grid->goTo(r, QStringLiteral("xmmc"));
            return;
        }
    }
    InfoBox(QStringLiteral("没有找到您需要的记录,请重新输入完整的项目名称"));
}

void ItemSetupGridWindow::ClearClick()
{
    if (!AskYesNo(QStringLiteral("您确定要清空所有项目记录吗？")))
        return;
    Exec(QStringLiteral("delete from sfxmb "));
    m_model->reload();
}
