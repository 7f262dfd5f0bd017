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
QString StockOnCheckout;
bool SmsDeviceConnected;
qint64 CurIid;
QString CurRowKey;
Money ReturnLinePrice;
QString ReturnLineCategory;
QString ReturnLineSubcategory;
QString ReturnLineUnit;
QString ReturnLinePinyinCode;
QString InputBoxText;
QString CardNeedsPassword;
bool PackageChosen;
QString PackageName;
double PackageCommission;
int PackageCount;
double PackageItemsTotal;
QString SignBillCompanyNo;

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
    StockOnCheckout = QStringLiteral("是");
    SmsDeviceConnected = false;
    CurIid = 0;
    CurRowKey.clear();
    ReturnLinePrice = Money();
    ReturnLineCategory.clear();
    ReturnLineSubcategory.clear();
    ReturnLineUnit.clear();
    ReturnLinePinyinCode.clear();
    InputBoxText.clear();
    CardNeedsPassword.clear();
    PackageChosen = false;
    PackageName.clear();
    PackageCommission = 0;
    PackageCount = 1;
    PackageItemsTotal = 0;
    SignBillCompanyNo.clear();
}

namespace {
const bool g_initialised = (ResetGlobals(), true);
}

bool IsAdminLogin()
{
    return CurLoginCode.toUpper() == QLatin1String("ADMIN");
}
