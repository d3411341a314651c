#pragma once

#include "LumaveilProcessor.h"

// A parameter's value in its own units, read and set the way the host and the page see it.
inline float plainValue (LumaveilProcessor& processor, const char* id)
{
    return processor.getValueTreeState().getRawParameterValue (id)->load();
}

inline void setPlainValue (LumaveilProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
