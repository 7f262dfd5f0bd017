// The category filter of the item pickers.
#include "platform/widgets/category_combo.h"

#include <QComboBox>

#include "core/db.h"

void FillItemCategoryCombo(QComboBox* box)
{
    box->clear();
    box->addItem(QStringLiteral("所有类别"));
    Query q(QStringLiteral("select distinct xl from sfxmb order by xl"));
    q.exec();
    while (q.next())
        box->addItem(q.str(QStringLiteral("xl")));
    box->setCurrentIndex(0);
}
