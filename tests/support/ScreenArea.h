#pragma once

#include <QJsonObject>
#include <QRect>

namespace ruvtest {

// Gives the offscreen test screen another place and size while it lives,
// then its former ones. The whole screen is the area for windows there.
// Throws std::runtime_error, failing the test, on another platform.
class ScreenArea
{
public:
    explicit ScreenArea(const QRect &area);
    ~ScreenArea();
    ScreenArea(const ScreenArea &) = delete;
    ScreenArea &operator=(const ScreenArea &) = delete;

private:
    QJsonObject m_before;
};

} // namespace ruvtest
