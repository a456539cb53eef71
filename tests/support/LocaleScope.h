#pragma once

#include <QLocale>

namespace ruvtest {

// The program's locale for the life of the object; the previous one comes
// back afterwards.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &l) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    QLocale m_previous;
};

} // namespace ruvtest
