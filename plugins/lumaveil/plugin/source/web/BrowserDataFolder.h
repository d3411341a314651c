#pragma once

#include "platform/ProcessTable.h"

#include <juce_core/juce_core.h>

#include <optional>

// The process id that a folder of the browser data folder's base is named after: decimal digits only, without a
// leading zero or sign, within the range of a process id.
std::optional<int> processIdFromFolderName (const juce::String& name);

// This process's browser data folder under the given temporary directory, created when missing, after removing the
// folders of processes that have ended. A missing temporary directory is left alone: nothing is created or removed.
juce::File browserDataFolderIn (const juce::File& temporaryDirectory, const ProcessTable& processes);

// The same under the system's temporary directory, for the running process.
juce::File webViewUserDataFolder();
