// The filter boxes of the pickers.
#include "platform/widgets/category_combo.h"

#include <QComboBox>

#include "core/db.h"

// Fills a filter box from one query column, with the entry for everything at index 0, so it is
// selected even when the statement returns no rows.
void FillFilterCombo(QComboBox* box, const QString& allEntry, const QString& sql, const QString& column)
{
    box->clear();
    box->addItem(allEntry);
    Query q(sql);
    q.exec();
    while (q.next())
        box->addItem(q.str(column));
    box->setCurrentIndex(0);
}

void FillItemCategoryCombo(QComboBox* box)
{
    FillFilterCombo(box, QStringLiteral("所有类别"), QStringLiteral("select distinct xl from sfxmb order by xl"),
        QStringLiteral("xl"));
}
