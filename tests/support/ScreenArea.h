#pragma once

#include <QJsonObject>

namespace ruvtest {

// Gives the offscreen test screen another size while it lives, then its
// former one. The whole screen is the area for windows there, at the origin.
// Throws std::runtime_error, failing the test, on another platform.
class ScreenArea
{
public:
    ScreenArea(int width, int height);
    ~ScreenArea();
    ScreenArea(const ScreenArea &) = delete;
    ScreenArea &operator=(const ScreenArea &) = delete;

private:
    QJsonObject m_before;
};

} // namespace ruvtest
