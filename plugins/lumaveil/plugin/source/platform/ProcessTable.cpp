#include "ProcessTable.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace
{
class PosixProcessTable final : public ProcessTable
{
public:
    int currentProcessId() const override { return (int) getpid(); }

    bool isAlive (int processId) const override
    {
        // Zero and negative ids name process groups, never a single process.
        if (processId <= 0)
            return true;
        // Signal 0 checks for existence only; EPERM means the process exists but belongs to someone else.
        return kill ((pid_t) processId, 0) == 0 || errno != ESRCH;
    }
};
} // namespace

const ProcessTable& systemProcessTable()
{
    static const PosixProcessTable table;
    return table;
}
