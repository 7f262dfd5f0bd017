// The query screens' shared frame: criteria, grid, sums, and the readers of their date boxes.
#include "reports/report_window.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/globals.h"
#include "core/money.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/grid_wheel.h"
#include "platform/widgets/prompts.h"

// Builds the common skeleton of a query screen, with helpers that read its dates and show its
// results. The constructor puts the criteria panel first in the body layout; a derived screen then
// adds criteria rows, a grid and a status bar in the order they are to appear. Status bar labels
// are found again by their object names, which ties setting, clearing and reading a sum to the
// numbering given when the bar is made. The free functions format a sum, copy a model's rows for
// printing and turn two date boxes into a range.
QString SumText(const QVariant& value, bool money)
{
    if (value.isNull())
        return QStringLiteral("0");
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toShortText();
    if (money)
        return Money::fromVariant(value).toShortText();
    return WithoutTrailingZeros(QString::number(value.toDouble(), 'f', 4));
}

ReportRows RowsOfModel(const DisplayModel& model, const QStringList& extraMoney)
{
    QSet<QString> money = dataModule().MoneyColumns();
    for (const QString& n : extraMoney)
        money.insert(n.toLower());
    ReportRows rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QSqlRecord rec = model.record(r);
        QVariantMap row;
        for (int c = 0; c < rec.count(); ++c) {
            // The row's keys keep this lower-case form, so a print column has to name its field in
            // lower case to find its value.
            const QString name = rec.fieldName(c).toLower();
            QVariant v = rec.value(c);
            // A null stays null here and is not turned into an amount.
            if (money.contains(name) && !v.isNull())
                v = QVariant::fromValue(Money::fromVariant(v));
            row.insert(name, v);
        }
        rows.append(row);
    }
    return rows;
}

std::optional<DateRange> ReadDateRange(DateField* from, DateField* to, const QString& emptyMessage)
{
    // Both boxes are tested for text before either is parsed, so one message covers them. The
    // order of the two dates is not compared.
    if (from->text().trimmed().isEmpty() || to->text().trimmed().isEmpty()) {
        InfoBox(emptyMessage);
        return std::nullopt;
    }
    const auto a = ReadDateBox(from->text().trimmed(), QStringLiteral("日期从"));
    if (!a)
        return std::nullopt;
    const auto b = ReadDateBox(to->text().trimmed(), QStringLiteral("到"));
    if (!b)
        return std::nullopt;
    return DateRange {*a, *b};
}

void InstallGridWheel(QTableView* grid)
{
    GridWheelRows::install(grid);
}

ReportWindow::ReportWindow(const char* objectName, const QString& caption, QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    // Closing deletes the window, so a pointer kept to it has to notice that, as the screens'
    // global QPointers do.
    setAttribute(Qt::WA_DeleteOnClose);
    m_criteria = new QGroupBox(QStringLiteral("查询条件"), this);
    m_criteria->setObjectName(QStringLiteral("Panel1"));
    m_criteriaRows = new QVBoxLayout(m_criteria);
    m_body = new QVBoxLayout(this);
    m_body->addWidget(m_criteria);
    move(ChildFormLeft, ChildFormTop);
}

QHBoxLayout* ReportWindow::criteriaRow()
{
    auto* row = new QHBoxLayout();
    m_criteriaRows->addLayout(row);
    return row;
}

DateField* ReportWindow::addDateBox(
    QHBoxLayout* row, const QString& caption, const char* editName, const char* buttonName)
{
    row->addWidget(MakeLabel(m_criteria, caption));
    DateField* f = MakeDateField(m_criteria, editName, buttonName);
    row->addWidget(f);
    return f;
}

std::pair<DateField*, DateField*> ReportWindow::addDateRange(QHBoxLayout* row, const QString& fromCaption)
{
    DateField* from = addDateBox(row, fromCaption, "Edit1", "BitBtn1");
    DateField* to = addDateBox(row, QStringLiteral("到"), "Edit2", "BitBtn2");
    focusAfterPick(from, to->edit());
    return {from, to};
}

QPushButton* ReportWindow::addButton(QHBoxLayout* row, const char* objectName, const QString& caption)
{
    QPushButton* b = MakeButton(m_criteria, objectName, caption);
    row->addWidget(b);
    return b;
}

// The stretch of 1 gives the grid the height that the criteria and the status bar leave over.
QTableView* ReportWindow::addGrid(const char* objectName, DisplayModel* model, QBoxLayout* into)
{
    QTableView* grid = MakeReadOnlyGrid(this, objectName, model);
    InstallGridWheel(grid);
    (into ? into : m_body)->addWidget(grid, 1);
    return grid;
}

QStatusBar* ReportWindow::addStatusBar(const QStringList& labels, const char* objectName, QBoxLayout* into)
{
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QString::fromLatin1(objectName));
    bar->setSizeGripEnabled(false);
    // One counter runs over captions and values alike: two labels give panel0 to panel3, with the
    // values in 1 and 3.
    int panel = 0;
    for (const QString& text : labels) {
        QLabel* caption = MakeLabel(bar, text);
        caption->setObjectName(QStringLiteral("panel%1").arg(panel++));
        bar->addWidget(caption);
        QLabel* value = MakeLabel(bar, QString());
        value->setObjectName(QStringLiteral("panel%1").arg(panel++));
        value->setMinimumWidth(90);
        bar->addWidget(value);
    }
    (into ? into : m_body)->addWidget(bar);
    // The first bar made is the default of the sum functions; a screen with further bars must name
    // those in its calls.
    if (!m_status)
        m_status = bar;
    return bar;
}

void ReportWindow::setSum(int valuePanel, const QString& text, QStatusBar* bar)
{
    // Without a bar argument a status bar must have been added before, since m_status is null
    // until then. A panel number that does not exist is ignored.
    if (auto* l = (bar ? bar : m_status)->findChild<QLabel*>(QStringLiteral("panel%1").arg(valuePanel)))
        l->setText(text);
}

void ReportWindow::clearSums(QStatusBar* bar)
{
    QStatusBar* b = bar ? bar : m_status;
    for (QLabel* l : b->findChildren<QLabel*>()) {
        const QString n = l->objectName();
        // The number follows the five letters of "panel"; odd ones are values, so the captions
        // keep their text.
        if (n.startsWith(QLatin1String("panel")) && n.mid(5).toInt() % 2 == 1)
            l->clear();
    }
}

QString ReportWindow::sumText(int valuePanel, QStatusBar* bar) const
{
    auto* l = (bar ? bar : m_status)->findChild<QLabel*>(QStringLiteral("panel%1").arg(valuePanel));
    return l ? l->text() : QString();
}

void ReportWindow::focusAfterPick(DateField* field, QWidget* next)
{
    // With next as the context object the connection ends when that widget is destroyed; the
    // lambda holds it by bare pointer.
    QObject::connect(field, &DateField::datePicked, next, [next] { next->setFocus(); });
}
