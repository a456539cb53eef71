/*
 * Evaluates an adviser's scale against one ration's measures. RefValue turns a reference into a
 * number from the four requirement levels or the cap; Judge first checks that every reference and
 * concentration the scale reads is present and positive, then tries the bands in order and returns
 * the index of the first whose conditions all hold.
 */
#include "expert/ExpertScale.h"

namespace ExpertScale {

namespace {

// Index 0 to 3 holds the minimum, requirement, maximum and toxic level, as RefValue reads them.
OptDouble level(const Measures &m, int index) { return m.levels[size_t(index)]; }

template <typename T>
bool compare(T measure, Cmp cmp, T limit)
{
    switch (cmp) {
    case Cmp::Lt:
        return measure < limit;
    case Cmp::Le:
        return measure <= limit;
    case Cmp::Gt:
        return measure > limit;
    case Cmp::Ge:
        return measure >= limit;
    }
    // Reached only for a value outside the four enumerators.
    return false;
}

} // namespace

OptDouble RefValue(Ref ref, const Measures &m)
{
    switch (ref) {
    case Ref::One:
        return 1.0;
    case Ref::Min:
        return level(m, 0);
    case Ref::Req:
        return level(m, 1);
    case Ref::Max:
        return level(m, 2);
    case Ref::Tox:
        return level(m, 3);
    // Max 2 and Tox 6 give 2 + 4 x 0.5 = 4.
    case Ref::Mid: {
        const OptDouble max = level(m, 2), tox = level(m, 3);
        if (!max || !tox)
            return std::nullopt;
        // The difference first, then halved, then added to the maximum.
        return *max + (*tox - *max) * 0.5;
    }
    case Ref::MinLessFifth: {
        const OptDouble min = level(m, 0);
        if (!min)
            return std::nullopt;
        // Min 10 gives 10 - 2 = 8.
        return *min - 0.2 * *min;
    }
    case Ref::Cap:
        return m.cap;
    }
    return std::nullopt;
}

std::optional<int> Judge(const Scale &scale, const Measures &m)
{
    // Every reference and measure the scale reads must be there first: a
    // verdict from a scale with a missing boundary would be a guess.
    for (const Band &b : scale.bands)
        for (const auto &c : b.conditions) {
            if (!c)
                continue;
            const OptDouble r = RefValue(c->ref, m);
            // A reference of zero or less stops the rating too, and so does NaN, since !(NaN > 0)
            // holds.
            if (!r || !(*r > 0))
                return std::nullopt;
            if (c->measure == Measure::Conc && !m.conc)
                return std::nullopt;
        }
    for (int i = 0; i < int(scale.bands.size()); ++i) {
        bool holds = true;
        for (const auto &c : scale.bands[size_t(i)].conditions) {
            if (!c)
                continue;
            // The first loop has already returned if conc or any reference was absent, so both
            // dereferences have values.
            const double measure = c->measure == Measure::Conc ? *m.conc : m.supply;
            const double ref = *RefValue(c->ref, m);
            // Single precision rounds measure, factor and reference to float before multiplying,
            // so a value near a boundary can land on the other side than in double.
            if (scale.precision == Precision::Single)
                holds = compare(float(measure), c->cmp, float(c->factor) * float(ref));
            else
                holds = compare(measure, c->cmp, c->ref == Ref::One ? c->factor : c->factor * ref);
            if (!holds)
                break;
        }
        // A band with no conditions keeps holds true and is chosen.
        if (holds)
            return i;
    }
    return std::nullopt;
}

} // namespace ExpertScale
