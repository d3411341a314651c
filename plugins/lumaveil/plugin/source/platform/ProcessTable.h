#pragma once

// What the browser data folder's clean-up asks the system about processes.
class ProcessTable
{
public:
    virtual ~ProcessTable() = default;

    virtual int currentProcessId() const = 0;

    // True unless the system says that no process has this id: one that cannot be queried counts as alive.
    virtual bool isAlive (int processId) const = 0;
};

// The running system's process table.
const ProcessTable& systemProcessTable();
