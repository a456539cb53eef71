/*
 * Replaces the Qt translators installed in the application with those of one language, keeping the
 * loaded ones alive in a function-level list until the next call removes them.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace QtTranslations {

namespace {
std::vector<std::unique_ptr<QTranslator>> &installed()
{
    // The application only holds pointers to installed translators; this list owns them.
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}
// The catalogues a widget program needs: the base texts, then the rest of Qt's.
const char *const kCatalogues[] = {"qtbase", "qt"};
} // namespace

bool Use(const QString &languageCode)
{
    auto &in = installed();
    for (auto &t : in)
        QCoreApplication::removeTranslator(t.get());
    in.clear();
    if (languageCode.isEmpty() || languageCode == QLatin1String("en"))
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalogue : kCatalogues) {
        auto t = std::make_unique<QTranslator>();
        // Loads files such as qtbase_fr; a missing catalogue is skipped.
        if (!t->load(QString::fromLatin1(catalogue) + QLatin1Char('_') + languageCode, folder))
            continue;
        QCoreApplication::installTranslator(t.get());
        in.push_back(std::move(t));
    }
    return !in.empty();
}

} // namespace QtTranslations
