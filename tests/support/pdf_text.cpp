// Reading back rendered PDF files through poppler's pdftotext.
#include "support/pdf_text.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Radical → unified ideograph, from the Unicode data files (2EC4 → 9752: ⻘ → 青).
const QHash<char32_t, char32_t>& radicals()
{
    // Built on the first call and kept for the life of the process, so the data file is parsed
    // once however many PDFs are read.
    static const QHash<char32_t, char32_t> map = [] {
        QHash<char32_t, char32_t> m;
        QFile f(QStringLiteral("/usr/share/unicode/EquivalentUnifiedIdeograph.txt"));
        // Without the Unicode data file the map stays empty and PdfText returns its text unmapped.
        if (!f.open(QIODevice::ReadOnly))
            return m;
        while (!f.atEnd()) {
            const QString line = QString::fromLatin1(f.readLine()).section(QLatin1Char('#'), 0, 0);
            const QStringList parts = line.split(QLatin1Char(';'));
            // Blank and comment-only lines have no semicolon left once the part after '#' is cut,
            // so they drop out here.
            if (parts.size() != 2)
                continue;
            const QStringList range = parts[0].trimmed().split(QStringLiteral(".."));
            const char32_t to = parts[1].trimmed().toUInt(nullptr, 16);
            const char32_t first = range[0].toUInt(nullptr, 16);
            const char32_t last = range.size() > 1 ? range[1].toUInt(nullptr, 16) : first;
            // A field that is no hex number parses as 0, and the test of c then adds nothing. A
            // single code point such as 2EC4 has first equal to last and adds one entry.
            for (char32_t c = first; c && c <= last; ++c)
                m.insert(c, to);
        }
        return m;
    }();
    return map;
}

} // namespace

std::optional<QString> PdfText(const QString& path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A timeout or a failing exit code gives an empty text, which keeps nullopt for the missing
    // tool alone.
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QString();
    const QString raw = QString::fromUtf8(p.readAllStandardOutput());
    const auto& map = radicals();
    QString out;
    // Going through UCS-4 looks up whole code points, not surrogate halves; one without an entry
    // maps to itself.
    for (const char32_t c : raw.toUcs4()) {
        const char32_t m = map.value(c, c);
        out += QString::fromUcs4(&m, 1);
    }
    return out;
}
