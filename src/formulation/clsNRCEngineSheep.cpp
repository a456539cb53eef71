#include "formulation/clsNRCEngineSheep.h"

#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/EngineNumberText.h"
#include "formulation/clsRationSheep.h"
#include "foundation/ErrorTrap.h"
#include "platform/Failure.h"
#include "foundation/IProgress.h"
#include "foundation/clsProgress.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

// The engine proportions on plain working values (Work) that mirror the
// floating feed copies, in exactly the order of operations the ration's sums
// use, and builds the ration and its feed copies only for a combination that
// succeeds and whose key is new. The requirement values and the fixed feeds'
// figures are read once per run: they cannot change while the main window
// is disabled for the run, and each read of an adjuster opens the settings.
// For the same reason each candidate's part of the combination keys is built
// once per run, so a combination only joins prepared parts.

namespace {

const QString kModule = QStringLiteral("clsNRCEngineSheep");
const QString kForage = QStringLiteral("Forage");
const QString kEnergy = QStringLiteral("Energy");
const QString kProtein = QStringLiteral("Protein");

constexpr int kMaxFineTuneIterations = 2000;

inline double orZero(const OptDouble &v) { return v ? *v : 0.0; }

inline bool pearsonPossible(double target, double value1, double value2)
{
    return (value2 - target > 0) != (value1 - target > 0);
}

inline bool pearson(double target, double value1, double value2, double &share1, double &share2)
{
    if (!pearsonPossible(target, value1, value2))
        return false;
    const double d1 = std::fabs(value2 - target);
    const double d2 = std::fabs(value1 - target);
    if (d1 > 0 && d2 > 0) {
        share1 = d1 / (d1 + d2);
        share2 = d2 / (d2 + d1);
        return true;
    }
    return false;
}

enum class FeedKind { Forage, Energy, Protein, Other };

FeedKind kindOf(const QString &feedType)
{
    if (feedType == kForage)
        return FeedKind::Forage;
    if (feedType == kEnergy)
        return FeedKind::Energy;
    if (feedType == kProtein)
        return FeedKind::Protein;
    return FeedKind::Other;
}

// A combination key from its prepared parts, in one allocation.
QString joinKey(const QString *const *parts, size_t count)
{
    qsizetype n = 0;
    for (size_t i = 0; i < count; ++i)
        n += parts[i]->size();
    QString key(n, Qt::Uninitialized);
    QChar *out = key.data();
    for (size_t i = 0; i < count; ++i) {
        std::copy_n(parts[i]->constData(), parts[i]->size(), out);
        out += parts[i]->size();
    }
    return key;
}
QString joinKey(std::initializer_list<const QString *> parts)
{
    return joinKey(parts.begin(), parts.size());
}

// A table requirement that is absent makes the comparison false.
inline bool fallsShort(const OptDouble &supply, const OptDouble &requirement)
{
    return requirement && orZero(supply) < *requirement;
}

void appendKeyPart(QString &key, const QString &feedType, const char *role, qint32 feedID)
{
    char id[16];
    const auto end = std::to_chars(id, id + sizeof id, feedID).ptr;
    key += feedType;
    key += QLatin1Char('-');
    key += QLatin1String(role);
    key += QLatin1String(id, end);
    key += QLatin1Char('|');
}

} // namespace

// Working values of one floating feed of the combination being proportioned.
struct clsNRCEngineSheep::Work
{
    const FeedPtr *source = nullptr;
    double EM = 0;         // absent counts as 0
    double CP = 0;
    bool hasEM = false;    // the ration's SumConcEM skips a feed without EM
    double PropIntake = 0;
    double PropFltIntake = 0;
    double QtyDM = 0;

    explicit Work(const Candidate &c);
    const QString &FeedType() const { return (*source)->FeedType(); }
    qint32 FeedID() const { return (*source)->FeedID(); }
};

// What every candidate ration of one run is given (the common set-up), and
// the figures of the fixed feeds that the proportioning reads.
struct clsNRCEngineSheep::RunSetup
{
    double intake = 0;
    double intakeAboveFix = 0;
    double fixProp = 0;
    double fltProp = 0;
    double aboveFixE = 0;
    double aboveFixP = 0;
    double dmiAdj = 0;
    double fixQtyDM = 0;
    OptDouble fixConcEM;   // fixed feeds' part of the ration's SumConcEM
    OptDouble reqEM;       // table requirements for the go-on tests
    OptDouble reqCP;
    QString fixKey;        // fixed feeds' part of every combination key

    // The six-decimal test of the floating energy against aboveFixE, made
    // once for the run.
    const EngineNumberText::SixDecimalMatch &energyTarget() const
    {
        if (!m_energyTarget)
            m_energyTarget.emplace(aboveFixE);
        return *m_energyTarget;
    }

private:
    mutable std::optional<EngineNumberText::SixDecimalMatch> m_energyTarget;
};

// A floating candidate as the walk sees it: the record and its part of every
// combination key it enters.
struct clsNRCEngineSheep::Candidate
{
    const FeedPtr *feed = nullptr;
    QString keyPart;
    FeedKind kind = FeedKind::Other;
    // The values the proportioning reads, taken once for the run.
    double EM = 0;         // absent counts as 0
    double CP = 0;
    bool hasEM = false;

    explicit Candidate(const FeedPtr &f) : feed(&f), kind(kindOf(f->FeedType()))
    {
        keyPart.reserve(24);
        appendKeyPart(keyPart, f->FeedType(), "Flt", f->FeedID());
        const OptDouble em = f->EM();
        EM = orZero(em);
        hasEM = em.has_value();
        CP = orZero(f->CP());
    }
    const QString &FeedType() const { return (*feed)->FeedType(); }
    // Whether the two are of one feed type (the texts compared only for a
    // type outside the three floating ones).
    bool sameType(const Candidate &o) const
    {
        if (kind != FeedKind::Other || o.kind != FeedKind::Other)
            return kind == o.kind;
        return FeedType() == o.FeedType();
    }
};

clsNRCEngineSheep::Work::Work(const Candidate &c) : source(c.feed), EM(c.EM), CP(c.CP), hasEM(c.hasEM) {}

clsNRCEngineSheep::clsNRCEngineSheep()
    : m_progressFactory([] { return std::unique_ptr<IProgress>(std::make_unique<clsProgress>()); })
{
}

clsNRCEngineSheep::~clsNRCEngineSheep()
{
    m_animal.reset();
    m_forageFlt.reset();
    m_energyFlt.reset();
    m_proteinFlt.reset();
    m_feedFix.reset();
    m_fltLevel1.reset();
    m_fltLevel2.reset();
    m_fltLevel3.reset();
}

qint64 clsNRCEngineSheep::PossibleCombinations(qint64 forages, qint64 energies, qint64 proteins)
{
    qint64 levels[3] = {0, 0, 0};
    int n = 0;
    for (qint64 c : {forages, energies, proteins})
        if (c > 0)
            levels[n++] = c;
    return levels[0] * (1 + levels[1] * (1 + levels[2]));
}

bool clsNRCEngineSheep::PearsonPossible(double target, double value1, double value2)
{
    return pearsonPossible(target, value1, value2);
}

bool clsNRCEngineSheep::Pearson(double target, double value1, double value2, double &share1, double &share2)
{
    return pearson(target, value1, value2, share1, share2);
}

std::string clsNRCEngineSheep::EnergyText(double value)
{
    // Shortest general form with at most 15 significant digits.
    char buf[48];
    return std::string(buf, EngineNumberText::General15(value, buf));
}

void clsNRCEngineSheep::GetFltFeedSequence()
{
    m_fltLevel1 = m_forageFlt;
    m_fltLevel2 = m_energyFlt;
    m_fltLevel3 = m_proteinFlt;
    if (!m_forageFlt) {
        m_fltLevel1 = m_energyFlt;
        m_fltLevel2 = m_proteinFlt;
        m_fltLevel3.reset();
    }
    if (!m_fltLevel1) {
        m_fltLevel1 = m_proteinFlt;
        m_fltLevel2.reset();
        m_fltLevel3.reset();
    }
    if (!m_fltLevel2 && m_fltLevel3) {
        m_fltLevel2 = m_proteinFlt;
        m_fltLevel3.reset();
    }
}

bool clsNRCEngineSheep::AllFixSelection() const { return !m_fltLevel1 && !m_fltLevel2 && !m_fltLevel3; }

// The common set-up (intake split, fixed feeds' shares, requirements above the
// fixed feeds), done once: every ration of the run gets the same values.
bool clsNRCEngineSheep::prepareRun(RunSetup &run)
{
    {
        ErrorTrap trap(kModule, QStringLiteral("SetIntake"));
        if (!trap.step([&] {
                run.dmiAdj = m_animal ? m_animal->DMIAdj() : 0.0;
                run.fixQtyDM = 0;
                if (m_feedFix)
                    for (const auto &e : *m_feedFix)
                        run.fixQtyDM = run.fixQtyDM + e.second->QtyDM();
                if (run.fixQtyDM > run.dmiAdj) {
                    run.intake = run.fixQtyDM;
                    run.intakeAboveFix = 0;
                } else {
                    run.intake = run.dmiAdj;
                    run.intakeAboveFix = run.dmiAdj - run.fixQtyDM;
                }
            }))
            return false;
    }
    {
        ErrorTrap trap(kModule, QStringLiteral("SetFixFeedProp"));
        if (m_feedFix)
            for (const auto &e : *m_feedFix) {
                clsFeedSheep &f = *e.second;
                if (!trap.step([&] {
                        if (run.intake == 0)
                            throw Failure(11, QStringLiteral("Division by zero"), kModule);
                        f.setPropIntake(f.QtyDM() / run.intake);
                    }))
                    return false;
            }
    }
    {
        ErrorTrap trap(kModule, QStringLiteral("SetReqAboveFix"));
        double e = 0, p = 0;
        if (m_feedFix)
            for (const auto &entry : *m_feedFix) {
                const clsFeedSheep &f = *entry.second;
                e = e + f.QtyDM() * orZero(f.EM());
                p = p + (orZero(f.CP()) / 100) * (1000 * f.QtyDM());
            }
        const OptDouble eAdj = m_animal ? m_animal->EAdj() : OptDouble(0.0);
        const OptDouble pAdj = m_animal ? m_animal->PAdj() : OptDouble(0.0);
        run.aboveFixE = 0;
        run.aboveFixP = 0;
        if (!trap.step([&] {
                if (!eAdj)
                    throw Failure(94, QStringLiteral("Invalid use of Null: energy requirement"), kModule);
                run.aboveFixE = *eAdj - e;
            }))
            return false;
        if (!trap.step([&] {
                if (!pAdj)
                    throw Failure(94, QStringLiteral("Invalid use of Null: protein requirement"), kModule);
                run.aboveFixP = *pAdj - p;
            }))
            return false;
        if (run.aboveFixE < 0)
            run.aboveFixE = 0;
        if (run.aboveFixP < 0)
            run.aboveFixP = 0;
    }
    run.fixProp = 0;
    run.fixConcEM.reset();
    if (m_feedFix)
        for (const auto &e : *m_feedFix) {
            const clsFeedSheep &f = *e.second;
            run.fixProp = run.fixProp + f.PropIntake();
            if (const OptDouble em = f.EM()) {
                const double term = *em * f.PropIntake();
                run.fixConcEM = run.fixConcEM ? *run.fixConcEM + term : term;
            }
            appendKeyPart(run.fixKey, f.FeedType(), "Fix", f.FeedID());
        }
    run.fltProp = 1 - run.fixProp;
    if (run.fltProp < 0)
        run.fltProp = 0;
    if (m_animal) {
        run.reqEM = m_animal->EM();
        run.reqCP = m_animal->CP();
    }
    return true;
}

clsNRCEngineSheep::RationPtr clsNRCEngineSheep::makeRation(const RunSetup &run, qsizetype fltCount) const
{
    auto r = std::make_shared<clsRationSheep>();
    // The floating feeds' slots in one allocation rather than one per feed.
    if (fltCount > 0)
        r->FltFeeds()->Reserve(fltCount);
    r->setIntake(run.intake);
    r->setIntakeAboveFix(run.intakeAboveFix);
    r->setFixProp(run.fixProp);
    r->setFltProp(run.fltProp);
    r->setAboveFixE(run.aboveFixE);
    r->setAboveFixP(run.aboveFixP);
    r->setAnimal(m_animal);
    r->setFixFeeds(m_feedFix);
    return r;
}

// The copies of one ration's floating feeds, made in one allocation: they
// live and die with the ration.
struct clsNRCEngineSheep::FeedBlock
{
    std::shared_ptr<void> owner;
    clsFeedSheep *feeds = nullptr;

    explicit FeedBlock(qsizetype count)
    {
        switch (count) {
        case 1: make<1>(); break;
        case 2: make<2>(); break;
        default: make<3>(); break;
        }
    }
    template <size_t N>
    void make()
    {
        auto block = std::make_shared<std::array<clsFeedSheep, N>>();
        feeds = block->data();
        owner = std::move(block);
    }
};

// The engine's own copy of a floating candidate: every value but IFN,
// shared with the candidate until either changes, and the working values
// worked out for it.
clsNRCEngineSheep::FeedPtr clsNRCEngineSheep::localCopy(const FeedBlock &block, int index, const FeedPtr &source,
                                                        const Work &work) const
{
    clsFeedSheep &c = block.feeds[index];
    c.CopyValuesFrom(*source);
    c.setQtyDM(work.QtyDM);
    c.setPropIntake(work.PropIntake);
    c.setPropFltIntake(work.PropFltIntake);
    return FeedPtr(block.owner, &c);
}

void clsNRCEngineSheep::NRCFixFeedOnly(const RunSetup &run, RationDict &result)
{
    ErrorTrap trap(kModule, QStringLiteral("NRCFixFeedOnly"));
    trap.step([&] { result.TryAdd(run.fixKey, makeRation(run, 0)); });
}

// Each builder adds its ration under its combination key unless the result
// holds that key already; then nothing is added and 'made' keeps the ration
// it pointed at (the walk reads the last ration made at each level).
void clsNRCEngineSheep::NRCBalanceSingle(const RunSetup &run, const Candidate &f1, RationDict &result,
                                         const clsRationSheep *&made)
{
    ErrorTrap trap(kModule, QStringLiteral("NRCBalanceSingle"));
    trap.step([&] {
        if (!(run.intakeAboveFix > 0))
            return;
        Work c(f1);
        c.QtyDM = run.intakeAboveFix;
        c.PropIntake = c.QtyDM / run.intake;
        RationPtr r = makeRation(run, 1);
        r->FltFeeds()->Add(c.FeedType(), localCopy(FeedBlock(1), 0, *f1.feed, c));
        if (result.TryAdd(joinKey({&f1.keyPart, &run.fixKey}), r))
            made = r.get();
    });
}

bool clsNRCEngineSheep::NRCBalanceDouble(const RunSetup &run, const Candidate &f1, const Candidate &f2,
                                         RationDict &result, const clsRationSheep *&made)
{
    bool ok = false;
    ErrorTrap trap(kModule, QStringLiteral("NRCBalanceDouble"));
    trap.step([&] {
        if (!(run.intakeAboveFix > 0))
            return;
        // Two feeds of one type cannot both be entries of the ration.
        if (f1.sameType(f2))
            return;
        Work c1(f1), c2(f2);
        if (m_forageFlt && m_energyFlt) {
            Work *forage = f1.kind == FeedKind::Forage ? &c1 : f2.kind == FeedKind::Forage ? &c2 : nullptr;
            Work *energy = f1.kind == FeedKind::Energy ? &c1 : f2.kind == FeedKind::Energy ? &c2 : nullptr;
            if (!forage || !energy)
                return;
            ok = NRCDoubleOnEnergy(run, *forage, *energy);
        } else {
            ok = NRCDoubleOnProtein(run, c1, c2);
        }
        if (!ok)
            return;
        RationPtr r = makeRation(run, 2);
        FixDict &flt = *r->FltFeeds();
        const FeedBlock copies(2);
        flt.Add(c1.FeedType(), localCopy(copies, 0, *f1.feed, c1));
        flt.Add(c2.FeedType(), localCopy(copies, 1, *f2.feed, c2));
        if (result.TryAdd(joinKey({&f1.keyPart, &f2.keyPart, &run.fixKey}), r))
            made = r.get();
    });
    return ok;
}

void clsNRCEngineSheep::NRCBalanceTriple(const RunSetup &run, const Candidate &f1, const Candidate &f2,
                                         const Candidate &f3, RationDict &result)
{
    ErrorTrap trap(kModule, QStringLiteral("NRCBalanceTriple"));
    trap.step([&] {
        if (!(run.intakeAboveFix > 0))
            return;
        Work cF(f1), cE(f2), cP(f3);
        if (!NRCTripleFineTune(run, cF, cE, cP))
            return;
        // A feed whose share came out as 0 leaves the ration.
        struct Entry
        {
            const QString *slot;
            const Candidate *source;
            Work *work;
        };
        const Entry entries[3] = {{&kForage, &f1, &cF}, {&kEnergy, &f2, &cE}, {&kProtein, &f3, &cP}};
        const QString *parts[4];
        qsizetype kept = 0;
        for (const Entry &e : entries)
            if (e.work->PropIntake != 0)
                parts[kept++] = &e.source->keyPart;
        parts[kept] = &run.fixKey;
        const QString k = joinKey(parts, size_t(kept) + 1);
        if (result.Exists(k))
            return;
        RationPtr r = makeRation(run, kept);
        FixDict &flt = *r->FltFeeds();
        const FeedBlock copies(kept);
        int index = 0;
        for (const Entry &e : entries)
            if (e.work->PropIntake != 0)
                flt.Add(*e.slot, localCopy(copies, index++, *e.source->feed, *e.work));
        result.Add(k, r);
    });
}

bool clsNRCEngineSheep::NRCDoubleOnEnergy(const RunSetup &run, Work &F, Work &E) const
{
    const double t = run.aboveFixE / run.intakeAboveFix;
    bool ok = false;
    double p1 = 0, p2 = 0;
    if (pearson(t, F.EM, E.EM, p1, p2)) {
        F.PropIntake = p1 - p1 * run.fixProp;
        E.PropIntake = p2 - p2 * run.fixProp;
        ok = F.PropIntake > 0 && E.PropIntake > 0;
    }
    F.QtyDM = run.intake * F.PropIntake;
    E.QtyDM = run.intake * E.PropIntake;
    return ok;
}

bool clsNRCEngineSheep::NRCDoubleOnProtein(const RunSetup &run, Work &c1, Work &c2) const
{
    const double t = run.aboveFixP / (run.intakeAboveFix * 1000);
    bool ok = false;
    double p1 = 0, p2 = 0;
    if (pearson(t, c1.CP / 100, c2.CP / 100, p1, p2)) {
        c1.PropIntake = p1 - p1 * run.fixProp;
        c2.PropIntake = p2 - p2 * run.fixProp;
        ok = c1.PropIntake > 0 && c2.PropIntake > 0;
    }
    c1.QtyDM = c1.PropIntake * run.intake;
    c2.QtyDM = c2.PropIntake * run.intake;
    return ok;
}

// Forage and energy supplement by Pearson square on the energy density still
// needed beside the protein feed, then the protein feed blended in to reach
// the protein concentration, repeated until the floating energy meets the
// target to six decimals, a floating energy repeats, or 2000 iterations ran.
// Returns false when the combination cannot be proportioned: the protein feed
// would need a share below 0 or above 1 (it lies below the protein the
// floating part needs, or below what the forage and energy already carry), or
// a step would divide by zero.
bool clsNRCEngineSheep::NRCTripleFineTune(const RunSetup &run, Work &F, Work &E, Work &P)
{
    double recF = 0, recE = 0, recP = 0;
    P.QtyDM = 0;
    const double intake = run.intake;
    const double above = run.intakeAboveFix;
    const double fltProp = run.fltProp;
    const double t = run.aboveFixE / above;
    const double proteinTarget = run.aboveFixP / 1000 / above;
    const EngineNumberText::SixDecimalMatch& meetsEnergy = run.energyTarget();

    int i = 0;
    m_lastIterations = 0;
    while (i != kMaxFineTuneIterations) {
        ++m_lastIterations;
        // PearsonFEAboveP
        const double q = P.QtyDM;
        const double denom = above - q;
        if (denom == 0)
            return false;
        const double tFE = (run.aboveFixE - q * P.EM) / denom;
        double a = 0, b = 0;
        if (pearson(tFE, F.EM, E.EM, a, b)) {
            F.PropFltIntake = a / (a + b);
            E.PropFltIntake = b / (a + b);
            F.PropIntake = fltProp * F.PropFltIntake;
            E.PropIntake = fltProp * E.PropFltIntake;
            F.QtyDM = intake * F.PropIntake;
            E.QtyDM = intake * E.PropIntake;
        } else {
            F.PropFltIntake = 1;
            E.PropFltIntake = 0;
            F.PropIntake = fltProp * F.PropFltIntake;
            E.PropIntake = fltProp * E.PropFltIntake;
            F.QtyDM = above * F.PropFltIntake;
            E.QtyDM = above * E.PropFltIntake;
        }
        P.PropFltIntake = 0;
        P.PropIntake = 0;
        P.QtyDM = 0;

        // NRCIntroduceProtein
        const double c = (((0.0 + F.CP * F.PropFltIntake) + E.CP * E.PropFltIntake) + P.CP * P.PropFltIntake) / 100;
        const double gap = proteinTarget - c;
        const double diff = P.CP / 100 - c;
        if (gap > 0) {
            if (diff == 0)
                return false;
            const double x = gap / diff;
            if (x < 0 || x > 1)
                return false;
            P.PropFltIntake = x;
            F.PropFltIntake = F.PropFltIntake - x * F.PropFltIntake;
            E.PropFltIntake = E.PropFltIntake - x * E.PropFltIntake;
            F.PropIntake = fltProp * F.PropFltIntake;
            E.PropIntake = fltProp * E.PropFltIntake;
            P.PropIntake = fltProp * P.PropFltIntake;
            F.QtyDM = intake * F.PropIntake;
            E.QtyDM = intake * E.PropIntake;
            P.QtyDM = intake * P.PropIntake;
        }

        // BackupBestCase
        if (recF == 0 && recE == 0 && recP == 0) {
            m_bestConcEM = 0;
            m_energyHistory.clear();
        }
        const double s = ((0.0 + F.EM * F.QtyDM) + E.EM * E.QtyDM) + P.EM * P.QtyDM;
        // Met to six decimals: the loop ends, and the text this iteration
        // would add to the history is read by nobody (the next fine-tune
        // starts a history of its own).
        if (meetsEnergy(s))
            break;
        char sBuf[48];
        const std::string_view sText(sBuf, EngineNumberText::General15(s, sBuf));
        bool exitLoop = false;
        if (m_energyHistory.find(sText) != std::string::npos) {
            exitLoop = true;
        } else {
            OptDouble concEM = run.fixConcEM;
            for (const Work *w : {&F, &E, &P})
                if (w->hasEM) {
                    const double term = w->EM * w->PropIntake;
                    concEM = concEM ? *concEM + term : term;
                }
            if (std::fabs(orZero(concEM) - t) < std::fabs(m_bestConcEM - t)) {
                m_bestConcEM = orZero(concEM);
                recF = F.PropFltIntake;
                recE = E.PropFltIntake;
                recP = P.PropFltIntake;
            }
        }
        m_energyHistory += sText;
        if (exitLoop)
            break;
        ++i;
    }
    return true;
}

std::shared_ptr<clsNRCEngineSheep::RationDict> clsNRCEngineSheep::Balance()
{
    auto result = std::make_shared<RationDict>();
    ErrorTrap trap(kModule, QStringLiteral("Balance"));
    std::unique_ptr<IProgress> progress;

    trap.step([&] { GetFltFeedSequence(); });
    {
        // InitProgress
        ErrorTrap init(kModule, QStringLiteral("InitProgress"));
        init.step([&] {
            progress = m_progressFactory ? m_progressFactory() : nullptr;
            if (!progress)
                progress = std::make_unique<NullProgress>();
            progress->setProgressType(QStringLiteral("Engine"));
            if (m_possibleCombo > 0)
                progress->setMax(m_possibleCombo);
            progress->Refresh(0);
        });
        if (!progress)
            progress = std::make_unique<NullProgress>();
    }

    RunSetup run;
    const bool ready = prepareRun(run);
    const bool fixOnly = AllFixSelection() || run.fixQtyDM >= run.dmiAdj;

    if (ready && fixOnly) {
        NRCFixFeedOnly(run, *result);
    } else if (ready) {
        trap.step([&] {
            RationDict &res = *result;
            IProgress &pg = *progress;
            const auto candidates = [](const std::shared_ptr<CandidateDict> &level) {
                std::vector<Candidate> out;
                if (level) {
                    out.reserve(size_t(level->Count()));
                    for (const auto &e : *level)
                        out.emplace_back(e.second);
                }
                return out;
            };
            const std::vector<Candidate> level1 = candidates(m_fltLevel1);
            const std::vector<Candidate> level2 = candidates(m_fltLevel2);
            const std::vector<Candidate> level3 = candidates(m_fltLevel3);
            // Room for the rations the walk can make (within reason), so the
            // result never rehashes its keys while it fills.
            res.Reserve(qsizetype(std::min<qint64>(
                PossibleCombinations(qint64(level1.size()), qint64(level2.size()), qint64(level3.size())), 1 << 16)));
            const bool l2 = m_fltLevel2 != nullptr;
            const bool l3 = m_fltLevel3 != nullptr;
            const qint64 n2 = qint64(level2.size());
            const qint64 n3 = qint64(level3.size());
            auto cancelled = [&pg] {
                pg.ProcessEvents();
                return pg.Cancel();
            };
            // The last ration made at level 1 and at level 2 (the ration
            // under the key of the last combination that was added).
            const clsRationSheep *single = nullptr;
            const clsRationSheep *pair = nullptr;
            for (const Candidate &c1 : level1) {
                if (cancelled())
                    return;
                pg.Refresh(1);
                NRCBalanceSingle(run, c1, res, single);
                if (!l2)
                    continue;
                const bool singleShort = single && (fallsShort(single->SumQtyEM(), run.reqEM)
                                                    || fallsShort(single->SumQtyCP(), run.reqCP));
                if (!singleShort) {
                    // Pairs and triples skipped all the same count as steps.
                    pg.Refresh(n2 * (1 + n3));
                    continue;
                }
                for (const Candidate &c2 : level2) {
                    if (cancelled())
                        return;
                    pg.Refresh(1);
                    if (!NRCBalanceDouble(run, c1, c2, res, pair))
                        pair = single;
                    if (!l3)
                        continue;
                    if (pair && fallsShort(pair->SumQtyCP(), run.reqCP)) {
                        for (const Candidate &c3 : level3) {
                            if (cancelled())
                                return;
                            pg.Refresh(1);
                            NRCBalanceTriple(run, c1, c2, c3, res);
                        }
                    } else {
                        pg.Refresh(n3);
                    }
                }
            }
        });
    }

    m_cancelledByUser = progress->Cancel();
    progress.reset();
    return result;
}
