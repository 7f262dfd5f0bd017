// The program-wide notifier: screens that change shared state say so, and the screens that show it refresh.
#pragma once

#include <QObject>

class Notifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // Rooms were opened, closed, moved, merged or had their bookings changed.
    void roomStatesChanged();
    // A settings screen stored new values.
    void settingsChanged();
};

Notifier& notifier();
