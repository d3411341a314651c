#pragma once

#include <array>

// The 31 parameter ids in host order: the editor keeps one slider relay per id, switches and hidden ones included.
inline constexpr std::array<const char*, 31> editorParameterIds {
    "mix",        "dimension",   "expanse",     "timbre",       "ascend",         "descend",   "drive",
    "somnar",     "shimmer",     "input_gain",  "output_gain",  "mod_depth",      "mod_rate",  "diffusion",
    "damping",    "hpf_freq",    "lpf_freq",    "early_mod",    "ducking_amount", "tilt_eq",   "hiss",
    "saturation", "gate",        "wow_rate",    "wow_rnd",      "filter_path",    "somnar_path", "shimmer_path",
    "char_pos",   "derez",       "char_order",
};
