#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <exception>

// What a failing step throws: a numeric code, a description and the name of
// the component that raised it. Any std::exception that escapes a step counts
// as a failure too (see Failure::from).
struct Failure : std::exception
{
    qint32 number = 0;
    QString description;
    QString source;

    Failure() = default;
    Failure(qint32 num, QString desc, QString src = QStringLiteral("Ruvanta"));

    const char *what() const noexcept override;

    // The failure that a caught exception stands for.
    static Failure from(const std::exception &e);

    // Common codes raised by the program's own conversions and look-ups.
    static Failure TypeMismatch(const QString &detail = {});   // 13
    static Failure Overflow(const QString &detail = {});       // 6
    static Failure InvalidCall(const QString &detail = {});    // 5
    static Failure NotFound(const QString &detail = {});       // 3265: no such field

    // The failure being handled: set by the error trap before it calls the
    // reporter, which reads it (the reporter takes no failure argument).
    static void setCurrent(const Failure &f);
    static const Failure &current();
    static void clearCurrent();

private:
    mutable QByteArray m_what;
};

// Codes shared across the program.
namespace FailureCode {
inline constexpr qint32 InvalidCall = 5;
inline constexpr qint32 Overflow = 6;
inline constexpr qint32 SubscriptOutOfRange = 9;
inline constexpr qint32 TypeMismatch = 13;
inline constexpr qint32 KeyExists = 457;
inline constexpr qint32 FieldNotFound = 3265;
inline constexpr qint32 NoCurrentRecord = 3021;
inline constexpr qint32 ObjectClosed = 3704;
inline constexpr qint32 NotUpdatable = 3251;
inline constexpr qint32 DialogCancelled = 32755;  // a cancelled file dialog
}
