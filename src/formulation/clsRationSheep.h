#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

#include "feeds/FeedNutrient.h"
#include "platform/Dictionary.h"
#include "platform/Optional.h"

class clsFeedSheep;
class clsNRCSheep;

// One candidate ration: the animal it is for, its fixed and floating feeds with
// their working quantities, the split of the day's dry-matter intake between
// fixed and floating feeds, and the energy and protein still needed above the
// fixed feeds. It stores no nutrient figure: every sum is worked out from the
// feeds at each read, so a read after a feed's quantity changed sees the change.
//
// The feed dictionaries, the feed records and the requirement record are
// shared references, never copies. The class traps nothing: failures (a feed
// with 0 % dry matter, an empty as-fed total) reach the caller.
class clsRationSheep
{
public:
    using FeedPtr = std::shared_ptr<clsFeedSheep>;
    using FeedDict = Dictionary<QString, FeedPtr>;  // feed type -> feed
    using FeedDictPtr = std::shared_ptr<FeedDict>;
    using AnimalPtr = std::shared_ptr<clsNRCSheep>;

    clsRationSheep();
    ~clsRationSheep();
    clsRationSheep(const clsRationSheep &) = delete;
    clsRationSheep &operator=(const clsRationSheep &) = delete;

    qint16 FeedCount() const;

    double Intake() const { return m_intake; }
    void setIntake(double v) { m_intake = v; }
    double IntakeAboveFix() const { return m_intakeAboveFix; }
    void setIntakeAboveFix(double v) { m_intakeAboveFix = v; }
    double AboveFixP() const { return m_aboveFixP; }
    void setAboveFixP(double v) { m_aboveFixP = v; }
    double AboveFixE() const { return m_aboveFixE; }
    void setAboveFixE(double v) { m_aboveFixE = v; }
    double FixProp() const { return m_fixProp; }
    void setFixProp(double v) { m_fixProp = v; }
    double FltProp() const { return m_fltProp; }
    void setFltProp(double v) { m_fltProp = v; }

    // Ca:P of the daily supply; absent when either sum is absent or P is not
    // above 0 (SumCaP instead gives 0 when only Ca is absent).
    OptDouble CaP() const;

    QString RationName() const { return m_rationName; }
    void setRationName(const QString &v) { m_rationName = v; }
    // The extension of ration files, without its dot.
    static constexpr QLatin1StringView FileSuffix{"rvr"};
    // A ration's name as its headings and reports show it: a final ".rvr", in
    // any letter case, is left out; any other name shows whole (a file saved
    // without the extension keeps its whole name).
    static QString NameWithoutExtension(const QString &name);
    QString RationNameWithoutExtension() const { return NameWithoutExtension(m_rationName); }

    // A new ration's animal is a fresh, unloaded requirement record; setting
    // none is allowed and reads back as none.
    AnimalPtr Animal() const;
    void setAnimal(AnimalPtr animal);

    // Reading a dictionary when none is held creates an empty one and keeps it.
    const FeedDictPtr &FltFeeds() const;
    void setFltFeeds(FeedDictPtr feeds) { m_fltFeeds = std::move(feeds); }
    const FeedDictPtr &FixFeeds() const;
    void setFixFeeds(FeedDictPtr feeds) { m_fixFeeds = std::move(feeds); }

    // Protein concentration still missing from the floating forage and energy
    // feeds (fraction of dry matter).
    double CPDefficiency(double CPReqAboveFix) const;

    // --- Sums over the fixed, then the floating feeds ----------------------
    // Floating feeds only; an absent value counts as 0; never absent.
    double SumQtyEnergyFlt() const;   // Mcal EM/day
    double SumQtyProteinFlt() const;  // g CP/day
    double SumConcProteinFlt() const; // % CP of the floating part

    // Concentrations in the ration's dry matter: value x PropIntake.
    OptDouble SumConcTDN() const;
    OptDouble SumConcDE() const;
    OptDouble SumConcEM() const;
    OptDouble SumConcADF() const;
    OptDouble SumConcCP() const;
    OptDouble SumConcCa() const;
    OptDouble SumConcP() const;
    OptDouble SumConcMg() const;
    OptDouble SumConcK() const;
    OptDouble SumConcCl() const;
    OptDouble SumConcNa() const;
    OptDouble SumConcS() const;
    OptDouble SumConcCo() const;
    OptDouble SumConcCu() const;
    OptDouble SumConcMo() const;
    OptDouble SumConcMn() const;
    OptDouble SumConcSe() const;
    OptDouble SumConcI() const;
    OptDouble SumConcFe() const;
    OptDouble SumConcF() const;
    OptDouble SumConcZn() const;
    OptDouble SumConcAsh() const;
    OptDouble SumCaP() const;
    OptDouble SumConcDP() const;
    OptDouble SumConcNDF() const;
    OptDouble SumConcFat() const;
    OptDouble SumConcStarch() const;
    OptDouble SumConcLi() const;
    OptDouble SumConcVitA() const;
    OptDouble SumConcVitE() const;
    OptDouble SumConcVitD() const;

    // Daily quantities: g/day for per-cent values, Mcal, mg or IU per day for
    // per-kilogram values.
    OptDouble SumQtyCost() const;
    OptDouble SumQtyTDN() const;
    OptDouble SumQtyDE() const;
    OptDouble SumQtyEM() const;
    OptDouble SumQtyADF() const;
    OptDouble SumQtyNDF() const;
    OptDouble SumQtyCP() const;
    OptDouble SumQtyCa() const;
    OptDouble SumQtyVitA() const;
    OptDouble SumQtyVitD() const;
    OptDouble SumQtyVitE() const;
    OptDouble SumQtyP() const;
    OptDouble SumQtyMg() const;
    OptDouble SumQtyK() const;
    OptDouble SumQtyCl() const;
    OptDouble SumQtyS() const;
    OptDouble SumQtyNa() const;
    OptDouble SumQtyCo() const;
    OptDouble SumQtyCu() const;
    OptDouble SumQtyMo() const;
    OptDouble SumQtySe() const;
    OptDouble SumQtyI() const;
    OptDouble SumQtyF() const;
    OptDouble SumQtyFe() const;
    OptDouble SumQtyMn() const;
    OptDouble SumQtyZn() const;
    OptDouble SumQtyAsh() const;
    OptDouble SumQtyDP() const;   // DP is a share of the feed's CP
    OptDouble SumQtyFat() const;
    OptDouble SumQtyLi() const;   // Li is a share of the feed's NDF

    // As fed, cost and refusal.
    OptDouble SumQtyTQS() const;      // kg as fed/day
    OptDouble SumDMPerc() const;      // % DM of the as-fed mix
    OptDouble SumTQSProp() const;     // share of the as-fed total (1 for a whole ration)
    OptDouble SumDMProp() const;      // share of the dry-matter intake
    OptDouble SumRefusalAdj() const;  // as fed to offer, refusals included; 0 without feeds
    OptDouble SumQtyRefusal() const;  // kg as fed refused/day
    OptDouble SumQtyDM() const;       // kg DM/day
    OptDouble SumConcCost() const;    // money per kg as fed of the mix
    OptDouble SumConcRefusal() const; // % refused of the as-fed mix

    // The same sums by nutrient, for callers that walk a nutrient table:
    // SumConc gives value x PropIntake; SumQty the daily quantity in the
    // nutrient's daily unit (g for per-cent values, else value x QtyDM).
    OptDouble SumConc(FeedNutrient n) const;
    OptDouble SumQty(FeedNutrient n) const;

private:
    template <typename Term>
    OptDouble walk(Term term) const;
    template <typename Term>
    double walkFlt(Term term) const;
    OptDouble asFedShareSum(double (*term)(const clsFeedSheep &, double share)) const;

    mutable AnimalPtr m_animal;
    mutable bool m_animalSet = false;
    QString m_rationName;
    mutable FeedDictPtr m_fixFeeds;
    mutable FeedDictPtr m_fltFeeds;
    double m_intake = 0;
    double m_intakeAboveFix = 0;
    double m_fltProp = 0;
    double m_fixProp = 0;
    double m_aboveFixE = 0;
    double m_aboveFixP = 0;
};
