// INI reading and writing, the settings object and the program folder.
#include "core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// Keeps an INI file as a list of text lines and edits single lines in it, so that comments,
// unknown keys and other sections survive a save. ProgramSettings moves values between these lines
// and its members through the table in Keys(): it loads when constructed and saves when destroyed.
// The rest holds the pointer to the run's settings object and builds the paths below the program
// folder. The byte limit here applies when a value is read, not when it is written.
constexpr int kMaxValueBytes = 2047;

QString clipValue(const QString& v)
{
    QByteArray b = v.toUtf8();
    if (b.size() <= kMaxValueBytes)
        return v;
    b.truncate(kMaxValueBytes);
    // Do not end inside a character.
    while (!b.isEmpty() && (uchar(b.back()) & 0xC0) == 0x80)
        b.chop(1);
    // With the continuation bytes gone, a lead byte can be left over. In a value of three-byte
    // characters the cut at 2047 keeps one byte of the 683rd; dropping it leaves 682 whole
    // characters in 2046 bytes.
    if (!b.isEmpty() && uchar(b.back()) >= 0xC0)
        b.chop(1);
    return QString::fromUtf8(b);
}
} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) { }

// A file that cannot be opened leaves the list empty: reads then give their defaults, and writes
// build a new file.
bool IniFile::load()
{
    m_lines.clear();
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(f.readAll());
    m_lines = text.split(QLatin1Char('\n'));
    for (QString& l : m_lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // save() ends the last line itself; without this, the empty piece after the final line end
    // would add a blank line at every save.
    while (!m_lines.isEmpty() && m_lines.back().isEmpty())
        m_lines.removeLast();
    return true;
}

// The first section of that name wins; a second one with the same name is not looked at.
int IniFile::findSection(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString t = m_lines.at(i).trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))
            && t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString& key) const
{
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        const QString t = m_lines.at(i).trimmed();
        if (t.startsWith(QLatin1Char('[')))
            break;
        const int eq = t.indexOf(QLatin1Char('='));
        // A line that starts with '=' has no key and is passed over.
        if (eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::read(const QString& section, const QString& key, const QString& def) const
{
    const int s = findSection(section);
    if (s < 0)
        return def;
    const int k = findKey(s, key);
    if (k < 0)
        return def;
    const QString& line = m_lines.at(k);
    // Only the first '=' separates, so a value may itself contain '='.
    return clipValue(line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed());
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

void IniFile::write(const QString& section, const QString& key, const QString& value)
{
    QString clean = value;
    // A line break inside a value would become a line of its own at the next load and could pass
    // for another key or section.
    clean.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QString line = key + QLatin1Char('=') + clean;
    int s = findSection(section);
    if (s < 0) {
        m_lines << QStringLiteral("[%1]").arg(section);
        m_lines << line;
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        m_lines[k] = line;
        return;
    }
    // Append at the end of the section, before trailing blank lines.
    int end = s + 1;
    while (end < m_lines.size() && !m_lines.at(end).trimmed().startsWith(QLatin1Char('[')))
        ++end;
    // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, end is 3 and
    // at steps back to 2: the new key joins its section and the blank line still divides the two.
    int at = end;
    while (at > s + 1 && m_lines.at(at - 1).trimmed().isEmpty())
        --at;
    m_lines.insert(at, line);
}

void IniFile::save() const
{
    // QSaveFile writes to a temporary file and replaces the real one only in commit(), so a failed
    // save leaves the old settings in place.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        throw SettingsWriteError(m_path);
    // It holds the password key and the factory passwords: owner-only, also when an older file was not.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray data = (m_lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    if (f.write(data) != data.size() || !f.commit())
        throw SettingsWriteError(m_path);
}

// ---- settings object ----

const std::vector<ProgramSettings::Key>& ProgramSettings::Keys()
{
    // The order of the rows is the order in which a new file is written. A yes/no row has nullptr
    // as its field and must name a flag, since load and save choose between the two by the flag
    // alone.
    static const std::vector<Key> keys = {
        {"server_name", &ProgramSettings::serverName, "127.0.0.1"},
        {"strfd", &ProgramSettings::branchCode, "01"},
        {"strtmd", &ProgramSettings::transparency, "255"},
        {"stryfje", &ProgramSettings::lastAuthorisedDiscount, "0"},
        {"strleft", &ProgramSettings::printLeftMargin, "20"},
        {"strfdxr", nullptr, "N", &ProgramSettings::smsModemAtStartup, "Y", "N"},
        {"strdxgg", &ProgramSettings::smsAdvert, "欢迎再次光临！"},
        {"icom", &ProgramSettings::smsComPort, "1"},
        {"strdxnr", &ProgramSettings::smsProposedText, ""},
        {"strfzje", &ProgramSettings::pricePerMinute, "1"},
        {"strtssj", &ProgramSettings::reminderLeadMinutes, "10"},
        {"strtsp", nullptr, "1", &ProgramSettings::staffReminderOn, "1", "0"},
        {"strautopath", &ProgramSettings::autoBackupFolder, ""},
        {"strqyyj", &ProgramSettings::depositFirst, ""},
        {"strjczy", &ProgramSettings::lastLoginCode, "admin"},
        {"str_bxjsfs", &ProgramSettings::roomFeeUnit, "分钟"},
        {"str_cgf", &ProgramSettings::extraHourAfterMinutes, "15"},
        {"ss_dy", nullptr, "是", &ProgramSettings::printBillAtCheckout},
    };
    return keys;
}

ProgramSettings::ProgramSettings(const QString& iniFileName) : iniPath(iniFileName)
{
    LoadSettings();
}

// An exception must not leave a destructor, so a failed save is dropped here; call SaveSettings
// directly where the failure has to be noticed.
ProgramSettings::~ProgramSettings()
{
    try {
        SaveSettings();
    } catch (...) {
        // The last write at exit has nobody left to tell.
    }
}

void ProgramSettings::LoadSettings()
{
    IniFile ini(iniPath);
    // The result is not needed: without a file, each read below falls back to its default.
    ini.load();
    const QString section = QStringLiteral("judge");
    for (const Key& k : Keys()) {
        const QString value = ini.read(section, QString::fromLatin1(k.name), QString::fromUtf8(k.def));
        if (k.flag)
            this->*k.flag = value == QString::fromUtf8(k.yes);
        else
            this->*k.field = value;
    }
    // These five are not in Keys(), so SaveSettings leaves their lines in the file as they stand.
    dbPassword = ini.read(section, QStringLiteral("db_password"), QStringLiteral("k7m2p9q4r8s3"));
    passwordKey = ini.read(section, QStringLiteral("password_key"), QStringLiteral("vob"));
    adminPassword = ini.read(section, QStringLiteral("admin_password"), QStringLiteral("8888"));
    cardDefaultPassword = ini.read(section, QStringLiteral("card_default_password"), QStringLiteral("517"));
    cardResetPassword = ini.read(section, QStringLiteral("card_reset_password"), QStringLiteral("517294"));
}

void ProgramSettings::SaveSettings()
{
    IniFile ini(iniPath);
    // The file is read again before writing, so that lines this object does not manage are carried
    // over.
    ini.load();
    // A file the program creates gets the header "Judge"; an existing "judge" section is updated in place.
    const QString section = QStringLiteral("Judge");
    for (const Key& k : Keys())
        ini.write(section, QString::fromLatin1(k.name),
            k.flag ? QString::fromUtf8(this->*k.flag ? k.yes : k.no) : this->*k.field);
    ini.save();
}

namespace {
ProgramSettings* g_settings = nullptr;
QString g_programFolder;
} // namespace

ProgramSettings& AppSettings()
{
    if (!g_settings)
        throw std::logic_error("settings not created");
    return *g_settings;
}

// The pointer is only borrowed: nothing here deletes the object, and it must be valid whenever
// AppSettings is called. Setting null makes AppSettings throw again.
void SetAppSettings(ProgramSettings* settings)
{
    g_settings = settings;
}

bool HasAppSettings()
{
    return g_settings != nullptr;
}

// An empty folder setting means the executable's own folder. The closing '/' is guaranteed, so
// callers append names directly.
QString ProgramFolder()
{
    QString f = g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

void SetProgramFolder(const QString& folder)
{
    g_programFolder = folder;
}

QString IniPathFor(const QString& folder)
{
    // completeBaseName cuts only the last extension: "desk.v2.exe" gives "desk.v2".
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("karvex");
    QString f = folder;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + name + QStringLiteral(".ini");
}

QString DatabasePath()
{
    return ProgramFolder() + QStringLiteral("dat/lorsk.db");
}
