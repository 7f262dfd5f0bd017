// Shared set-up of the wine tests: staff, bar items and units for the deposit form's lists, and
// filling the form as an operator does.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTimeEdit>

#include "platform/widgets/dialogs.h"
#include "support/fixture.h"
#include "support/unnamed_controls.h"
#include "wine/deposit_entry.h"
#include "wine/wine_grid.h"

inline void AddWineLists(TestFixture& fx)
{
    fx.exec("insert into fwydjb(ygxm,xh) values('小李',1),('小张',2)");
    fx.exec("insert into sfxmb(xmmc,dl) values('轩尼诗XO','吧台'),('青岛啤酒','饮料')");
    fx.exec("insert into dwb(dwmc) values('瓶')");
}

// The deposit form inside a window (it has no given name of its own).
inline DepositForm* FormOf(const QWidget* window)
{
    auto* form = window->findChild<DepositForm*>();
    if (!form)
        qFatal("no deposit form");
    return form;
}

inline void FillDeposit(DepositForm* f, const QString& card, const QString& name, const QString& phone,
    const QString& wine, const QString& quantity)
{
    Control<QLineEdit>(f, "Edit1")->setText(card);
    Control<QLineEdit>(f, "Edit2")->setText(name);
    Control<QLineEdit>(f, "Edit3")->setText(phone);
    Control<QComboBox>(f, "ComboBox1")->setCurrentText(wine);
    Control<QLineEdit>(f, "Edit5")->setText(quantity);
    Control<QComboBox>(f, "ComboBox3")->setCurrentText(QStringLiteral("瓶"));
    Control<QComboBox>(f, "ComboBox2")->setCurrentText(QStringLiteral("小李"));
    Control<QComboBox>(f, "ComboBox4")->setCurrentText(QStringLiteral("小张"));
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
