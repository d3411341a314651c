import { PARAM_DEFAULTS_SCALED } from "../../src/params/table";
import { PARAM_IDS } from "../../src/params/ids";
import type { ParamId } from "../../src/params/ids";

// What the plug-in's relays report for each parameter: its range, as the parameter layout defines it.
export interface RelayRange {
  start: number;
  end: number;
  interval: number;
  skew: number;
}

const linear = (start: number, end: number, interval: number): RelayRange => ({ start, end, interval, skew: 1 });
const skewed = (start: number, end: number, interval: number, skew: number): RelayRange => ({ start, end, interval, skew });
const centred = (start: number, end: number, interval: number, centre: number): RelayRange =>
  skewed(start, end, interval, Math.log(0.5) / Math.log((centre - start) / (end - start)));
const unit = linear(0, 1, 0.001);

export const RELAY_RANGES: Record<ParamId, RelayRange> = {
  mix: skewed(0, 1, 0.001, 0.5),
  dimension: centred(0.5, 5, 0.01, 2),
  expanse: skewed(0, 40, 0.01, 0.5),
  timbre: unit,
  ascend: unit,
  descend: unit,
  drive: unit,
  somnar: unit,
  shimmer: unit,
  // The gains' own range reports 0..1 without interval or skew; the plug-in snaps them to thousandths.
  input_gain: linear(0, 1, 0),
  output_gain: linear(0, 1, 0),
  mod_depth: unit,
  mod_rate: skewed(0, 10, 0.01, 0.4),
  diffusion: unit,
  damping: unit,
  hpf_freq: skewed(30, 1000, 1, 0.35),
  lpf_freq: skewed(500, 20000, 1, 0.35),
  early_mod: unit,
  ducking_amount: unit,
  tilt_eq: linear(-12, 12, 0.01),
  hiss: unit,
  saturation: unit,
  gate: linear(-81, 0, 0.1),
  wow_rate: centred(0, 4, 0.001, 0.1),
  wow_rnd: centred(0, 4, 0.001, 1),
  filter_path: linear(0, 1, 1),
  somnar_path: linear(0, 1, 1),
  shimmer_path: linear(0, 1, 1),
  char_pos: linear(0, 2, 1),
  derez: unit,
  char_order: linear(0, 5, 1),
};

export const HOST_DEFAULTS: Record<ParamId, number> = PARAM_DEFAULTS_SCALED;
export { PARAM_IDS };
