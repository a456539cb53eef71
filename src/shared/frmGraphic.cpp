/*
 * Builds the three keyed picture lists once and renders each key's SVG file from a Pictures folder
 * into an icon with several sizes. The instance lives in a function-local unique_ptr: Instance
 * creates it on the first call, Unload destroys it, and the next Instance call builds and renders
 * everything again. In each ImageList, keys and icons are parallel vectors of the same length,
 * with 1-based indexes. An unknown key throws Failure, while an index outside the list just gives
 * an empty icon.
 */
#include "shared/frmGraphic.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <memory>

#include "foundation/clsGlobal.h"
#include "platform/Failure.h"

namespace {

std::unique_ptr<frmGraphic> &holder()
{
    static std::unique_ptr<frmGraphic> h;
    return h;
}

// The Pictures folder: beside the executable (the application folder), the
// application folder the settings name, or the source tree for a build that
// was never copied.
QString findPictureFolder()
{
    QStringList candidates;
    candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/Pictures");
    const QString appPath = clsGlobal().AppPath();
    if (!appPath.isEmpty())
        candidates << clsGlobal::InsureTrailingSlash(appPath) + QStringLiteral("Pictures");
#ifdef RUVANTA_SOURCE_DATA_DIR
    candidates << QStringLiteral(RUVANTA_SOURCE_DATA_DIR "/Pictures");
#endif
    // The first candidate with a File subfolder wins, so a folder beside the executable is chosen
    // before the settings' folder and the source tree. With no match, the empty result makes load
    // skip rendering, and every icon stays empty.
    for (const QString &c : candidates)
        if (QFileInfo(c + QStringLiteral("/File")).isDir())
            return c;
    return {};
}

} // namespace

QIcon frmGraphic::RenderSvg(const QString &path, std::initializer_list<int> sizes)
{
    QSvgRenderer renderer(path);
    // A missing or unparsable file gives an empty icon instead of a failure.
    if (!renderer.isValid())
        return {};
    QIcon icon;
    for (int size : sizes) {
        QPixmap pm(size, size);
        // A new QPixmap holds undefined pixels, so it is cleared first; otherwise the parts the
        // SVG leaves uncovered would show garbage.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        renderer.render(&p);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

frmGraphic::ImageList::ImageList(QString name, QStringList keys) : m_name(std::move(name)), m_keys(std::move(keys))
{
    // Icons start empty, one per key, so load and Picture(int) can address m_icons by the same
    // position as m_keys.
    m_icons.resize(m_keys.size());
}

int frmGraphic::ImageList::Index(const QString &key) const
{
    const qsizetype i = m_keys.indexOf(key);
    if (i < 0)
        throw Failure(35601, QStringLiteral("Element not found: \"%1\" in %2").arg(key, m_name),
                      QStringLiteral("frmGraphic"));
    // The result is the position plus 1; in the File list "New" is 1, "NewDisabled" 2 and "Blend"
    // 3.
    return int(i) + 1;
}

// Index throws for an unknown key before at() runs, so at() only sees valid positions.
QIcon frmGraphic::ImageList::Picture(const QString &key) const { return m_icons.at(Index(key) - 1); }

QIcon frmGraphic::ImageList::Picture(int index) const
{
    // Index 0 and negative indexes are outside the list, because it counts from 1.
    if (index < 1 || index > m_icons.size())
        return {};
    return m_icons.at(index - 1);
}

frmGraphic &frmGraphic::Instance()
{
    // Builds the instance on the first call, and again after Unload.
    if (!holder())
        holder().reset(new frmGraphic);
    return *holder();
}

void frmGraphic::Unload() { holder().reset(); }

bool frmGraphic::IsLoaded() { return holder() != nullptr; }

frmGraphic::frmGraphic()
{
    // Command pictures, each followed by its greyed form.
    QStringList file;
    // 10 commands give 20 keys, each plain key followed by its Disabled key.
    for (const char *k : {"New", "Blend", "Open", "Delete", "Save", "Print", "PrintPreview", "Expert", "Select", "Balance"})
        file << QString::fromLatin1(k) << QString::fromLatin1(k) + QStringLiteral("Disabled");

    // Feed pictures: five groups in the feed type order.
    const QStringList types = {QStringLiteral("Forage"), QStringLiteral("Energy"), QStringLiteral("Protein"),
                               QStringLiteral("Mineral")};
    QStringList feed;
    // The suffix loop is outer and the type loop inner, so the 20 keys come in blocks of four:
    // Forage, Energy, Protein, Mineral, then ForageR to MineralR, and so on. These match the keys
    // GetPictureIndex builds from a type plus "", "R" or the requirement system.
    for (const char *suffix : {"", "R", "Down", "NRC", "Disabled"})
        for (const QString &t : types)
            feed << t + QString::fromLatin1(suffix);

    QStringList others = {QStringLiteral("Help"), QStringLiteral("Check")};
    // Adds 12 navigation keys after Help and Check: the four plain keys, then the H forms, then
    // the D forms. With the two Memo keys the list holds 16.
    for (const char *suffix : {"", "H", "D"})
        for (const char *k : {"MoveFirst", "MovePrevious", "MoveNext", "MoveLast"})
            others << QString::fromLatin1(k) + QString::fromLatin1(suffix);
    // The feed memo button's pictures.
    others << QStringLiteral("Memo") << QStringLiteral("MemoDisabled");

    m_file = ImageList(QStringLiteral("File"), file);
    m_feed = ImageList(QStringLiteral("Feed"), feed);
    m_others = ImageList(QStringLiteral("Others"), others);

    // The folder must be found before the lists load, because load reads m_folder.
    m_folder = findPictureFolder();
    load(m_file);
    load(m_feed);
    load(m_others);
}

void frmGraphic::load(ImageList &list)
{
    if (m_folder.isEmpty())
        return;
    // Each key's file is <folder>/<list name>/<key>.svg, for example
    // .../Pictures/Feed/ForageR.svg; a file that fails to render leaves its slot empty.
    for (qsizetype i = 0; i < list.m_keys.size(); ++i)
        list.m_icons[i] = RenderSvg(m_folder + QLatin1Char('/') + list.m_name + QLatin1Char('/') + list.m_keys[i]
                                    + QStringLiteral(".svg"));
}
