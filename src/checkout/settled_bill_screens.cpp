// What the settled-bill screens share.
#include "checkout/settled_bill_screens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/settings.h"
#include "platform/report/report.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/grid_wheel.h"

// Builds the grid layout for a settled-bill window, turns two day boxes into SQL conditions, finds
// the bill behind the current row and previews a filled receipt. The functions keep no state: the
// caller holds the grid, the model, the day fields and the parameter map and passes them in. The
// conditions refer to :from and :to, so the statement they are added to must be bound with the
// same map. CurrentBill reads the column reallsh, which the model's statement therefore has to
// select.
BillGrid MakeBillGrid(QWidget* window, std::initializer_list<QLayout*> above)
{
    BillGrid g;
    g.model = new DisplayModel(window);
    g.grid = MakeReadOnlyGrid(window, "DBGrid1", g.model);
    GridWheelRows::install(g.grid);
    auto* v = new QVBoxLayout(window);
    for (QLayout* l : above)
        v->addLayout(l);
    v->addWidget(g.grid, 1);
    return g;
}

void AddDayRange(QHBoxLayout* row, DateField* from, DateField* to)
{
    QWidget* parent = from->parentWidget();
    row->addWidget(MakeLabel(parent, QStringLiteral("消费日期从")));
    row->addWidget(from);
    row->addWidget(MakeLabel(parent, QStringLiteral("到")));
    row->addWidget(to);
    // setFocus is overloaded; qOverload<> picks the version without arguments for the connection.
    QObject::connect(from, &DateField::datePicked, to->edit(), qOverload<>(&QWidget::setFocus));
}

std::optional<QStringList> DayRangeConditions(const DateField* from, const DateField* to, QVariantMap* params)
{
    const auto fromDay = ReadDateBox(from->text(), QStringLiteral("消费日期从"));
    const auto toDay = ReadDateBox(to->text(), QStringLiteral("到"));
    if (!fromDay || !toDay)
        return std::nullopt;
    // With just the first box filled, the list holds the one condition on :from and the map gains
    // only "from", so conditions and bound names stay in step.
    QStringList where;
    // Settled bills and their lines carry the checkout date without time.
    if (fromDay->isValid()) {
        where << QStringLiteral("djrq>= :from");
        params->insert(QStringLiteral("from"), dates::toDb(*fromDay));
    }
    if (toDay->isValid()) {
        where << QStringLiteral("djrq<= :to");
        params->insert(QStringLiteral("to"), dates::toDb(*toDay));
    }
    return where;
}

QString CurrentBill(const QTableView* grid, const DisplayModel* model)
{
    if (model->rowCount() == 0)
        return {};
    // Without a current cell the first row counts; the check above makes sure that it exists.
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    return model->rawValue(row, QStringLiteral("reallsh")).toString();
}

void PreviewSettledReceipt(BandedReport& report, QWidget* parent)
{
    // toInt gives 0 for a setting that is empty or not a number.
    report.setLeftMargin(AppSettings().printLeftMargin.toInt());
    report.preview(parent);
}
