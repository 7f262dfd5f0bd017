// Worksheet reading through the reader program.
#include "platform/xls/xls_reader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

#include <algorithm>
#include <optional>

namespace {

// Reads a workbook by running a separate reader program on it, so that a bad file can bring down
// that process but not this one. runReader collects the program's output within a time and a size
// limit, xls_reply::Decode turns it into a sheet or a failure, and ReadXlsFirstSheet returns the
// sheet or throws XlsError. The program path and the time limit are shared by the whole process
// and looked up at each read, so a setter takes effect from the next read on.
Q_LOGGING_CATEGORY(lcXls, "karvex.xls")

QString g_program;
int g_wallMilliseconds = 10000;

// Without a default case the compiler can point out a failure that has no text yet.
QString reason(XlsFailure failure)
{
    switch (failure) {
    case XlsFailure::Missing:
        return QStringLiteral("文件不存在或无法打开");
    case XlsFailure::NotWorkbook:
        return QStringLiteral("不是Excel 97-2003工作簿(.xls)文件");
    case XlsFailure::NoSheet:
        return QStringLiteral("工作簿中没有工作表");
    case XlsFailure::Charset:
        return QStringLiteral("文件中的文字编码无法识别");
    case XlsFailure::Damaged:
        break;
    }
    return QStringLiteral("文件已损坏");
}

// Both parts go in through one arg() call, so a "%2" inside a file name is not taken for a
// placeholder.
[[noreturn]] void fail(const QString& path, const QString& why)
{
    throw XlsError(QStringLiteral("无法读取Excel文件 %1：%2").arg(QFileInfo(path).fileName(), why));
}

// The reader's whole reply, or nullopt (logged) when it did not end well within its limits.
std::optional<QByteArray> runReader(const QString& path)
{
    QProcess reader;
    reader.setProgram(XlsReaderProgram());
    reader.setArguments({path});
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.setStandardErrorFile(QProcess::nullDevice());
    reader.start(QIODevice::ReadOnly);
    // One deadline covers starting and running together.
    const QDeadlineTimer deadline(g_wallMilliseconds);
    // A reader that cannot start says nothing about the file, so this throws its own message
    // instead of returning nullopt, which the caller would report as a damaged file.
    if (!reader.waitForStarted(int(std::max<qint64>(deadline.remainingTime(), 0)))) {
        qCWarning(lcXls).noquote() << "the worksheet reader" << reader.program()
                                   << "did not start:" << reader.errorString();
        throw XlsError(QStringLiteral("无法读取Excel文件 %1：读取程序%2无法启动")
                           .arg(QFileInfo(path).fileName(), QFileInfo(reader.program()).fileName()));
    }
    QByteArray reply;
    auto end = [&](const char* why) -> std::optional<QByteArray> {
        reader.kill();
        // Waits without limit, which is reasonable only because the process has just been killed.
        reader.waitForFinished(-1);
        qCWarning(lcXls).noquote() << "the worksheet reader was ended" << why << "on" << path;
        return std::nullopt;
    };
    while (reader.state() == QProcess::Running) {
        if (deadline.hasExpired())
            return end("after its time");
        // Finishing also ends the wait; what is left is read below. A reader that closed its
        // output has nothing more to say: it is only waited for.
        const auto remaining = [&] { return int(std::max<qint64>(deadline.remainingTime(), 1)); };
        if (!reader.waitForReadyRead(remaining()) && reader.state() == QProcess::Running)
            reader.waitForFinished(remaining());
        reply += reader.readAllStandardOutput();
        if (reply.size() > xls_reply::kMaxBytes)
            return end("for a reply beyond its limit");
    }
    reply += reader.readAllStandardOutput();
    // A crash or a non-zero exit code discards the reply even if it looks complete.
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        const QString how = reader.exitStatus() == QProcess::CrashExit ? QStringLiteral("ended by signal %1")
                                                                       : QStringLiteral("exit code %1");
        qCWarning(lcXls).noquote() << "the worksheet reader failed on" << path << how.arg(reader.exitCode());
        return std::nullopt;
    }
    // The loop may end before its own size check has seen the last bytes, so the total is checked
    // again.
    if (reply.size() > xls_reply::kMaxBytes)
        return std::nullopt;
    return reply;
}

} // namespace

QString XlsReaderProgram()
{
    return g_program.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/karvex-xls-reader")
                               : g_program;
}

void SetXlsReaderProgram(const QString& path)
{
    g_program = path;
}

void SetXlsReaderWallTime(int milliseconds)
{
    g_wallMilliseconds = milliseconds;
}

XlsSheet ReadXlsFirstSheet(const QString& path)
{
    const auto reply = runReader(path);
    if (!reply)
        fail(path, reason(XlsFailure::Damaged));
    auto read = xls_reply::Decode(*reply);
    // A failure named by the reader keeps its own message; a run that ended badly was already
    // reported as damaged above.
    if (const XlsFailure* failure = std::get_if<XlsFailure>(&read))
        fail(path, reason(*failure));
    return std::move(std::get<XlsSheet>(read));
}
