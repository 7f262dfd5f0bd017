// The payment methods of the checkout and of the two later payments: one table of what each method is
// and where each list offers it.
#pragma once

#include <QString>
#include <QStringList>

// The methods; each is at its own value in the checkout's list "结帐方式".
enum PaymentMethod {
    MethodNone = -1,
    MethodCash = 0, // "现金结帐"
    MethodWechat = 1, // "微信"
    MethodBankCard = 2, // "银联卡结帐"
    MethodRoomAccount = 3, // "转入客房帐单"
    MethodTreat = 4, // "招待"
    MethodCredit = 5, // "信用卡"
    MethodCheque = 6, // "支票"
    MethodStoredCard = 7, // "储值卡结帐"
    MethodAlipay = 8, // "支付宝"
    MethodVoucher = 9, // "赠卷"
    MethodCashVoucher = 10, // "现金+赠卷"
    MethodSignBill = 11, // "签单"
    MethodPlainCard = 12, // "非储值卡结帐"
    MethodDebt = 13, // "欠款结帐": only listed by the debt payment, never paid with
    MethodBlank = 14, // ".": the debt payment's empty entry
};

// How the checkout settles the lines with a method.
enum class CheckoutPath { Common, SignBill, CashVoucher, StoredCard, PlainCard };

// The column of the settled header `ftxhhzb` that holds what a method took in; None leaves the cash, bank
// and sign-bill columns empty.
enum class HeaderColumn {
    None,
    Cash, // xjjer
    BankCard, // yhkjer
    SignBill, // qdjer
};

// The dialogs that list methods.
enum class MethodList { Checkout, SignBillPayment, DebtPayment };

struct PaymentMethodInfo {
    PaymentMethod method;
    QString caption; // the list text, stored as the bill's jzfs
    CheckoutPath path;
    bool discountAmount; // the discount-amount field is a discount (not a voucher part, not hidden)
    bool manualRate; // the checkout's manual rate applies
    bool card; // a member card pays
    bool company; // a sign-bill company is chosen
    bool checkoutChange; // the checkout takes a received amount and gives change
    bool laterChange; // so do the sign-bill and debt payments
    HeaderColumn column; // the header column the settled amount goes to
    int checkoutPosition; // position in each list, -1 where it is not listed
    int signBillPosition;
    int debtPosition;
};

const QList<PaymentMethodInfo>& PaymentMethods();
// The entry of a method (MethodNone and unknown values: a blank entry that applies nothing).
const PaymentMethodInfo& MethodInfo(int method);
// The method a stored caption names (a settled bill's jzfs); MethodNone for any other text.
PaymentMethod MethodOfCaption(const QString& caption);
// A list's captions in their positions.
QStringList MethodCaptions(MethodList list);
// The method at a position of a list; MethodNone when there is none.
PaymentMethod MethodAt(MethodList list, int position);
// The position of a method in a list; -1 when the list does not offer it.
int PositionOf(MethodList list, PaymentMethod method);

inline CheckoutPath PathOfMethod(int method)
{
    return MethodInfo(method).path;
}
inline bool MethodAllowsManualRate(int method)
{
    return MethodInfo(method).manualRate;
}
inline bool MethodHasDiscountAmount(int method)
{
    return MethodInfo(method).discountAmount;
}
inline bool MethodIsCard(int method)
{
    return MethodInfo(method).card;
}
// Whether a list's dialog takes a received amount and gives change for the method.
inline bool MethodGivesChange(MethodList list, int method)
{
    return list == MethodList::Checkout ? MethodInfo(method).checkoutChange : MethodInfo(method).laterChange;
}
inline HeaderColumn HeaderColumnOf(int method)
{
    return MethodInfo(method).column;
}
