// Opening the program's guide.
#include "platform/widgets/help_guide.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include "core/settings.h"
#include "platform/widgets/prompts.h"

namespace {
// Holds the replacement opener, created on first use. While it is empty, OpenHelpGuide() falls
// back to QDesktopServices.
std::function<bool(const QUrl&)>& opener()
{
    static std::function<bool(const QUrl&)> f;
    return f;
}
} // namespace

void SetDesktopOpener(std::function<bool(const QUrl&)> f)
{
    opener() = std::move(f);
}

QString HelpGuidePath()
{
    // The name is joined on without a separator, so ProgramFolder() has to end in one.
    return QDir::cleanPath(ProgramFolder() + QStringLiteral("软件说明/index.html"));
}

QUrl HelpGuideUrl(int topic)
{
    QUrl url = QUrl::fromLocalFile(HelpGuidePath());
    // Topic 22 gives the fragment "topic-22".
    if (topic != 0)
        url.setFragment(QStringLiteral("topic-%1").arg(topic));
    return url;
}

void OpenHelpGuide(int topic)
{
    const QString path = HelpGuidePath();
    // Tests the plain path, since the URL may carry a fragment that is no part of the file name.
    if (!QFileInfo(path).isFile()) {
        InfoBox(QStringLiteral("找不到软件说明：%1").arg(QDir::toNativeSeparators(path)));
        return;
    }
    const QUrl url = HelpGuideUrl(topic);
    const bool opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        InfoBox(QStringLiteral("无法打开软件说明，请用浏览器打开：%1").arg(QDir::toNativeSeparators(path)));
}
