import { describe, expect, it } from "vitest";
import * as F from "../../src/params/formatters";
import { PARAM_IDS } from "../../src/params/ids";
import { FORMATTERS, PARAM_DEFAULTS_SCALED } from "../../src/params/table";

const f32 = Math.fround;

describe("formatters", () => {
  it.each([
    [F.pct, 0.2, "20%"],
    [F.pct, 0.999, "99%"],
    [F.mixPct, 0.164, "40%"],
    [F.mixPct, 0.25, "50%"],
    [F.unipolarPctFmt, 0.005, "1%"],
    [F.dimensionFmt, 2, "100%"],
    [F.dimensionFmt, 5, "500%"],
    [F.dimensionFmt, 0.5, "25%"],
    [F.expanseFmt, 0.005, "BYPASSED"],
    [F.expanseFmt, 3.99, "4.0s"],
    [F.expanseFmt, 12.995, "13s"],
    [F.somnarFmt, 0.001, "BYPASSED"],
    [F.somnarFmt, 0.304, "30%"],
    [F.hpfFmt, 30, "BYPASS"],
    [F.hpfFmt, 80, "80 Hz"],
    [F.hpfFmt, 1000, "1.0 kHz"],
    [F.lpfFmt, 19950, "BYPASS"],
    [F.lpfFmt, 4000, "4.0 kHz"],
    [F.lpfFmt, 999.9, "999 Hz"],
    [F.modRateFmt, 1, "1.00 Hz"],
    [F.tiltDbFmt, -3, "+3.0 dB"],
    [F.tiltDbFmt, 3, "+3.0 dB"],
    [F.tiltDbFmt, 0.04, "0 dB"],
    [F.duckingDbFmt, 0.0005, "OFF"],
    [F.duckingDbFmt, 0.5, "18.0 dB"],
    [F.gateFmt, -80, "OFF"],
    [F.gateFmt, -6, "-6.0 dB"],
    [F.wowRateFmt, 0.1, "0.25 Hz"],
    [F.wowRndFmt, 1, "50%"],
    [F.wowRndFmt, -1, "0%"],
    [F.gainDbFmt, 0, "-∞ dB"],
    [F.gainDbFmt, 0.909, "0 dB"],
    [F.gainDbFmt, 1, "+6.0 dB"],
    [F.gainDbFmt, 0.5, "-27.0 dB"],
    [F.formatGainDb, 0, "-∞ dB"],
    [F.formatGainDb, 0.909, "0.00 dB"],
    [F.formatGainDb, 1, "+6.00 dB"],
    [F.filterPathFmt, 1, "EFFECTS → FILTER"],
    [F.filterPathFmt, 0, "FILTER → EFFECTS"],
    [F.somnarPathFmt, 1, "MIX → SOMNAR"],
    [F.shimmerPathFmt, 0, "REVERB → SHIMMER"],
    [F.charPosFmt, 2, "CHARACTER LAST"],
    [F.charPosFmt, 1, "CHARACTER MIDDLE"],
    [F.charPosFmt, 0, "CHARACTER FIRST"],
    [F.charOrderFmt, 0, "DRIVE → SOMNAR → DEREZ"],
    [F.charOrderFmt, 4.6, "DEREZ → SOMNAR → DRIVE"],
    [F.charOrderFmt, 9, "DEREZ → SOMNAR → DRIVE"],
    [F.signedFixed1, -3.5, "-3.5"],
    [F.signedFixed1, 3.5, "+3.5"],
  ])("%o(%f) reads %s", (format, value, text) => {
    expect(format(value)).toBe(text);
  });

  // The plug-in sends single-precision values: whole percentages and halves must not read one step low.
  it.each([
    [F.pct, f32(0.29), "29%"],
    [F.pct, f32(0.57), "57%"],
    [F.mixPct, f32(0.64), "80%"],
    [F.mixPct, f32(0.0841), "29%"],
    [F.unipolarPctFmt, f32(0.005), "1%"],
    [F.tiltDbFmt, f32(0.35), "+0.4 dB"],
    [F.modRateFmt, f32(1.005), "1.01 Hz"],
    [F.gainDbFmt, f32(0.5), "-27.0 dB"],
  ])("%o reads a single-precision %f as %s", (format, value, text) => {
    expect(format(value)).toBe(text);
  });

  it("every parameter's default has a text", () => {
    for (const id of PARAM_IDS) expect(FORMATTERS[id](f32(PARAM_DEFAULTS_SCALED[id]))).not.toBe("");
  });
});
