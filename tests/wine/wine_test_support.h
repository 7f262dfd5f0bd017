// Shared set-up of the wine tests: staff, bar items and units for the deposit form's lists, and
// filling the form as an operator does.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTimeEdit>

#include "platform/widgets/dialogs.h"
#include "support/fixture.h"
#include "wine/deposit_entry.h"
#include "wine/wine_grid.h"

inline void AddWineLists(TestFixture& fx)
{
    fx.exec("insert into fwydjb(ygxm,xh) values('小李',1),('小张',2)");
    fx.exec("insert into sfxmb(xmmc,dl) values('轩尼诗XO','吧台'),('青岛啤酒','饮料')");
    fx.exec("insert into dwb(dwmc) values('瓶')");
}

inline void FillDeposit(DepositForm* f, const QString& card, const QString& name, const QString& phone,
    const QString& wine, const QString& quantity)
{
    f->m_cardEdit->setText(card);
    f->m_nameEdit->setText(name);
    f->m_phoneEdit->setText(phone);
    f->m_wineBox->setCurrentText(wine);
    f->m_quantityEdit->setText(quantity);
    f->m_unitBox->setCurrentText(QStringLiteral("瓶"));
    f->m_handlerBox->setCurrentText(QStringLiteral("小李"));
    f->m_barStaffBox->setCurrentText(QStringLiteral("小张"));
}

// A column of the list, top to bottom, by field name.
inline QStringList Column(QTableView* grid, const QString& field)
{
    auto* model = static_cast<WineRowsModel*>(grid->model());
    QStringList values;
    for (int r = 0; r < model->rowCount(); ++r)
        values << model->value(r, field).toString();
    return values;
}
