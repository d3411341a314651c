#pragma once

#include <juce_core/juce_core.h>

// Whether a path names a regular file (or a link to one), asked before the file is opened, so that a FIFO or a
// device cannot block or feed the tool.
bool isRegularFile (const juce::File& file);
