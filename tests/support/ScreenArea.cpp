/*
 * Changes the offscreen platform's first screen through the configuration functions that platform
 * publishes as native resources, and puts the saved configuration back on destruction. Both
 * directions pass a whole JSON configuration that is read, edited and written back, so other
 * screens and settings keep their values.
 */
#include "support/ScreenArea.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <qpa/qplatformnativeinterface.h>
#include <stdexcept>

namespace ruvtest {

namespace {
// The offscreen platform's own settings: its screens with their sizes.
using GetConfiguration = QJsonObject (*)(QPlatformNativeInterface *);
using SetConfiguration = void (*)(QJsonObject, QPlatformNativeInterface *);

QPlatformNativeInterface *platform()
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    // The presence of setConfiguration is what identifies the offscreen platform; on any other
    // platform this throws.
    if (!native || !native->nativeResourceForIntegration("setConfiguration"))
        throw std::runtime_error("the screen size can be set on the offscreen platform only");
    return native;
}

QJsonObject configuration()
{
    QPlatformNativeInterface *native = platform();
    // The resource is returned as a plain pointer; it is cast to the function signature and called
    // with the interface itself as its argument.
    return reinterpret_cast<GetConfiguration>(native->nativeResourceForIntegration("configuration"))(native);
}

void configure(const QJsonObject &config)
{
    QPlatformNativeInterface *native = platform();
    reinterpret_cast<SetConfiguration>(native->nativeResourceForIntegration("setConfiguration"))(config, native);
    // The screen's change reaches QScreen through the event queue.
    QCoreApplication::processEvents();
}
} // namespace

// m_before is read in the initializer so the destructor can restore it; if configuration() throws,
// no object exists and nothing is restored.
ScreenArea::ScreenArea(const QRect &area) : m_before(configuration())
{
    QJsonObject config = m_before;
    QJsonArray screens = config.value(QStringLiteral("screens")).toArray();
    // Only the first screen is edited; the other screens and any other keys of this one keep their
    // values.
    QJsonObject first = screens.at(0).toObject();
    first[QStringLiteral("x")] = area.x();
    first[QStringLiteral("y")] = area.y();
    first[QStringLiteral("width")] = area.width();
    first[QStringLiteral("height")] = area.height();
    // QJsonObject and QJsonArray are values, so each edited layer has to be written back into its
    // parent.
    screens[0] = first;
    config[QStringLiteral("screens")] = screens;
    configure(config);
}

ScreenArea::~ScreenArea() { configure(m_before); }

} // namespace ruvtest
