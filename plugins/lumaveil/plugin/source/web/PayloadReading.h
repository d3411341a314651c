#pragma once

#include <juce_core/juce_core.h>

// Lenient readings of page payloads. An absent or null value reads as 0 or false, an object or array as 0 (and true
// as a bool); a number is truncated toward zero and a text read by its leading decimal integer ("true" and "yes"
// also read as true). Values beyond the range of an int saturate instead of wrapping.
int readInt (const juce::var& value);
bool readBool (const juce::var& value);
