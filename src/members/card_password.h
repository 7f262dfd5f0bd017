// Changing a member card's password, and the administrator's reset.
#pragma once

#include <QString>

// A password set here: digits only, one to seven of them, so that every card screen can take it.
// Returns the refusal text, empty when it may be set.
QString CheckNewCardPassword(const QString& password);

// In one transaction: the old password (trimmed) must open the card, then the new one (trimmed) is stored as a
// hash. Returns the refusal text ("原始密码不对！", or the new password's), empty when done. Throws DbError.
QString ChangeCardPassword(const QString& cardNo, const QString& oldPassword, const QString& newPassword);

// The administrator's reset to the reset card password, in one transaction. Refuses another operator and a
// number that matches no card ("会员不存在!"). Returns the refusal text, empty when done. Throws DbError.
QString ResetCardPassword(const QString& cardNo);
QString NotAdminText();
QString UnknownMemberText();
