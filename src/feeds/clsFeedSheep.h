#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "feeds/FeedNutrient.h"
#include "foundation/clsGlobal.h"
#include "foundation/clsUnits.h"
#include "platform/Dictionary.h"
#include "platform/Money.h"
#include "platform/Optional.h"

class clsDataProvider;

// One feed: its identity in the feed tables, dry matter, cost, refusal, the
// thirty optional nutrient values (dry-matter basis, metric), its name per
// language, a memo, and the working quantities a ration sets on it.
//
// Records are shared objects (held through std::shared_ptr): every dictionary
// and ration that holds one sees the writes made through any other holder.
// The accessors store and return values unchanged; whoever shows a value per
// pound, as fed or rounded converts on the way out and back.
class clsFeedSheep
{
public:
    clsFeedSheep();
    ~clsFeedSheep();
    clsFeedSheep(const clsFeedSheep &) = delete;
    clsFeedSheep &operator=(const clsFeedSheep &) = delete;

    // Takes the source's stored values: FeedID, FeedType, IsActive, Filter,
    // DMPerc, DateCreated, Refusal, Cost, the thirty nutrients, Memo and the
    // English and French names. The two records share them until either one
    // writes a value, so a candidate ration's copy of a feed costs no more
    // than its working quantities. IFN, the working quantities, the change
    // snapshot and the data provider are not taken.
    void CopyValuesFrom(const clsFeedSheep &source);

    // --- Change detection -------------------------------------------------
    // True when the current values differ from the snapshot taken by the last
    // Load, Save or FeedRename (also when it cannot tell).
    bool DataHasChanged();
    void setOriginalDataString(const QString &snapshot) { m_originalDataString = snapshot; }
    // The stored snapshot text, for diagnostics and tests.
    const QString &OriginalDataString() const { return m_originalDataString; }

    // --- Storage ----------------------------------------------------------
    // Each returns whether it did its work; a failure is also reported
    // through the error reporter.
    bool Delete();                        // removes the feed row and its name rows
    bool SaveDesc(qint32 lNewFeedID);     // writes the names as name rows of that feed
    qint32 Save();                        // feed row + names in one transaction; 0 on failure
    qint32 Duplicate();                   // new active user feed; 0 on failure
    bool ToggleFeedIsActive();            // stores the current IsActive
    bool FeedRename(const QString &sNewName);
    void Load();                          // reads the feed with the current FeedID
    void LoadDesc(qint32 lFeedID);        // reads the feed's names

    // Turns this fresh record into a new active user feed mixed from two
    // stored feeds, named through the name prompt, and stores it. Blend type
    // 0: dInput1 and dInput2 are as-fed percentages adding up to 100; 1 and
    // 2: the two feeds' ME or CP (one unit for all three), proportioned to
    // reach dTarget, which lies strictly between them. Returns the new
    // FeedID; 0 when the name was declined or the call cannot make a blend
    // (nothing is stored then). The two feeds are never changed.
    qint32 Blend(qint32 lFeed1Key, qint32 lFeed2Key, double dInput1, double dInput2, double dTarget,
                 qint16 iSelectedBlend);

    // Shared with the caller; the storage members create their own when none is set.
    void setDataProvider(std::shared_ptr<clsDataProvider> provider);

    // --- Identity and stored fields --------------------------------------
    const QString &FeedType() const { return m_values->feedType; }
    void setFeedType(const QString &v) { own().feedType = v; }
    qint32 FeedID() const { return m_values->feedID; }
    void setFeedID(qint32 v) { own().feedID = v; }
    qint16 IsActive() const { return m_values->isActive; }
    void setIsActive(qint16 v) { own().isActive = v; }
    const QDateTime &DateCreated() const { return m_values->dateCreated; }
    void setDateCreated(const QDateTime &v) { own().dateCreated = v; }
    double DMPerc() const { return m_values->dmPerc; }
    void setDMPerc(double v) { own().dmPerc = v; }
    const QString &IFN() const { return m_ifn; }
    void setIFN(const QString &v) { m_ifn = v; }
    const QString &Filter() const { return m_values->filter; }
    void setFilter(const QString &v) { own().filter = v; }
    qint16 Refusal() const { return m_values->refusal; }
    void setRefusal(qint16 v) { own().refusal = v; }

    // Cost per kilogram as fed, four decimals. A number is rounded to four
    // decimals, an absent value gives 0; a value that is no number fails.
    Money Cost() const { return m_values->cost; }
    void setCost(OptDouble v);
    void setCost(Money v) { own().cost = v; }

    // Name per language. Reading a language that is not held adds it with an
    // empty name (keys compare exactly).
    QString Descs(const QString &sLanguage) const;
    void setDescs(const QString &sLanguage, const QString &sDesc);
    // Languages held, in order ("English", "French", then any added).
    std::vector<QString> DescLanguages() const { return m_values->descs.Keys(); }

    const std::optional<QString> &Memo() const { return m_values->memo; }
    void setMemo(const std::optional<QString> &v) { own().memo = v; }

    // --- Nutrients (dry-matter basis) -------------------------------------
    OptDouble Nutrient(FeedNutrient n) const { return m_values->nutrients[size_t(n)]; }
    void setNutrient(FeedNutrient n, OptDouble v) { own().nutrients[size_t(n)] = v; }

    OptDouble TDN() const { return Nutrient(FeedNutrient::TDN); }
    void setTDN(OptDouble v) { setNutrient(FeedNutrient::TDN, v); }
    OptDouble DE() const { return Nutrient(FeedNutrient::DE); }
    void setDE(OptDouble v) { setNutrient(FeedNutrient::DE, v); }
    OptDouble EM() const { return Nutrient(FeedNutrient::EM); }
    void setEM(OptDouble v) { setNutrient(FeedNutrient::EM, v); }
    OptDouble CP() const { return Nutrient(FeedNutrient::CP); }
    void setCP(OptDouble v) { setNutrient(FeedNutrient::CP, v); }
    OptDouble DP() const { return Nutrient(FeedNutrient::DP); }
    void setDP(OptDouble v) { setNutrient(FeedNutrient::DP, v); }
    OptDouble ADF() const { return Nutrient(FeedNutrient::ADF); }
    void setADF(OptDouble v) { setNutrient(FeedNutrient::ADF, v); }
    OptDouble NDF() const { return Nutrient(FeedNutrient::NDF); }
    void setNDF(OptDouble v) { setNutrient(FeedNutrient::NDF, v); }
    OptDouble Li() const { return Nutrient(FeedNutrient::Li); }
    void setLi(OptDouble v) { setNutrient(FeedNutrient::Li, v); }
    OptDouble Ca() const { return Nutrient(FeedNutrient::Ca); }
    void setCa(OptDouble v) { setNutrient(FeedNutrient::Ca, v); }
    OptDouble P() const { return Nutrient(FeedNutrient::P); }
    void setP(OptDouble v) { setNutrient(FeedNutrient::P, v); }
    OptDouble Mg() const { return Nutrient(FeedNutrient::Mg); }
    void setMg(OptDouble v) { setNutrient(FeedNutrient::Mg, v); }
    OptDouble Cl() const { return Nutrient(FeedNutrient::Cl); }
    void setCl(OptDouble v) { setNutrient(FeedNutrient::Cl, v); }
    OptDouble K() const { return Nutrient(FeedNutrient::K); }
    void setK(OptDouble v) { setNutrient(FeedNutrient::K, v); }
    OptDouble Na() const { return Nutrient(FeedNutrient::Na); }
    void setNa(OptDouble v) { setNutrient(FeedNutrient::Na, v); }
    OptDouble S() const { return Nutrient(FeedNutrient::S); }
    void setS(OptDouble v) { setNutrient(FeedNutrient::S, v); }
    OptDouble Co() const { return Nutrient(FeedNutrient::Co); }
    void setCo(OptDouble v) { setNutrient(FeedNutrient::Co, v); }
    OptDouble Cu() const { return Nutrient(FeedNutrient::Cu); }
    void setCu(OptDouble v) { setNutrient(FeedNutrient::Cu, v); }
    OptDouble Mo() const { return Nutrient(FeedNutrient::Mo); }
    void setMo(OptDouble v) { setNutrient(FeedNutrient::Mo, v); }
    OptDouble I() const { return Nutrient(FeedNutrient::I); }
    void setI(OptDouble v) { setNutrient(FeedNutrient::I, v); }
    OptDouble F() const { return Nutrient(FeedNutrient::F); }
    void setF(OptDouble v) { setNutrient(FeedNutrient::F, v); }
    OptDouble Fe() const { return Nutrient(FeedNutrient::Fe); }
    void setFe(OptDouble v) { setNutrient(FeedNutrient::Fe, v); }
    OptDouble Mn() const { return Nutrient(FeedNutrient::Mn); }
    void setMn(OptDouble v) { setNutrient(FeedNutrient::Mn, v); }
    OptDouble Se() const { return Nutrient(FeedNutrient::Se); }
    void setSe(OptDouble v) { setNutrient(FeedNutrient::Se, v); }
    OptDouble Zn() const { return Nutrient(FeedNutrient::Zn); }
    void setZn(OptDouble v) { setNutrient(FeedNutrient::Zn, v); }
    OptDouble VitA() const { return Nutrient(FeedNutrient::VitA); }
    void setVitA(OptDouble v) { setNutrient(FeedNutrient::VitA, v); }
    OptDouble VitD() const { return Nutrient(FeedNutrient::VitD); }
    void setVitD(OptDouble v) { setNutrient(FeedNutrient::VitD, v); }
    OptDouble VitE() const { return Nutrient(FeedNutrient::VitE); }
    void setVitE(OptDouble v) { setNutrient(FeedNutrient::VitE, v); }
    OptDouble Starch() const { return Nutrient(FeedNutrient::Starch); }
    void setStarch(OptDouble v) { setNutrient(FeedNutrient::Starch, v); }
    OptDouble Fat() const { return Nutrient(FeedNutrient::Fat); }
    void setFat(OptDouble v) { setNutrient(FeedNutrient::Fat, v); }
    OptDouble Ash() const { return Nutrient(FeedNutrient::Ash); }
    void setAsh(OptDouble v) { setNutrient(FeedNutrient::Ash, v); }

    // Calcium to phosphorus; absent when either is absent or P is not above 0.
    OptDouble CaP() const;

    // --- Working quantities of a ration (never stored) --------------------
    double PropIntake() const { return m_propIntake; }
    void setPropIntake(double v) { m_propIntake = v; }
    double PropFltIntake() const { return m_propFltIntake; }
    void setPropFltIntake(double v) { m_propFltIntake = v; }
    double QtyDM() const { return m_qtyDM; }
    void setQtyDM(double v) { m_qtyDM = v; }

    // As-fed kilograms per day; a DMPerc of 0 fails (division by zero).
    double QtyTQS() const;
    // Share of the ration's as-fed weight; a total of 0 fails.
    double PropTQS(double dSumQtyTQS) const;

private:
    // The stored values, shared with the records copied through
    // CopyValuesFrom until one of them writes: a write goes through own(),
    // which first gives the record a copy of its own when others share them.
    struct Values
    {
        Values();
        Dictionary<QString, QString> descs;
        qint32 feedID = 0;
        QString feedType;
        qint16 isActive = 0;
        QString filter;
        double dmPerc = 0;
        QDateTime dateCreated;
        qint16 refusal = 0;
        Money cost;
        std::array<OptDouble, FeedNutrientCount> nutrients{};
        std::optional<QString> memo;
    };
    Values &own() const;

    QString BuildSnapshot(const char *procedure, bool *completed);
    void DataBackupOriginal();
    qint32 SaveFeed();
    bool SaveNutrient(OptDouble value, QVariant *column) const;
    clsDataProvider &Provider();
    qint32 SaveInTransaction(bool takeSnapshot);

    // Mutable: reading the name of a language not held adds it.
    mutable std::shared_ptr<Values> m_values;
    std::shared_ptr<clsDataProvider> m_provider;
    double m_propIntake = 0;
    double m_propFltIntake = 0;
    double m_qtyDM = 0;
    QString m_ifn;
    QString m_originalDataString;
};
