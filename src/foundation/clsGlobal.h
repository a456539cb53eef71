#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <QtGlobal>

class QWidget;

// The settings facade. Every property reads or writes one stored value (see
// mdlRegistry) at each call, in its own section under the application's root
// key, and a read that finds its value missing writes the default back. No
// value is cached, so every instance agrees with every other: create a local
// clsGlobal wherever a setting is needed.
//
// Besides the settings it holds three values of the user's locale, taken when
// it is created: currency symbol, decimal separator, measurement system.
//
// Numbers are stored locale-neutral ("1.5") and the text getters return the
// stored text; convert it with VbFormat::CDbl, which reads both "1.5" and
// "1,5", so values stored under another locale still read correctly.
//
// Paths use '/' as separator. The application folder (AppPath) holds the
// read-only resources (DB/, Rpts/, Help/); the writable files — the default
// feed database, the ration folder and the report database — live in the
// user's data folder (DataPath).
//
// The results-grid layout members live with the results view.
class clsGlobal
{
public:
    // Locale values from QLocale::system().
    clsGlobal();
    // Locale values from the given locale (tests, or a caller that knows better).
    explicit clsGlobal(const QLocale &locale);

    // ---- Boundaries (section "Boundaries") ----
    qint16 DeactivateBoundaries() const;            // default 0; 1 turns every boundary off
    void setDeactivateBoundaries(qint16 value);
    QString EnergyApply() const;                    // default 1
    void setEnergyApply(const QString &value);
    void setEnergyApply(double value);
    QString EnergyMin() const;                      // default 90 (% of adjusted energy requirement)
    void setEnergyMin(const QString &value);
    void setEnergyMin(double value);
    QString EnergyMax() const;                      // default 150
    void setEnergyMax(const QString &value);
    void setEnergyMax(double value);
    QString ProteinApply() const;                   // default 1
    void setProteinApply(const QString &value);
    void setProteinApply(double value);
    QString ProteinMin() const;                     // default 90
    void setProteinMin(const QString &value);
    void setProteinMin(double value);
    QString ProteinMax() const;                     // default 150
    void setProteinMax(const QString &value);
    void setProteinMax(double value);
    QString CaPApply() const;                       // default 0
    void setCaPApply(const QString &value);
    void setCaPApply(double value);
    QString CaPMin() const;                         // default 1.5
    void setCaPMin(const QString &value);
    void setCaPMin(double value);
    QString CaPMax() const;                         // default 6
    void setCaPMax(const QString &value);
    void setCaPMax(double value);
    // Deletes the ten boundary values, so the next reads give the defaults.
    void DeleteSettingBoundaries() const;

    // ---- Feed library (section "FeedLibrary") ----
    QString FeedType() const;                       // default "Forage"
    void setFeedType(const QString &value);
    QString FeedFilter() const;                     // default "All"
    void setFeedFilter(const QString &value);
    qint16 SelectedBlendNRC() const;                // value "SelectedBlend", default "0"
    void setSelectedBlendNRC(qint16 value);

    // ---- Animal (section "Animal") ----
    QString AnimalID() const;                       // default "Ewe"
    void setAnimalID(const QString &value);
    QString StageID() const;                        // default "Maint"
    void setStageID(const QString &value);
    QString WeightID() const;                       // default "W50"
    void setWeightID(const QString &value);
    // Per-cent adjuster ("DMI", "E" or "P") of one animal and stage, section
    // "Animal\Adjusters\<animal>\<stage>", default 100.
    qint16 Adjuster(const QString &sAdjusterType, const QString &sAnimalID, const QString &sStageID) const;
    void setAdjuster(const QString &sAdjusterType, const QString &sAnimalID, const QString &sStageID, qint16 value);

    // ---- Preferences\Include: "1" or "0" ----
    QString IncludeNRCForage() const;               // default "1"
    void setIncludeNRCForage(const QString &value);
    QString IncludeNRCEnergy() const;               // default "1"
    void setIncludeNRCEnergy(const QString &value);
    QString IncludeNRCProtein() const;              // default "1"
    void setIncludeNRCProtein(const QString &value);
    QString IncludeNRCMineral() const;              // default "1"
    void setIncludeNRCMineral(const QString &value);
    // Whether the published feeds of a feed type are offered in the feed
    // selection lists (its setting above reads "1"); false for another type.
    bool IncludesNRC(const QString &feedType) const;
    QString IncludeMultiFeed() const;               // default "0"
    void setIncludeMultiFeed(const QString &value);

    // ---- Preferences\Units: "Metric" or "US", default MesurmentSystem() ----
    QString UnitAnimalWeight() const;
    void setUnitAnimalWeight(const QString &value);
    QString UnitFeedQty() const;
    void setUnitFeedQty(const QString &value);
    QString UnitNutrientQty() const;
    void setUnitNutrientQty(const QString &value);

    // ---- Preferences ----
    QString Language() const;                       // "French" (default) or "English"
    void setLanguage(const QString &value);
    QString CurrentReqSys() const;                  // default "NRC"
    void setCurrentReqSys(const QString &value);
    QString TransitionOnFileOp() const;             // default "ssCoverDown"
    void setTransitionOnFileOp(const QString &value);
    QString TransitionOnBalance() const;            // default "ssRandomBarsHorizontal"
    void setTransitionOnBalance(const QString &value);

    // ---- Expert (value "Selected"): "Brivo" (default) or "Caldex" ----
    QString Expert() const;
    void setExpert(const QString &value);

    // ---- Locale values, taken at construction ----
    QString CurrencySymbol() const { return m_currencySymbol; }
    QString DecimalSeparator() const { return m_decimalSeparator; }
    QString MesurmentSystem() const { return m_measurementSystem; }  // "US" or "Metric"

    // The program's name: the application name of every stored value and the
    // title of the program's message boxes.
    static QString AppName() { return QStringLiteral("Ruvanta"); }

    // ---- Application environment ----
    // The application folder (read-only resources), with a trailing '/';
    // start-up writes QCoreApplication::applicationDirPath() at every start.
    QString AppPath() const;
    void setAppPath(const QString &value);
    // The user's data folder for writable files (QStandardPaths::AppDataLocation),
    // with a trailing '/'; created when missing. Not stored.
    static QString DataPath();
    // The feed database file; default DataPath() + "Ruvanta.rvd".
    QString DatabasePathAndName() const;
    void setDatabasePathAndName(const QString &value);
    // The ration folder, returned with a trailing '/'; default DataPath() +
    // "Rations" (stored without the '/').
    QString FilePath() const;
    void setFilePath(const QString &value);
    // The default ration folder, DataPath() + "Rations/" (not made here).
    static QString DefaultFilePath();
    // The running version, major.minor.revision.
    QString CurrentVersion() const;
    void setCurrentVersion(const QString &value);
    // AppPath() + "Rpts/": the report templates.
    QString RptPath() const;
    // The writable report database, DataPath() + "Report.mdb".
    static QString RptDatabasePathAndName();
    // The help file of the current language: AppPath() + "Help/Ruvantaen.chm"
    // or "Help/Ruvantafr.chm"; empty for any other language.
    QString HelpFile() const;
    // File dialog filters ("description|pattern") in the current language.
    QString DatabaseFilterPrompt() const;
    QString FileFilterPrompt() const;
    // Appends '/' unless the text is empty or ends with one already.
    static QString InsureTrailingSlash(const QString &sPath);

    // Window positions: section "FormPositions\<objectName>", values Left,
    // Top, Width, Height in twips. Save skips a minimised window; Set reads
    // each value with its default and applies it. The defaults fit the
    // screen's area for windows, frame included: the given size where there is
    // room (else the area's), centred in the area. Stored values are applied
    // as they are, on the screen or not.
    void SaveFormPosition(QWidget *frm) const;
    void SetFormPosition(QWidget *frm, qint32 lDefaultWidth, qint32 lDefaultHeight) const;

private:
    QString get(const QString &section, const QString &name, const QVariant &def) const;
    void set(const QString &section, const QString &name, const QVariant &value) const;

    QString m_currencySymbol;
    QString m_decimalSeparator;
    QString m_measurementSystem;
};
