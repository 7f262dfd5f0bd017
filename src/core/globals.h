// The login state and the values one screen hands to the dialog it opens.
#pragma once

#include <QDate>
#include <QString>

#include "core/money.h"

extern QString CurLoginUser;
extern QString CurOperatorName;
extern QString CurUserId;
extern QString CurLoginCode;
extern bool LoggedIn;
extern int LoginOk;
extern QDate BusinessDate;
extern int ChildFormTop;
extern int ChildFormLeft;
extern bool StockOnCheckout; // ckglb.bz "是": the checkout takes the sold items out of stock
extern bool SmsDeviceConnected;
extern qint64 CurIid;
extern QString CurRowKey;

// Back to the initial values (a fresh run); tests call it before each case.
void ResetGlobals();

// The login code's upper-case form "ADMIN" unlocks the administrator-only actions.
bool IsAdminLogin();
