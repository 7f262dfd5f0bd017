// The help topics that the member screens' "帮助&H" buttons open.
#pragma once

namespace card_help {
constexpr int kIssue = 27;
constexpr int kRecharge = 28;
constexpr int kLoss = 29;
constexpr int kLossCancel = 30;
constexpr int kReissue = 31;
constexpr int kPassword = 32;
constexpr int kRechargeQuery = 33;
constexpr int kReissueQuery = 37;
constexpr int kRefund = 41;
constexpr int kLossQuery = 45;
constexpr int kPointsExchange = 20;
} // namespace card_help
