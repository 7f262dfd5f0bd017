// The fee of a timed room: a base amount for the covered hours plus a rate for every further hour.
#pragma once

#include <QDateTime>
#include <QString>

#include "core/money.h"

#include <stdexcept>

// What the rule needs of a room's ftb row.
struct TimedFeeRoom {
    QDateTime start; // djsj, when the room was opened
    double coveredHours = 0; // qxssl, hours the base amount covers
    Money base; // zdje
    Money rate; // xsfy, per further hour
};

struct TimedFeeResult {
    qint64 minutes = 0; // whole minutes since the opening (negative when the clock went back)
    qint64 hours = 0; // further hours charged
    Money fee; // base + rate × hours
    bool beyondCovered = false; // minutes ran past the covered hours
    double tolerance = 0; // minutes of a started hour that are free

    // Quantity of the cashier's room-fee line.
    qint64 cashierQuantity() const;
    // "2小时16分"
    QString elapsedText() const;
};

// The tolerance setting does not read as a number.
class TimedFeeError : public std::runtime_error {
public:
    explicit TimedFeeError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) { }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// Computes the fee with the tolerance given in minutes.
TimedFeeResult TimedRoomFee(const TimedFeeRoom& room, const QDateTime& now, double toleranceMinutes);
// Reads the tolerance from the setting extraHourAfterMinutes at every call; throws TimedFeeError.
TimedFeeResult TimedRoomFee(const TimedFeeRoom& room, const QDateTime& now);
// Reads djsj, qxssl, zdje and xsfy of a room; false when there is no such room.
bool LoadTimedFeeRoom(const QString& roomNo, TimedFeeRoom* room);
// Whole minutes between two wall-clock times, both cut to whole seconds first.
qint64 WholeMinutesBetween(const QDateTime& from, const QDateTime& to);
