// The program's guide: the folder "软件说明" of the program folder, opened on the desktop.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The help topics the screens' "帮助&H" buttons open: sections "#topic-N" of the guide.
namespace help_topic {
constexpr int kRooms = 2;
constexpr int kItems = 3;
constexpr int kBookings = 10;
constexpr int kStockOut = 22;
constexpr int kDataInitialisation = 200;
} // namespace help_topic

QString HelpGuidePath(); // 软件说明/index.html below the program folder
// The guide, at a topic's section when topic is not 0.
QUrl HelpGuideUrl(int topic = 0);
// Opens the guide; when it is missing or the desktop cannot open it, a message names the file.
void OpenHelpGuide(int topic = 0);

// What opens a file on the desktop (QDesktopServices::openUrl); tests put their own in its place.
void SetDesktopOpener(std::function<bool(const QUrl&)> opener);
