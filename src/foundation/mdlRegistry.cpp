/*
 * Gives registry-style value access on per-application INI files in the user scope. Backslash
 * section paths become QSettings groups. REG_SZ values are stored as text and REG_DWORD values as
 * byte arrays with a "dword:" prefix, so a read can tell them apart. Every call goes through one
 * cached QSettings per application name, so later reads see a write at once, and Flush syncs every
 * open file to disk. GetRegValue with a default writes that default back when the value is
 * missing.
 */
#include "foundation/mdlRegistry.h"

#include <QSettings>
#include <cmath>
#include <map>
#include <memory>

#include "platform/VbFormat.h"

namespace mdlRegistry {

namespace {

// Only this prefix followed by a valid integer is read back as a number.
const QByteArray DwordPrefix = QByteArrayLiteral("dword:");

QString groupPath(const QString &section)
{
    // Example: "Feeds\Hay\" becomes "Feeds/Hay". Because trailing separators are stripped, "" or
    // "\" means the top level of the file.
    QString g = section;
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (g.endsWith(QLatin1Char('/')))
        g.chop(1);
    return g;
}

QString valuePath(const QString &section, const QString &valueName)
{
    const QString g = groupPath(section);
    // An empty group puts the value at the top level, without a leading slash.
    return g.isEmpty() ? valueName : g + QLatin1Char('/') + valueName;
}

// The user's settings file of an application. One long-lived object per
// application: every QSettings of the process on one file shares its data, so
// reads stay cheap inside long loops and a write is seen at once by every
// reader; the file itself is written at the next event-loop turn, by Flush(),
// and at exit.
std::map<QString, std::unique_ptr<QSettings>> &openFiles()
{
    // The map owns every QSettings, and entries are never removed, so each one lives until exit.
    static std::map<QString, std::unique_ptr<QSettings>> files;
    return files;
}

QSettings &settingsOf(const QString &appName)
{
    auto &files = openFiles();
    auto it = files.find(appName);
    // Created on first use of a name. Keys compare case-sensitively, so "App" and "app" get
    // separate objects.
    if (it == files.end())
        it = files
                 .emplace(appName, std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                               QStringLiteral("Tarnholm"), appName))
                 .first;
    return *it->second;
}

struct Store
{
    // Holds only a reference into the cache; nothing is opened or closed per call.
    explicit Store(const QString &appName) : s(settingsOf(appName)) {}
    QSettings &s;
};

// Integer and floating types count as numbers. Strings and bools do not, so they reach CLng as
// text.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

void Flush()
{
    // Called by AbortApplication just before _Exit, which would otherwise lose writes not yet on
    // disk.
    for (auto &[app, settings] : openFiles())
        settings->sync();
}

QString StoredText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Bools are stored as "True"/"False" rather than QVariant's lowercase form.
        return VbFormat::NeutralText(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

qint32 SetRegValueEx(const RegKey &key, const QString &valueName, int valueType, const QVariant &value)
{
    if (valueType == REG_SZ) {
        Store st(key.appName);
        st.s.setValue(valuePath(key.section, valueName), StoredText(value));
        return ERROR_SUCCESS;
    }
    if (valueType == REG_DWORD) {
        // A failed conversion reaches the caller, before anything is written.
        const qint32 n = isNumber(value) ? VbFormat::CLng(value.toDouble()) : VbFormat::CLng(value.toString());
        Store st(key.appName);
        st.s.setValue(valuePath(key.section, valueName), DwordPrefix + QByteArray::number(n));
        return ERROR_SUCCESS;
    }
    return ERROR_SUCCESS;
}

qint32 QueryRegValueEx(const RegKey &key, const QString &valueName, QVariant &value)
{
    Store st(key.appName);
    const QString path = valuePath(key.section, valueName);
    // GetRegValue with a default relies on exactly this code to decide whether to write the
    // default.
    if (!st.s.contains(path))
        return ERROR_FILE_NOT_FOUND;
    const QVariant stored = st.s.value(path);
    // INI text values come back as QString, and prefixed values come back as QByteArray.
    if (stored.typeId() == QMetaType::QString) {
        value = stored.toString();
        return ERROR_SUCCESS;
    }
    if (stored.typeId() == QMetaType::QByteArray) {
        const QByteArray b = stored.toByteArray();
        if (b.startsWith(DwordPrefix)) {
            bool ok = false;
            // "dword:-5" gives -5. Text after the prefix that is not a number falls through to
            // ERROR_OTHER_TYPE.
            const qint32 n = b.mid(DwordPrefix.size()).toInt(&ok);
            if (ok) {
                value = n;
                return ERROR_SUCCESS;
            }
        }
    }
    return ERROR_OTHER_TYPE;
}

void SaveRegValue(const QString &appName, const QString &section, const QString &valueName, const QVariant &value,
                  int valueType)
{
    SetRegValueEx(RegKey{appName, section}, valueName, valueType, value);
}

QString GetRegValue(const QString &appName, const QString &section, const QString &valueName)
{
    QVariant v;
    if (QueryRegValueEx(RegKey{appName, section}, valueName, v) != ERROR_SUCCESS)
        return QString();
    // A DWORD becomes decimal text, e.g. 42 gives "42". A missing or unreadable value gives "",
    // which cannot be told apart from a stored empty text.
    return v.typeId() == QMetaType::Int ? QString::number(v.toInt()) : v.toString();
}

QString GetRegValue(const QString &appName, const QString &section, const QString &valueName,
                    const QVariant &defaultValue)
{
    QVariant v;
    const qint32 code = QueryRegValueEx(RegKey{appName, section}, valueName, v);
    // The default is converted by StoredText, saved as REG_SZ and returned, so later calls read
    // the saved text.
    if (code == ERROR_FILE_NOT_FOUND) {
        const QString text = StoredText(defaultValue);
        SaveRegValue(appName, section, valueName, text, REG_SZ);
        return text;
    }
    // A value that exists but cannot be read returns "", and the default is not written.
    if (code != ERROR_SUCCESS)
        return QString();
    return v.typeId() == QMetaType::Int ? QString::number(v.toInt()) : v.toString();
}

bool RegKeyExists(const QString &appName, const QString &section)
{
    Store st(appName);
    const QString g = groupPath(section);
    if (g.isEmpty())
        return !st.s.allKeys().isEmpty();
    // A key exists while it holds a value or a subkey: the INI file keeps no
    // empty sections.
    st.s.beginGroup(g);
    const bool exists = !st.s.childKeys().isEmpty() || !st.s.childGroups().isEmpty();
    st.s.endGroup();
    return exists;
}

bool RegValueExists(const QString &appName, const QString &section, const QString &valueName)
{
    QVariant v;
    return QueryRegValueEx(RegKey{appName, section}, valueName, v) == ERROR_SUCCESS;
}

void DeleteRegValue(const QString &appName, const QString &section, const QString &valueName)
{
    Store st(appName);
    const QString path = valuePath(section, valueName);
    // The guard removes only real values: QSettings::remove on a path that is merely a group would
    // delete everything under it.
    if (st.s.contains(path))
        st.s.remove(path);
}

void DeleteRegKey(const QString &appName, const QString &section, const QString &subKey)
{
    if (subKey.isEmpty())
        return;  // never the section itself
    Store st(appName);
    // Removing a group path deletes the subkey's values and all of its nested subkeys.
    st.s.remove(valuePath(section, subKey));
}

} // namespace mdlRegistry
