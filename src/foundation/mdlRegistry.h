#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

// The program's only access to its stored settings: values under
// SOFTWARE\Tarnholm\<application name>\<section>, kept in the user's INI file
// (QSettings, organisation "Tarnholm", application = the name passed in).
// Section paths may hold backslashes ("Preferences\Units"); they map to INI
// groups. Nothing is cached: every call opens, reads or writes, and closes.
//
// Value types: 1 = text (REG_SZ), 4 = 32-bit integer (REG_DWORD). Text is
// stored as plain INI text; an integer is stored as "@ByteArray(dword:<n>)"
// so the two types stay apart. Any other stored kind counts as a value of
// another type (code -1). Failures are silent: no procedure here reports one.
namespace mdlRegistry {

inline constexpr int REG_SZ = 1;
inline constexpr int REG_DWORD = 4;

inline constexpr qint32 ERROR_SUCCESS = 0;
inline constexpr qint32 ERROR_FILE_NOT_FOUND = 2;
inline constexpr qint32 ERROR_OTHER_TYPE = -1;

inline constexpr const char *KeyRoot = "SOFTWARE\\Tarnholm\\";

// An open key: the application and the section it stands for.
struct RegKey
{
    QString appName;
    QString section;
};

// Writes a value (text or number) with the given type; numbers are written as
// locale-neutral text ("1.5"), so a change of locale never breaks a stored value.
void SaveRegValue(const QString &appName, const QString &section, const QString &valueName, const QVariant &value,
                  int valueType = REG_SZ);

// Type 1 writes text, type 4 a 32-bit integer (a failure of the conversion
// throws Failure 13 to the caller); any other type writes nothing. Returns 0.
qint32 SetRegValueEx(const RegKey &key, const QString &valueName, int valueType, const QVariant &value);

// Reads one value into 'value' (QString for text, qint32 for an integer);
// returns 0, 2 (missing) or -1 (another type; 'value' unchanged).
qint32 QueryRegValueEx(const RegKey &key, const QString &valueName, QVariant &value);

// Reads a value as text; empty text when it is missing or of another type.
QString GetRegValue(const QString &appName, const QString &section, const QString &valueName);
// Reads a value as text; when it is missing, writes the default back as text
// and returns it. A value of another type gives empty text and is not overwritten.
QString GetRegValue(const QString &appName, const QString &section, const QString &valueName,
                    const QVariant &defaultValue);

// True when the section holds a value or a subkey (creates nothing).
bool RegKeyExists(const QString &appName, const QString &section);
// True when the value exists as text or integer (creates nothing).
bool RegValueExists(const QString &appName, const QString &section, const QString &valueName);

void DeleteRegValue(const QString &appName, const QString &section, const QString &valueName);
// Deletes section\subKey with its values.
void DeleteRegKey(const QString &appName, const QString &section, const QString &subKey);

// Writes pending changes to the settings file now. Writes reach the file by
// themselves at the next turn of the event loop and at exit; the abort
// routine calls this before it ends the process.
void Flush();

// The text a number or text value is stored as (locale-neutral numbers).
QString StoredText(const QVariant &value);

} // namespace mdlRegistry
