#pragma once

#include <QString>

// What the blend dialog tells the window that opened it (the feed library
// window) once a blend was stored.
class IBlendReceiver
{
public:
    virtual ~IBlendReceiver() = default;

    // A new feed was stored: its feed key (FeedID "|" FeedType, e.g.
    // "57|Energy") and its name in the interface language.
    virtual void HandleNewBlend(const QString &feedKey, const QString &description) = 0;
};
