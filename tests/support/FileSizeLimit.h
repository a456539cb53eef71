#pragma once

#include <QtGlobal>
#include <csignal>
#include <sys/resource.h>

namespace ruvtest {

// A write that stops partway, as on a full disk: while this object lives, no
// file of the test program may grow past a size, and a write beyond it fails
// ("File too large") instead of raising the signal that would end the
// program. The limit binds every user, root too (unlike folder permissions).
// The previous limit and signal handling come back when the object goes.
// Everything the program writes meanwhile is bound, so a test holds it only
// around the one step that should fail.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 maxFileSize);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the limit could not be set: the test cannot show anything then.
    bool isValid() const { return m_valid; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_valid = false;
};

} // namespace ruvtest
