// The workstation's settings: the INI file beside the program, section judge.
#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

// A small INI file: sections and keys compare without case; values are kept as written.
class IniFile {
public:
    explicit IniFile(QString path);
    bool load(); // false when the file does not exist
    // Value of a key, or the default when the key is absent (an empty value stays empty).
    QString read(const QString& section, const QString& key, const QString& def) const;
    bool contains(const QString& section, const QString& key) const;
    void write(const QString& section, const QString& key, const QString& value);
    // Writes the whole file; throws SettingsWriteError when it cannot be written.
    void save() const;

private:
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;
    QString m_path;
    QStringList m_lines;
};

class SettingsWriteError : public std::runtime_error {
public:
    explicit SettingsWriteError(const QString& file)
        : std::runtime_error(QStringLiteral("Unable to write to %1").arg(file).toStdString())
    {
    }
};

class ProgramSettings {
public:
    explicit ProgramSettings(const QString& iniFileName);
    ~ProgramSettings();
    ProgramSettings(const ProgramSettings&) = delete;
    ProgramSettings& operator=(const ProgramSettings&) = delete;

    void LoadSettings();
    void SaveSettings();

    QString iniPath;

    QString serverName;
    QString branchCode;
    QString transparency;
    QString lastAuthorisedDiscount;
    QString printLeftMargin;
    bool smsModemAtStartup = false; // key strfdxr: the file holds "Y" or "N"
    QString smsAdvert;
    QString smsComPort;
    QString smsProposedText;
    QString pricePerMinute;
    QString reminderLeadMinutes;
    bool staffReminderOn = true; // key strtsp: the file holds "1" or "0"
    QString autoBackupFolder;
    QString depositFirst;
    QString lastLoginCode;
    QString roomFeeUnit;
    QString extraHourAfterMinutes;
    bool printBillAtCheckout = true; // key ss_dy: the file holds "是" or "否"

    // Installation settings read from the file when present; never written back.
    QString dbPassword; // key db_password; SQLite has no password, kept for the record
    QString passwordKey; // key password_key: mixed into every stored password hash
    QString adminPassword; // key admin_password: the factory password of admin
    QString cardDefaultPassword; // key card_default_password: cards whose type needs no password
    QString cardResetPassword; // key card_reset_password: what the administrator's reset sets

    // The keys in file order with their fields, for load and save. A yes/no key has flag
    // instead of field: it reads its yes word as true and anything else as false, and writes its
    // yes or no word.
    struct Key {
        const char* name;
        QString ProgramSettings::*field;
        const char* def;
        bool ProgramSettings::*flag = nullptr;
        const char* yes = "是";
        const char* no = "否";
    };
    static const std::vector<Key>& Keys();
};

// The settings object of the run; null before the program's entry creates it.
ProgramSettings& AppSettings();
void SetAppSettings(ProgramSettings* settings);
bool HasAppSettings();

// The program folder (the executable's folder, with a trailing '/'); tests point it elsewhere.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
// The INI file of the program folder: the executable's name with ".ini".
QString IniPathFor(const QString& folder);
QString DatabasePath(); // dat/lorsk.db below the program folder
