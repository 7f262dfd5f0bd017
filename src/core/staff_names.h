// The names of the staff register, as the screens that pick a salesperson list them.
#pragma once

#include <QStringList>

// Every name of `fwydjb` in register order (iid), as the drop-down lists of salespeople show them.
QStringList StaffNames();
