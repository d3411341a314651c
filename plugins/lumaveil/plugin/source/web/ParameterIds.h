#pragma once

#include "ParameterTable.h"

// The 31 parameter ids in host order: the editor keeps one slider relay per id, switches and hidden ones included.
inline constexpr auto editorParameterIds = parameterIds();
