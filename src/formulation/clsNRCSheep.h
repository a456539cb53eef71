#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

#include "platform/Optional.h"

class clsGlobal;

// The daily requirements of one animal category, physiological stage and body
// weight, as one row of the requirement table holds them, the same scaled by
// the user's three adjusters (read from the settings at every call), and the
// minimum, requirement, maximum and toxic level of each mineral and vitamin.
//
// A record is shared by reference: the animal panel's record is the one the
// engine and every candidate ration of the last balancing refer to.
class clsNRCSheep
{
public:
    // Requirement levels.
    static constexpr qint16 LevelMin = 0;
    static constexpr qint16 LevelReq = 1;
    static constexpr qint16 LevelMax = 2;
    static constexpr qint16 LevelToxic = 3;

    clsNRCSheep();
    ~clsNRCSheep();
    clsNRCSheep(const clsNRCSheep &) = delete;
    clsNRCSheep &operator=(const clsNRCSheep &) = delete;

    // Labels in the current language; empty for an unknown id or language.
    QString AnimalLabel(const QString &sAnimalID) const;
    QString StageLabel(const QString &sStageID) const;

    // The ids only store the text: a caller that changes one calls Load.
    QString AnimalID() const;
    void setAnimalID(const QString &sNewValue);
    QString StageID() const;
    void setStageID(const QString &sNewValue);
    QString ADG() const;
    void setADG(const QString &sNewValue);
    QString WeightID() const;
    void setWeightID(const QString &sNewValue);

    double Weight() const;   // kg: the weight id after its "W"
    double DMI() const;      // kg DM/day as stored; 0 before a row was read
    double DMIAdj() const;   // DMI scaled by the intake adjuster
    OptDouble EAdj() const;  // EM scaled by the energy adjuster
    OptDouble PAdj() const;  // CP scaled by the protein adjuster
    OptDouble DE() const;
    OptDouble EM() const;
    OptDouble CP() const;

    // Reads the row of the three ids. When no row matches, the record forgets
    // the previous animal's values (all back to "not read") and RowFound()
    // turns false, so a caller can tell the requirements are missing.
    void Load();
    // Whether the last Load found a row (false before any Load).
    bool RowFound() const { return m_rowFound; }

    // Levels (iReqValue 0 minimum, 1 requirement, 2 maximum, 3 toxic).
    OptDouble Ca(qint16 iReqValue) const;
    OptDouble P(qint16 iReqValue) const;
    OptDouble Mg(qint16 iReqValue) const;
    OptDouble K(qint16 iReqValue) const;
    OptDouble S(qint16 iReqValue) const;
    OptDouble Na(qint16 iReqValue) const;
    OptDouble Co(qint16 iReqValue) const;
    OptDouble Cu(qint16 iReqValue) const;
    OptDouble Mo(qint16 iReqValue) const;
    OptDouble Se(qint16 iReqValue) const;
    OptDouble I(qint16 iReqValue) const;
    OptDouble Fe(qint16 iReqValue) const;
    OptDouble F(qint16 iReqValue) const;
    OptDouble Mn(qint16 iReqValue) const;
    OptDouble Zn(qint16 iReqValue) const;
    OptDouble VitA(qint16 iReqValue) const;
    OptDouble VitD(qint16 iReqValue) const;
    OptDouble VitE(qint16 iReqValue) const;

    // The level of a nutrient named as its accessor ("Ca", "Zn", "VitD"...),
    // for callers that walk a table of nutrients; absent for another name.
    OptDouble Level(const QString &sNutrient, qint16 iReqValue) const;
    // The same by the nutrient's number: the nutrients above are numbered
    // from 0 in their order (Ca 0 ... VitE 17).
    static constexpr int LevelNutrientCount = 18;
    // The number of a nutrient named as its accessor; -1 for another name.
    static int LevelNutrient(const QString &sNutrient);
    // Absent for a number outside 0 to LevelNutrientCount - 1.
    OptDouble LevelAt(int nutrient, qint16 iReqValue) const;

    // One row of the level table (defined with the accessors).
    struct LevelRow;

private:
    OptDouble levelOf(const LevelRow &row, qint16 level) const;
    double adjustedIntake() const;
    OptDouble adjusted(const OptDouble &value, const char *adjusterType) const;
    clsGlobal &global() const;

    mutable std::unique_ptr<clsGlobal> m_global;
    QString m_animalID;
    QString m_stageID;
    QString m_weightID;
    // false until a Load finds a row: the values then read as "not read"
    // (0 for the intake, absent for the others).
    bool m_loaded = false;
    bool m_rowFound = false;
    OptDouble m_dmi;
    QString m_adg;
    OptDouble m_de;
    OptDouble m_em;
    OptDouble m_cp;
    OptDouble m_ca;
    OptDouble m_p;
    OptDouble m_vitA;
    OptDouble m_vitE;
};
