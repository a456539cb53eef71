#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace QtTranslations {

namespace {
struct State
{
    std::vector<std::unique_ptr<QTranslator>> installed;
    QString code;
};
State &state()
{
    static State s;
    return s;
}
// The catalogues a widget program needs: the base texts, then the rest of Qt's.
const char *const kCatalogues[] = {"qtbase", "qt"};
} // namespace

bool Use(const QString &languageCode)
{
    State &s = state();
    for (auto &t : s.installed)
        QCoreApplication::removeTranslator(t.get());
    s.installed.clear();
    s.code.clear();
    if (languageCode.isEmpty() || languageCode == QLatin1String("en"))
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalogue : kCatalogues) {
        auto t = std::make_unique<QTranslator>();
        if (!t->load(QString::fromLatin1(catalogue) + QLatin1Char('_') + languageCode, folder))
            continue;
        QCoreApplication::installTranslator(t.get());
        s.installed.push_back(std::move(t));
    }
    if (s.installed.empty())
        return false;
    s.code = languageCode;
    return true;
}

QString Current() { return state().code; }

} // namespace QtTranslations
