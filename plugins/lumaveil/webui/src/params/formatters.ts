import { CHAR_ORDER_TABLE } from "./charOrder";
import { clamp, fixed, floorShown, roundShown } from "./numbers";

// Each formatter turns a parameter's scaled value into the text the page shows.
export type Formatter = (v: number) => string;

export const pct: Formatter = (v) => `${floorShown(100 * v)}%`;
export const unipolarPctFmt: Formatter = (v) => `${roundShown(100 * v)}%`;
export const mixPct: Formatter = (v) => `${floorShown(100 * Math.sqrt(Math.max(0, v)))}%`;

export const dimensionFmt: Formatter = (v) =>
  v <= 2 ? `${roundShown(50 * v)}%` : `${roundShown(100 + ((v - 2) * 400) / 3)}%`;

export const expanseFmt: Formatter = (v) => {
  if (v < 0.01) return "BYPASSED";
  if (v < 10) return `${fixed(v, 1)}s`;
  return `${Math.floor(v + 0.005)}s`;
};

export const somnarFmt: Formatter = (v) => (v < 0.0015 ? "BYPASSED" : pct(v));

export const hzFmt: Formatter = (v) => (v >= 1000 ? `${fixed(v / 1000, 1)} kHz` : `${floorShown(v)} Hz`);
// The high-pass reads BYPASS at its lowest setting, where the engine still runs a gentle 30 Hz filter.
export const hpfFmt: Formatter = (v) => (v <= 30.5 ? "BYPASS" : hzFmt(v));
export const lpfFmt: Formatter = (v) => (v >= 19950 ? "BYPASS" : hzFmt(v));

export const modRateFmt: Formatter = (v) => `${fixed(v, 2)} Hz`;

// The knob's bipolar arc shows the side, so the text shows only the magnitude.
export const tiltDbFmt: Formatter = (v) => {
  const magnitude = fixed(Math.abs(v), 1);
  return magnitude === "0.0" ? "0 dB" : `+${magnitude} dB`;
};

export const duckingDbFmt: Formatter = (v) => (v <= 0.0005 ? "OFF" : `${fixed(36 * v, 1)} dB`);
export const gateFmt: Formatter = (v) => (v <= -80 ? "OFF" : `${fixed(v, 1)} dB`);
export const wowRateFmt: Formatter = (v) => `${fixed(2.5 * v, 2)} Hz`;
export const wowRndFmt: Formatter = (v) => `${roundShown(100 * Math.sqrt(Math.max(0, v) / 4))}%`;

// Input and output gain: 66 dB per unit of the raw gain value, 0.909 being unity.
export const gainDbFmt: Formatter = (v) => {
  if (v <= 0) return "-∞ dB";
  const d = 66 * v - 60;
  if (Math.abs(d) < 0.1) return "0 dB";
  return `${d >= 0 ? "+" : ""}${fixed(d, 1)} dB`;
};

const switchFmt = (on: string, off: string): Formatter => (v) => (v >= 0.5 ? on : off);
export const filterPathFmt = switchFmt("EFFECTS → FILTER", "FILTER → EFFECTS");
export const somnarPathFmt = switchFmt("MIX → SOMNAR", "SOMNAR → MIX");
export const shimmerPathFmt = switchFmt("SHIMMER → REVERB", "REVERB → SHIMMER");

export const charPosFmt: Formatter = (v) =>
  v >= 1.5 ? "CHARACTER LAST" : v >= 0.5 ? "CHARACTER MIDDLE" : "CHARACTER FIRST";

export const charOrderFmt: Formatter = (v) => {
  const row = CHAR_ORDER_TABLE[clamp(Math.round(v), 0, 5)] ?? CHAR_ORDER_TABLE[0]!;
  return row.map((key) => key.toUpperCase()).join(" → ");
};

// The readout under each gain slider, with two decimals.
export const formatGainDb: Formatter = (v) => {
  if (v <= 0) return "-∞ dB";
  const d = 66 * v - 60;
  if (Math.abs(d) < 0.05) return "0.00 dB";
  return `${d >= 0 ? "+" : ""}${fixed(d, 2)} dB`;
};

// The edit field of the tilt knob starts with the signed value, which its text does not show.
export const signedFixed1 = (v: number) => `${v > 0 ? "+" : ""}${fixed(v, 1)}`;
