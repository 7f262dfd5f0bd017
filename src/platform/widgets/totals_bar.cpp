// The status bar of a query screen.
#include "platform/widgets/totals_bar.h"

#include <QLabel>

#include "core/routines.h"

// Builds a caption label and a value label for each caption and keeps just the value labels in
// m_values. A pair index is therefore the caption's place in the list, and it must lie within that
// list, because at() does no fallback.
TotalsBar::TotalsBar(QWidget* parent, const QStringList& captions, const char* objectName) : QStatusBar(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setSizeGripEnabled(false);
    for (const QString& c : captions) {
        addWidget(new QLabel(c, this));
        auto* v = new QLabel(this);
        v->setMinimumWidth(80);
        addWidget(v);
        m_values << v;
    }
}

void TotalsBar::setValue(int pair, const QString& text)
{
    m_values.at(pair)->setText(text);
}

void TotalsBar::setValue(int pair, double value)
{
    m_values.at(pair)->setText(FormatNumber(value));
}

QString TotalsBar::value(int pair) const
{
    return m_values.at(pair)->text();
}

void TotalsBar::setAllZero()
{
    for (QLabel* v : m_values)
        v->setText(QStringLiteral("0"));
}
