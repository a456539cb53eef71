/*
 * Sets RLIMIT_FSIZE for the process and ignores SIGXFSZ, so writes past the size fail with an
 * error, and undoes both on destruction.
 */
#include "support/FileSizeLimit.h"

namespace ruvtest {

FileSizeLimit::FileSizeLimit(qint64 maxFileSize)
{
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, and only within the hard one.
    if (maxFileSize < 0 || ::getrlimit(RLIMIT_FSIZE, &m_previous) != 0 || m_previous.rlim_max < rlim_t(maxFileSize))
        return;
    rlimit limit = m_previous;
    limit.rlim_cur = rlim_t(maxFileSize);
    m_valid = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (m_valid)
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

} // namespace ruvtest
