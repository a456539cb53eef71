/*
 * Builds the values that failing steps throw and turns other standard exceptions into them. what()
 * formats the source, number and description once into a cached byte array. from() sorts a caught
 * exception by its dynamic type into one of the shared codes. The named factories put a fixed text
 * before an optional detail. One function-local static holds the failure being handled: the error
 * trap writes it with setCurrent and the reporter reads it with current().
 */
#include "platform/Failure.h"

#include <new>
#include <stdexcept>

Failure::Failure(qint32 num, QString desc, QString src)
    : number(num), description(std::move(desc)), source(std::move(src))
{
}

const char *Failure::what() const noexcept
{
    // what() is noexcept, but formatting allocates and can throw; any failure there returns the
    // fixed text below instead.
    try {
        // Built on the first call only and kept in m_what, so the returned pointer stays valid as
        // long as the object. For example, source "Ruvanta", number 13 and description "Type
        // mismatch" give "Ruvanta (13): Type mismatch".
        if (m_what.isEmpty())
            m_what = QStringLiteral("%1 (%2): %3").arg(source).arg(number).arg(description).toUtf8();
        return m_what.constData();
    } catch (...) {
        return "Failure";
    }
}

Failure Failure::from(const std::exception &e)
{
    // A Failure passes through unchanged, keeping its own number and source.
    if (const auto *f = dynamic_cast<const Failure *>(&e))
        return *f;
    const QString text = QString::fromUtf8(e.what());
    // Order matters: out_of_range and invalid_argument are both logic_errors, so they must be
    // tested before the generic logic_error test below. For example, Dictionary's "key not found"
    // out_of_range becomes code 9.
    if (dynamic_cast<const std::out_of_range *>(&e))
        return Failure(FailureCode::SubscriptOutOfRange, text);
    if (dynamic_cast<const std::invalid_argument *>(&e))
        return Failure(FailureCode::TypeMismatch, text);
    if (dynamic_cast<const std::overflow_error *>(&e) || dynamic_cast<const std::range_error *>(&e))
        return Failure(FailureCode::Overflow, text);
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return Failure(7, QStringLiteral("Out of memory"));
    // Only a logic_error whose text mentions "already exists", as Dictionary::Add throws, maps to
    // KeyExists. Any other exception falls through to InvalidCall.
    if (dynamic_cast<const std::logic_error *>(&e) && text.contains(QLatin1String("already exists")))
        return Failure(FailureCode::KeyExists, text);
    return Failure(FailureCode::InvalidCall, text);
}

namespace {
// The detail follows the base text after a colon: "Overflow" with detail "x" gives "Overflow: x".
// An empty detail leaves the base text alone.
QString withDetail(const char *base, const QString &detail)
{
    QString s = QString::fromLatin1(base);
    if (!detail.isEmpty())
        s += QStringLiteral(": ") + detail;
    return s;
}
// A function-local static, built on first use; the whole program shares this one instance.
Failure &currentFailure()
{
    static Failure f;
    return f;
}
} // namespace

Failure Failure::TypeMismatch(const QString &detail)
{
    return Failure(FailureCode::TypeMismatch, withDetail("Type mismatch", detail));
}
Failure Failure::Overflow(const QString &detail)
{
    return Failure(FailureCode::Overflow, withDetail("Overflow", detail));
}
Failure Failure::InvalidCall(const QString &detail)
{
    return Failure(FailureCode::InvalidCall, withDetail("Invalid procedure call or argument", detail));
}
Failure Failure::NotFound(const QString &detail)
{
    return Failure(FailureCode::FieldNotFound,
                   withDetail("Item cannot be found in the collection corresponding to the requested name", detail));
}

void Failure::setCurrent(const Failure &f) { currentFailure() = f; }
const Failure &Failure::current() { return currentFailure(); }
// Resets to a default Failure: number 0 and empty texts.
void Failure::clearCurrent() { currentFailure() = Failure(); }
