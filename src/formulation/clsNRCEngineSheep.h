#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <string>

#include "platform/Dictionary.h"
#include "platform/Optional.h"

class IProgress;
class clsFeedSheep;
class clsNRCSheep;
class clsRationSheep;

// The balancing engine: from the animal's requirements, the fixed feeds and
// the floating candidates of each category (forage, energy, protein), builds
// the candidate rations, one per distinct feed combination, each with the
// floating feeds' quantities worked out (Pearson square for two floating
// feeds, an iterative fine-tune for three).
//
// The walk reports one progress step per combination, tried or skipped, lets
// pending window events run before each combination it tries and stops when
// the progress display is cancelled, keeping the rations built so far.
class clsNRCEngineSheep
{
public:
    using FeedPtr = std::shared_ptr<clsFeedSheep>;
    using CandidateDict = Dictionary<qint32, FeedPtr>;   // FeedID -> candidate
    using FixDict = Dictionary<QString, FeedPtr>;        // feed type -> fixed feed
    using RationPtr = std::shared_ptr<clsRationSheep>;
    using RationDict = Dictionary<QString, RationPtr>;   // combination key -> ration
    using ProgressFactory = std::function<std::unique_ptr<IProgress>()>;

    clsNRCEngineSheep();
    ~clsNRCEngineSheep();
    clsNRCEngineSheep(const clsNRCEngineSheep &) = delete;
    clsNRCEngineSheep &operator=(const clsNRCEngineSheep &) = delete;

    // Inputs. A category without candidates, and a selection without fixed
    // feeds, are given as none.
    void setForageFlt(std::shared_ptr<CandidateDict> feeds) { m_forageFlt = std::move(feeds); }
    void setEnergyFlt(std::shared_ptr<CandidateDict> feeds) { m_energyFlt = std::move(feeds); }
    // Number of progress steps the caller expects; used only when above 0.
    void setPossibleCombo(qint64 value) { m_possibleCombo = value; }
    void setProteinFlt(std::shared_ptr<CandidateDict> feeds) { m_proteinFlt = std::move(feeds); }
    // Fixed feeds with QtyDM set (kg DM/day). The engine writes their
    // PropIntake and hands this very dictionary to every ration.
    void setFeedFix(std::shared_ptr<FixDict> feeds) { m_feedFix = std::move(feeds); }
    void setAnimal(std::shared_ptr<clsNRCSheep> animal) { m_animal = std::move(animal); }

    // Builds the candidate rations; never returns none.
    std::shared_ptr<RationDict> Balance();
    bool CancelledByUser() const { return m_cancelledByUser; }

    // The progress display Balance uses; by default the program's progress
    // window (clsProgress). Tests and benchmarks give their own.
    void setProgressFactory(ProgressFactory factory) { m_progressFactory = std::move(factory); }

    // Number of progress steps of a walk over categories of these sizes (0 =
    // category absent): one per level-1 candidate, per level-1/level-2 pair
    // and per triple. 64-bit: large libraries overflow 32 bits.
    static qint64 PossibleCombinations(qint64 forages, qint64 energies, qint64 proteins);

    // Pearson square: shares of two values that blend to the target. Succeeds
    // only when the target lies strictly between the two values; otherwise the
    // shares are left as they were.
    static bool Pearson(double target, double value1, double value2, double &share1, double &share2);
    static bool PearsonPossible(double target, double value1, double value2);

    // Fine-tune iterations run by the last three-feed combination (for tests).
    int LastFineTuneIterations() const { return m_lastIterations; }

    // The text form of a number kept in the fine-tune's energy history.
    static std::string EnergyText(double value);

    struct Work;
    struct RunSetup;
    struct Candidate;

private:
    void GetFltFeedSequence();
    bool AllFixSelection() const;
    bool prepareRun(RunSetup &run);
    void NRCFixFeedOnly(const RunSetup &run, RationDict &result);
    void NRCBalanceSingle(const RunSetup &run, const Candidate &f1, RationDict &result,
                          const clsRationSheep *&made);
    bool NRCBalanceDouble(const RunSetup &run, const Candidate &f1, const Candidate &f2, RationDict &result,
                          const clsRationSheep *&made);
    void NRCBalanceTriple(const RunSetup &run, const Candidate &f1, const Candidate &f2, const Candidate &f3,
                          RationDict &result);

    // Proportioning on the engine's working values.
    bool NRCDoubleOnEnergy(const RunSetup &run, Work &forage, Work &energy) const;
    bool NRCDoubleOnProtein(const RunSetup &run, Work &c1, Work &c2) const;
    bool NRCTripleFineTune(const RunSetup &run, Work &forage, Work &energy, Work &protein);

    RationPtr makeRation(const RunSetup &run, qsizetype fltCount) const;
    struct FeedBlock;
    FeedPtr localCopy(const FeedBlock &block, int index, const FeedPtr &source, const Work &work) const;

    std::shared_ptr<clsNRCSheep> m_animal;
    std::shared_ptr<CandidateDict> m_forageFlt;
    std::shared_ptr<CandidateDict> m_energyFlt;
    std::shared_ptr<CandidateDict> m_proteinFlt;
    std::shared_ptr<FixDict> m_feedFix;
    std::shared_ptr<CandidateDict> m_fltLevel1;
    std::shared_ptr<CandidateDict> m_fltLevel2;
    std::shared_ptr<CandidateDict> m_fltLevel3;
    qint64 m_possibleCombo = 0;
    bool m_cancelledByUser = false;
    int m_lastIterations = 0;
    ProgressFactory m_progressFactory;

    // Best case of the current fine-tune.
    double m_bestConcEM = 0;
    std::string m_energyHistory;
};
