/*
 * Reads and writes the program's settings through mdlRegistry under AppName, one section per area.
 * Each getter returns the stored text or the given default, and each setter stores a value. Macros
 * generate the uniform boundary and text accessors. The default constructor copies three
 * locale-derived values computed once per process, which the unit getters use as defaults. The
 * path getters combine stored paths with the per-user data folder, and the window members save and
 * restore a widget's place and size in twips under a section named after it.
 */
#include "foundation/clsGlobal.h"

#include <QDir>
#include <QMargins>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>

#include "foundation/ErrorTrap.h"
#include "foundation/mdlRegistry.h"
#include "platform/Twips.h"
#include "platform/VbFormat.h"
#include "platform/WindowFrame.h"

namespace {
const QString Boundaries = QStringLiteral("Boundaries");
const QString FeedLibrary = QStringLiteral("FeedLibrary");
const QString Animal = QStringLiteral("Animal");
const QString Include = QStringLiteral("Preferences\\Include");
const QString Units = QStringLiteral("Preferences\\Units");
const QString Preferences = QStringLiteral("Preferences");
const QString ExpertSection = QStringLiteral("Expert");
const QString Paths = QStringLiteral("Paths and Files");
const QString Version = QStringLiteral("Version");

// A number given as text is stored locale-neutral; other text as it is.
QVariant numberOrText(const QString &value)
{
    // Text that VbFormat::TryParse accepts, such as "1.5", is stored as the parsed number;
    // anything else is stored as given.
    if (const auto n = VbFormat::TryParse(value))
        return *n;
    return value;
}

QString measurementOf(const QLocale &locale)
{
    // Only the US system counts as US: the imperial UK system measures in metric here.
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? QStringLiteral("US") : QStringLiteral("Metric");
}
} // namespace

clsGlobal::clsGlobal()
{
    // The user's locale stays the same for the life of the process, so its
    // three values are read once: every feed record and requirement record
    // makes a settings object, and a balancing makes thousands of them.
    static const clsGlobal systemValues(QLocale::system());
    // Every later object copies the three strings from the instance built on first use, and C++
    // runs that initialisation only once, even across threads.
    m_currencySymbol = systemValues.m_currencySymbol;
    m_decimalSeparator = systemValues.m_decimalSeparator;
    m_measurementSystem = systemValues.m_measurementSystem;
}

clsGlobal::clsGlobal(const QLocale &locale)
{
    m_currencySymbol = locale.currencySymbol(QLocale::CurrencySymbol);
    m_decimalSeparator = locale.decimalPoint();
    m_measurementSystem = measurementOf(locale);
}

// Every value reads back as text, whatever type was stored; numeric getters convert it with
// VbFormat.
QString clsGlobal::get(const QString &section, const QString &name, const QVariant &def) const
{
    return mdlRegistry::GetRegValue(AppName(), section, name, def);
}

void clsGlobal::set(const QString &section, const QString &name, const QVariant &value) const
{
    mdlRegistry::SaveRegValue(AppName(), section, name, value, mdlRegistry::REG_SZ);
}

// ---- Boundaries ----
qint16 clsGlobal::DeactivateBoundaries() const { return VbFormat::CInt(get(Boundaries, "DeactivateBoundaries", 0)); }
// The value is stored as an int and read back through VbFormat::CInt, with a default of 0.
void clsGlobal::setDeactivateBoundaries(qint16 value) { set(Boundaries, "DeactivateBoundaries", int(value)); }

// Each use defines a getter that returns the stored text, or the numeric default when nothing is
// stored, and two setters: the text setter stores through numberOrText, and the double setter
// stores the number. EnergyMin, for example, reads "90" until it is set.
#define RUV_BOUNDARY(Name, Default)                                                                      \
    QString clsGlobal::Name() const { return get(Boundaries, QStringLiteral(#Name), Default); }            \
    void clsGlobal::set##Name(const QString &value) { set(Boundaries, QStringLiteral(#Name), numberOrText(value)); } \
    void clsGlobal::set##Name(double value) { set(Boundaries, QStringLiteral(#Name), value); }

RUV_BOUNDARY(EnergyApply, 1)
RUV_BOUNDARY(EnergyMin, 90)
RUV_BOUNDARY(EnergyMax, 150)
RUV_BOUNDARY(ProteinApply, 1)
RUV_BOUNDARY(ProteinMin, 90)
RUV_BOUNDARY(ProteinMax, 150)
RUV_BOUNDARY(CaPApply, 0)
RUV_BOUNDARY(CaPMin, 1.5)
RUV_BOUNDARY(CaPMax, 6)
#undef RUV_BOUNDARY

void clsGlobal::DeleteSettingBoundaries() const
{
    // The ten names are the DeactivateBoundaries value plus the nine written by RUV_BOUNDARY. Each
    // delete is tried on its own, so a value that cannot be deleted does not stop the rest.
    static const char *const names[] = {"DeactivateBoundaries", "EnergyApply", "EnergyMin", "EnergyMax",
                                        "ProteinApply",         "ProteinMin",  "ProteinMax", "CaPApply",
                                        "CaPMin",               "CaPMax"};
    for (const char *n : names) {
        try {
            mdlRegistry::DeleteRegValue(AppName(), Boundaries, QString::fromLatin1(n));
        } catch (...) {
            // carry on with the next value
        }
    }
}

// ---- Text settings ----
#define RUV_TEXT(Name, Section, Value, Default)                                                   \
    QString clsGlobal::Name() const { return get(Section, QStringLiteral(Value), QStringLiteral(Default)); } \
    void clsGlobal::set##Name(const QString &value) { set(Section, QStringLiteral(Value), value); }

// Each line defines a getter with a text default and a text setter. The Include entries live in
// the nested section "Preferences\\Include", so IncludeNRCForage reads the value "NRCForage"
// there, with a default of "1".
RUV_TEXT(FeedType, FeedLibrary, "FeedType", "Forage")
RUV_TEXT(FeedFilter, FeedLibrary, "FeedFilter", "All")
RUV_TEXT(AnimalID, Animal, "AnimalID", "Ewe")
RUV_TEXT(StageID, Animal, "StageID", "Maint")
RUV_TEXT(WeightID, Animal, "WeightID", "W50")
RUV_TEXT(IncludeNRCForage, Include, "NRCForage", "1")
RUV_TEXT(IncludeNRCEnergy, Include, "NRCEnergy", "1")
RUV_TEXT(IncludeNRCProtein, Include, "NRCProtein", "1")
RUV_TEXT(IncludeNRCMineral, Include, "NRCMineral", "1")
RUV_TEXT(IncludeMultiFeed, Include, "MultiFeed", "0")
RUV_TEXT(Language, Preferences, "Language", "French")
RUV_TEXT(CurrentReqSys, Preferences, "CurrentReqSys", "NRC")
RUV_TEXT(TransitionOnFileOp, Preferences, "TransitionOnFileOp", "ssCoverDown")
RUV_TEXT(TransitionOnBalance, Preferences, "TransitionOnBalance", "ssRandomBarsHorizontal")
RUV_TEXT(Expert, ExpertSection, "Selected", "Brivo")
#undef RUV_TEXT

bool clsGlobal::IncludesNRC(const QString &feedType) const
{
    // Maps each NRC feed type to its include setting. The match is exact and case-sensitive, a
    // type not in the table gives false, and only a stored value of exactly "1" counts as
    // included.
    static const struct
    {
        const char *feedType;
        QString (clsGlobal::*setting)() const;
    } kIncludes[] = {
        {"Forage", &clsGlobal::IncludeNRCForage},
        {"Energy", &clsGlobal::IncludeNRCEnergy},
        {"Protein", &clsGlobal::IncludeNRCProtein},
        {"Mineral", &clsGlobal::IncludeNRCMineral},
    };
    for (const auto &row : kIncludes)
        if (feedType == QLatin1String(row.feedType))
            return (this->*row.setting)() == QLatin1String("1");
    return false;
}

// The value is stored as an int but defaulted through the text "0"; CInt turns either form into
// the number.
qint16 clsGlobal::SelectedBlendNRC() const { return VbFormat::CInt(get(FeedLibrary, "SelectedBlend", "0")); }
void clsGlobal::setSelectedBlendNRC(qint16 value) { set(FeedLibrary, "SelectedBlend", int(value)); }

static QString adjusterSection(const QString &animal, const QString &stage)
{
    // There is one section per animal and stage: animal "Ewe" and stage "Maint" give
    // "Animal\\Adjusters\\Ewe\\Maint", which holds one value per adjuster type.
    return QStringLiteral("Animal\\Adjusters\\") + animal + QLatin1Char('\\') + stage;
}

qint16 clsGlobal::Adjuster(const QString &sAdjusterType, const QString &sAnimalID, const QString &sStageID) const
{
    // An adjuster that was never stored reads as 100.
    return VbFormat::CInt(get(adjusterSection(sAnimalID, sStageID), sAdjusterType, 100));
}

void clsGlobal::setAdjuster(const QString &sAdjusterType, const QString &sAnimalID, const QString &sStageID,
                            qint16 value)
{
    set(adjusterSection(sAnimalID, sStageID), sAdjusterType, int(value));
}

// ---- Units: default the locale's measurement system ----
QString clsGlobal::UnitAnimalWeight() const { return get(Units, "AnimalWeight", m_measurementSystem); }
void clsGlobal::setUnitAnimalWeight(const QString &value) { set(Units, "AnimalWeight", value); }
QString clsGlobal::UnitFeedQty() const { return get(Units, "FeedQty", m_measurementSystem); }
void clsGlobal::setUnitFeedQty(const QString &value) { set(Units, "FeedQty", value); }
QString clsGlobal::UnitNutrientQty() const { return get(Units, "NutrientQty", m_measurementSystem); }
void clsGlobal::setUnitNutrientQty(const QString &value) { set(Units, "NutrientQty", value); }

// ---- Application environment ----
QString clsGlobal::InsureTrailingSlash(const QString &sPath)
{
    // An empty path stays empty, so a caller appending a file name never gets a bare root.
    // Otherwise one '/' is added when it is missing, so "a/b" becomes "a/b/".
    if (sPath.isEmpty() || sPath.endsWith(QLatin1Char('/')))
        return sPath;
    return sPath + QLatin1Char('/');
}

QString clsGlobal::AppPath() const
{
    return InsureTrailingSlash(mdlRegistry::GetRegValue(AppName(), Paths, "ApplicationPath"));
}
void clsGlobal::setAppPath(const QString &value) { set(Paths, "ApplicationPath", InsureTrailingSlash(value)); }

QString clsGlobal::DataPath()
{
    // Creates the per-user data folder on every call if it is missing. When Qt reports no writable
    // location, the empty text is returned and the file names built on it are relative.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        return QString();
    QDir().mkpath(dir);
    return InsureTrailingSlash(dir);
}

QString clsGlobal::DatabasePathAndName() const
{
    // The default is Ruvanta.rvd in the data folder, worked out again on each read.
    return get(Paths, "DatabasePathAndName", DataPath() + QStringLiteral("Ruvanta.rvd"));
}
void clsGlobal::setDatabasePathAndName(const QString &value) { set(Paths, "DatabasePathAndName", value); }

QString clsGlobal::FilePath() const
{
    // cleanPath strips the default's trailing slash and InsureTrailingSlash restores it, so the
    // result ends in '/' unless it is empty.
    return InsureTrailingSlash(get(Paths, "Rations", QDir::cleanPath(DefaultFilePath())));
}
void clsGlobal::setFilePath(const QString &value) { set(Paths, "Rations", InsureTrailingSlash(value)); }
QString clsGlobal::DefaultFilePath() { return InsureTrailingSlash(DataPath() + QStringLiteral("Rations")); }

QString clsGlobal::CurrentVersion() const { return mdlRegistry::GetRegValue(AppName(), Version, "Current"); }
void clsGlobal::setCurrentVersion(const QString &value) { set(Version, "Current", value); }

QString clsGlobal::RptPath() const { return InsureTrailingSlash(AppPath() + QStringLiteral("Rpts")); }

QString clsGlobal::RptDatabasePathAndName() { return DataPath() + QStringLiteral("Report.mdb"); }

// Only English and French have a help file; any other language gives the empty text, as it does
// for the two filter prompts below.
QString clsGlobal::HelpFile() const
{
    const QString lang = Language();
    if (lang == QLatin1String("English"))
        return AppPath() + QStringLiteral("Help/Ruvantaen.chm");
    if (lang == QLatin1String("French"))
        return AppPath() + QStringLiteral("Help/Ruvantafr.chm");
    return QString();
}

QString clsGlobal::DatabaseFilterPrompt() const
{
    const QString lang = Language();
    if (lang == QLatin1String("English"))
        return QStringLiteral("Ruvanta databases (*.rvd)|*.rvd");
    if (lang == QLatin1String("French"))
        return QStringLiteral("Bases de donn\u00e9es Ruvanta (*.rvd)|*.rvd");
    return QString();
}

QString clsGlobal::FileFilterPrompt() const
{
    const QString lang = Language();
    if (lang == QLatin1String("English"))
        return QStringLiteral("Ruvanta files (*.rvr)|*.rvr");
    if (lang == QLatin1String("French"))
        return QStringLiteral("Fichiers Ruvanta (*.rvr)|*.rvr");
    return QString();
}

// ---- Window positions ----
namespace {
QString positionSection(const QWidget *frm)
{
    // A widget without an object name falls back to its class name, so unnamed windows of one
    // class share one stored position.
    QString name = frm->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(frm->metaObject()->className());
    return QStringLiteral("FormPositions\\") + name;
}
void requireWindow(const QWidget *frm)
{
    if (!frm)
        throw Failure(91, QStringLiteral("Object variable not set"));
}
} // namespace

void clsGlobal::SaveFormPosition(QWidget *frm) const
{
    ErrorTrap trap(QStringLiteral("clsGlobal"), QStringLiteral("SaveFormPosition"));
    qint32 left = 0, top = 0, width = 0, height = 0;
    bool minimised = false;
    // The position is converted with the screen-relative functions and the size with the plain
    // ones, both against the widget's own screen. A step returning false leaves before anything is
    // written.
    if (!trap.step([&] {
            requireWindow(frm);
            const QScreen *sc = Twips::ScreenOf(frm);
            // The place is the screen's, the size the layout's (it follows the font).
            left = Twips::ScreenFromPixelsX(frm->x(), sc);
            top = Twips::ScreenFromPixelsY(frm->y(), sc);
            width = Twips::FromPixelsX(frm->width(), sc);
            height = Twips::FromPixelsY(frm->height(), sc);
        }))
        return;
    if (!trap.step([&] { minimised = frm->isMinimized(); }))
        return;
    if (minimised)
        return;  // the previous position stays stored
    const QString section = frm ? positionSection(frm) : QString();
    // Each value is written in its own step, in this order; a step returning false stops the rest,
    // and the values already written stay stored.
    if (!trap.step([&] { set(section, "Left", left); }))
        return;
    if (!trap.step([&] { set(section, "Top", top); }))
        return;
    if (!trap.step([&] { set(section, "Width", width); }))
        return;
    trap.step([&] { set(section, "Height", height); });
}

void clsGlobal::SetFormPosition(QWidget *frm, qint32 lDefaultWidth, qint32 lDefaultHeight) const
{
    ErrorTrap trap(QStringLiteral("clsGlobal"), QStringLiteral("SetFormPosition"));
    qint32 left = 0, top = 0;
    const QScreen *sc = nullptr;
    QString section;
    // What is used when nothing is stored fits the screen's area for windows,
    // frame included: the default size no larger than the area less the frame,
    // and the place centred in the area for the window's size before any size
    // is applied (no larger either), moved in where the frame would cross an
    // edge. Stored values are applied as they are.
    if (!trap.step([&] {
            requireWindow(frm);
            sc = Twips::ScreenOf(frm);
            section = positionSection(frm);
            const QRect area = WindowFrame::AvailableArea(sc);
            const QMargins frame = WindowFrame::Margins(frm);
            // The room is the area less the frame margins and is never negative. It caps both
            // defaults and the window size used for centring.
            const QSize room = area.size().shrunkBy(frame).expandedTo(QSize(0, 0));
            lDefaultWidth = std::min(lDefaultWidth, Twips::FromPixelsX(room.width(), sc));
            lDefaultHeight = std::min(lDefaultHeight, Twips::FromPixelsY(room.height(), sc));
            const int width = std::min(frm->width(), room.width());
            const int height = std::min(frm->height(), room.height());
            const double sw = Twips::ScreenFromPixelsX(area.width(), sc);
            const double sh = Twips::ScreenFromPixelsY(area.height(), sc);
            const double ww = Twips::ScreenFromPixelsX(width, sc);
            const double wh = Twips::ScreenFromPixelsY(height, sc);
            const qint32 minLeft = Twips::ScreenFromPixelsX(area.left(), sc);
            const qint32 minTop = Twips::ScreenFromPixelsY(area.top(), sc);
            const qint32 maxLeft = Twips::ScreenFromPixelsX(area.left() + room.width() - width, sc);
            const qint32 maxTop = Twips::ScreenFromPixelsY(area.top() + room.height() - height, sc);
            // On an area at x 0 that is 1920 pixels wide, with frame margins totalling 16, the
            // room is 1904. An 800-pixel window then centres at 0 + 960 − 400 = 560 and may lie no
            // further right than 0 + 1904 − 800 = 1104, with these values converted to twips
            // before the clamp.
            left = std::clamp(VbFormat::CLng(minLeft + sw / 2 - ww / 2), minLeft, maxLeft);
            top = std::clamp(VbFormat::CLng(minTop + sh / 2 - wh / 2), minTop, maxTop);
        }))
        return;
    if (!trap.step([&] {
            // Width and height are applied in separate steps, and each resize keeps the other
            // dimension. A stored value replaces the default without any capping, and a step
            // returning false leaves the rest unapplied.
            const qint32 w = VbFormat::CLng(get(section, "Width", lDefaultWidth));
            frm->resize(Twips::ToPixelsX(w, sc), frm->height());
        }))
        return;
    if (!trap.step([&] {
            const qint32 h = VbFormat::CLng(get(section, "Height", lDefaultHeight));
            frm->resize(frm->width(), Twips::ToPixelsY(h, sc));
        }))
        return;
    if (!trap.step([&] {
            // Left and top are likewise moved one at a time: a stored place is used as it is, and
            // otherwise the centred one is used.
            const qint32 l = VbFormat::CLng(get(section, "Left", left));
            frm->move(Twips::ScreenToPixelsX(l, sc), frm->y());
        }))
        return;
    trap.step([&] {
        const qint32 t = VbFormat::CLng(get(section, "Top", top));
        frm->move(frm->x(), Twips::ScreenToPixelsY(t, sc));
    });
}
