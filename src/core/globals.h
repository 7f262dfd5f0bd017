// The login state and the values one screen hands to the dialog it opens.
#pragma once

#include <QDate>
#include <QString>

#include "core/money.h"

extern QString CurLoginUser;
extern QString CurOperatorName;
extern QString CurUserId;
extern QString CurLoginCode;
extern QString CurLoginPassword;
extern bool LoggedIn;
extern int LoginOk;
extern QDate BusinessDate;
extern int ChildFormTop;
extern int ChildFormLeft;
extern QString StockOnCheckout;
extern bool SmsDeviceConnected;
extern QString LastRoomType;
extern qint64 CurIid;
extern QString CurRowKey;
extern QString CardTypeText;
extern QString CardDiscountText;
extern QString PlainCardNeedsPassword;
extern QString ConfirmedPassword;
extern QString EnteredPassword;
extern QString DialogPassword;
extern QString UserGridCode;
extern QString EncodedCardPassword;
extern QString RechargeVoucherNo;
extern int SupplierPicked;

// Back to the initial values (a fresh run); tests call it before each case.
void ResetGlobals();

// The login code's upper-case form "ADMIN" unlocks the administrator-only actions.
bool IsAdminLogin();
