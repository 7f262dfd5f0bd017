// Grid wheel: one row per notch, toward the user down, away from the user up.
#include "platform/widgets/grid_wheel.h"

#include <QAbstractItemView>
#include <QWheelEvent>

void GridWheelRows::install(QAbstractItemView* grid)
{
    auto* f = new GridWheelRows(grid);
    grid->viewport()->installEventFilter(f);
    grid->installEventFilter(f);
}

bool GridWheelRows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    auto* grid = qobject_cast<QAbstractItemView*>(parent());
    if (!grid || !grid->hasFocus() || !grid->model())
        return true; // the wheel does not scroll otherwise
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    const QModelIndex cur = grid->currentIndex();
    const int row = cur.isValid() ? cur.row() : 0;
    const int next = delta < 0 ? row + 1 : row - 1;
    if (next >= 0 && next < grid->model()->rowCount())
        grid->setCurrentIndex(grid->model()->index(next, cur.isValid() ? cur.column() : 0));
    return true;
}
