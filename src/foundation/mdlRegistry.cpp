#include "foundation/mdlRegistry.h"

#include <QSettings>
#include <cmath>

#include "platform/VbFormat.h"

namespace mdlRegistry {

namespace {

const QByteArray DwordPrefix = QByteArrayLiteral("dword:");

QString groupPath(const QString &section)
{
    QString g = section;
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (g.endsWith(QLatin1Char('/')))
        g.chop(1);
    return g;
}

QString valuePath(const QString &section, const QString &valueName)
{
    const QString g = groupPath(section);
    return g.isEmpty() ? valueName : g + QLatin1Char('/') + valueName;
}

// One open "key": the user's settings file of the application.
struct Store
{
    explicit Store(const QString &appName)
        : s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tarnholm"), appName)
    {
    }
    QSettings s;
};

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

QString StoredText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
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
    if (!st.s.contains(path))
        return ERROR_FILE_NOT_FOUND;
    const QVariant stored = st.s.value(path);
    if (stored.typeId() == QMetaType::QString) {
        value = stored.toString();
        return ERROR_SUCCESS;
    }
    if (stored.typeId() == QMetaType::QByteArray) {
        const QByteArray b = stored.toByteArray();
        if (b.startsWith(DwordPrefix)) {
            bool ok = false;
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
    return v.typeId() == QMetaType::Int ? QString::number(v.toInt()) : v.toString();
}

QString GetRegValue(const QString &appName, const QString &section, const QString &valueName,
                    const QVariant &defaultValue)
{
    QVariant v;
    const qint32 code = QueryRegValueEx(RegKey{appName, section}, valueName, v);
    if (code == ERROR_FILE_NOT_FOUND) {
        const QString text = StoredText(defaultValue);
        SaveRegValue(appName, section, valueName, text, REG_SZ);
        return text;
    }
    if (code != ERROR_SUCCESS)
        return QString();
    return v.typeId() == QMetaType::Int ? QString::number(v.toInt()) : v.toString();
}

bool RegKeyExists(const QString &appName, const QString &section)
{
    Store st(appName);
    const QString g = groupPath(section);
    // A key exists while it holds a value or a subkey: the INI file keeps no
    // empty sections.
    const int cut = g.lastIndexOf(QLatin1Char('/'));
    if (cut >= 0)
        st.s.beginGroup(g.left(cut));
    const QString leaf = cut >= 0 ? g.mid(cut + 1) : g;
    if (st.s.childGroups().contains(leaf))
        return true;
    if (cut >= 0)
        st.s.endGroup();
    st.s.beginGroup(g);
    return !st.s.childKeys().isEmpty() || !st.s.childGroups().isEmpty();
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
    if (st.s.contains(path))
        st.s.remove(path);
}

void DeleteRegKey(const QString &appName, const QString &section, const QString &subKey)
{
    if (subKey.isEmpty())
        return;  // never the section itself
    Store st(appName);
    st.s.remove(valuePath(section, subKey));
}

} // namespace mdlRegistry
