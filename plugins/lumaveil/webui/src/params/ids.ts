// The plug-in's 31 parameters, in host order.
export const PARAM_IDS = [
  "mix", "dimension", "expanse", "timbre", "ascend", "descend", "drive", "somnar", "shimmer", "input_gain",
  "output_gain", "mod_depth", "mod_rate", "diffusion", "damping", "hpf_freq", "lpf_freq", "early_mod",
  "ducking_amount", "tilt_eq", "hiss", "saturation", "gate", "wow_rate", "wow_rnd", "filter_path", "somnar_path",
  "shimmer_path", "char_pos", "derez", "char_order",
] as const;

export type ParamId = (typeof PARAM_IDS)[number];

// The parameters the host cannot automate: they keep their relays, but the page shows no control for them.
export const HIDDEN_PARAMS: readonly ParamId[] = ["timbre", "early_mod", "saturation", "gate", "wow_rate", "somnar_path"];
