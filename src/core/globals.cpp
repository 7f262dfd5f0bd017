// Program-wide globals with their initial values.
#include "core/globals.h"

QString CurLoginUser;
QString CurOperatorName;
QString CurUserId;
QString CurLoginCode;
QString CurLoginPassword;
bool LoggedIn;
int LoginOk;
QDate BusinessDate;
int ChildFormTop;
int ChildFormLeft;
QString StockOnCheckout;
bool SmsDeviceConnected;
QString LastRoomType;
qint64 CurIid;
QString CurRowKey;
QString CardTypeText;
QString CardDiscountText;
QString PlainCardNeedsPassword;
QString ConfirmedPassword;
QString EnteredPassword;
QString DialogPassword;
QString UserGridCode;
QString EncodedCardPassword;
QString RechargeVoucherNo;
int SupplierPicked;

void ResetGlobals()
{
    CurLoginUser = QStringLiteral("qel");
    CurOperatorName.clear();
    CurUserId = QStringLiteral("001");
    CurLoginCode.clear();
    CurLoginPassword.clear();
    LoggedIn = false;
    LoginOk = 0;
    BusinessDate = QDate();
    ChildFormTop = 0;
    ChildFormLeft = 0;
    StockOnCheckout = QStringLiteral("是");
    SmsDeviceConnected = false;
    LastRoomType.clear();
    CurIid = 0;
    CurRowKey.clear();
    CardTypeText.clear();
    CardDiscountText.clear();
    PlainCardNeedsPassword.clear();
    ConfirmedPassword.clear();
    EnteredPassword.clear();
    DialogPassword.clear();
    UserGridCode.clear();
    EncodedCardPassword.clear();
    RechargeVoucherNo.clear();
    SupplierPicked = 0;
}

namespace {
const bool g_initialised = (ResetGlobals(), true);
}

bool IsAdminLogin()
{
    return CurLoginCode.toUpper() == QLatin1String("ADMIN");
}
