// The wheel over a focused grid moves its current row by one instead of scrolling.
#pragma once

#include <QObject>

class QAbstractItemView;

class GridWheelRows : public QObject {
public:
    static void install(QAbstractItemView* grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
