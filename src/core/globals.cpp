// Program-wide globals with their initial values.
#include "core/globals.h"

QString CurLoginUser;
QString CurOperatorName;
QString CurUserId;
QString CurLoginCode;
bool LoggedIn;
int LoginOk;
QDate BusinessDate;
int ChildFormTop;
int ChildFormLeft;
bool StockOnCheckout;
bool SmsDeviceConnected;
qint64 CurIid;
QString CurRowKey;

void ResetGlobals()
{
    CurLoginUser = QStringLiteral("qel");
    CurOperatorName.clear();
    CurUserId = QStringLiteral("001");
    CurLoginCode.clear();
    LoggedIn = false;
    LoginOk = 0;
    BusinessDate = QDate();
    ChildFormTop = 0;
    ChildFormLeft = 0;
    StockOnCheckout = true;
    SmsDeviceConnected = false;
    CurIid = 0;
    CurRowKey.clear();
}

namespace {
// Runs ResetGlobals before main. Variables of one source file are initialised in the order of
// their definitions, so this must stay below the globals it fills; the comma expression only
// supplies the stored value.
const bool g_initialised = (ResetGlobals(), true);
}

bool IsAdminLogin()
{
    // "admin" and "Admin" match as well; the cleared code after ResetGlobals does not.
    return CurLoginCode.toUpper() == QLatin1String("ADMIN");
}
