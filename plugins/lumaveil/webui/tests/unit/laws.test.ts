import { describe, expect, it } from "vitest";
import { levelToFill, followFill } from "../../src/controls/levelToFill";
import { arcPath, indicator, valueArc } from "../../src/controls/knobGeometry";
import { CHAR_ORDER_TABLE, charOrderIndexOf } from "../../src/params/charOrder";
import { autoGainMove, linkedMove } from "../../src/params/coupling";
import type { CoupledMove } from "../../src/params/coupling";
import { gainParamToSlider, gainSliderToParam } from "../../src/params/gainMap";
import { hasValidRange, normaliseScaled } from "../../src/params/range";

describe("gain slider map", () => {
  it.each([
    [0, 0],
    [0.909, 0.75],
    [1, 1],
    [0.4545, 0.375],
    [0.9545, 0.875],
  ])("value %f sits at %f and back", (value, position) => {
    expect(gainParamToSlider(value)).toBeCloseTo(position, 9);
    expect(gainSliderToParam(position)).toBeCloseTo(value, 9);
  });
});

describe("coupled moves", () => {
  const expectMove = (move: CoupledMove, partner: number, heldAt: number | undefined) => {
    expect(move.partner).toBeCloseTo(partner, 9);
    if (heldAt === undefined) expect(move.heldAt).toBeUndefined();
    else expect(move.heldAt).toBeCloseTo(heldAt, 9);
  };

  it.each([
    // a, b, x: partner, held at
    [0.5, 0.05, 0.7, 0, 0.55],
    [0.5, 0.5, 0.6, 0.4, undefined],
    [0.2, 0.9, 0, 1, 0.1],
  ])("auto gain from %f/%f to %f", (a, b, x, partner, heldAt) => {
    expectMove(autoGainMove(a, b, x), partner, heldAt);
  });

  it.each([
    [0.3, 0.9, 0.5, 1, 0.4],
    [0.3, 0.4, 0.1, 0.2, undefined],
    [0.3, 0.1, 0, 0, 0.2],
  ])("link from %f/%f to %f", (a, b, x, partner, heldAt) => {
    expectMove(linkedMove(a, b, x), partner, heldAt);
  });
});

describe("meter fill", () => {
  it.each([
    [0, 0],
    [0.0000005, 0],
    [0.001, 0],
    [10 ** (-12 / 20), 0.6],
    [1, 0.9],
    [10 ** (6 / 20), 1],
    [100, 1],
    [Number.NaN, 0],
  ])("a peak of %f fills %f", (peak, fill) => {
    expect(levelToFill(peak)).toBeCloseTo(fill, 9);
  });

  it("rises by half the distance and falls by a fifth", () => {
    expect(followFill(0, 1)).toBe(0.5);
    expect(followFill(1, 0)).toBeCloseTo(0.8, 12);
  });
});

describe("ranges", () => {
  it("refuses a range that places nothing", () => {
    expect(hasValidRange({ start: 0, end: 1, skew: 1 })).toBe(true);
    expect(hasValidRange({ start: 1, end: 1, skew: 1 })).toBe(false);
    expect(hasValidRange({ start: Number.NaN, end: 1, skew: 1 })).toBe(false);
  });

  it.each([
    [0.164, { start: 0, end: 1, skew: 0.5 }, 0.404969],
    [80, { start: 30, end: 1000, skew: 0.35 }, 0.354217],
    [5000, { start: 30, end: 1000, skew: 0.35 }, 1],
    [0, { start: -12, end: 12, skew: 1 }, 0.5],
  ])("%f normalises to %f", (value, range, normalised) => {
    expect(normaliseScaled(value, range)).toBeCloseTo(normalised, 5);
  });
});

describe("knob drawing", () => {
  it.each([
    [0, "normal", null],
    [0.5, "bipolar", null],
    [1, "reverse", null],
    [1, "normal", [-135, 135]],
    [0.75, "bipolar", [0, 67.5]],
    [0.25, "reverse", [-67.5, 135]],
  ] as const)("a value of %f on a %s knob draws %o", (value, style, arc) => {
    expect(valueArc(value, style)).toEqual(arc);
  });

  it("draws arcs clockwise with the large-arc flag past 180 degrees", () => {
    expect(arcPath(-135, 135)).toBe("M 23.130 76.870 A 38 38 0 1 1 76.870 76.870");
    expect(arcPath(0, 90)).toBe("M 50.000 12.000 A 38 38 0 0 1 88.000 50.000");
    expect(arcPath(10, 10)).toBeNull();
  });

  it("keeps the indicator's pixel size on the reference knob", () => {
    const ref = indicator(117);
    const px = 117 / 100;
    expect((ref.outer - ref.inner) * px).toBeCloseTo(9, 9);
    expect((38 - 2.1 - ref.outer) * px).toBeCloseTo(6.5, 9);
    expect(ref.width * px).toBeCloseTo(1.85, 9);
  });
});

describe("character order", () => {
  it("finds each row and falls back to the first", () => {
    CHAR_ORDER_TABLE.forEach((row, i) => expect(charOrderIndexOf(row)).toBe(i));
    expect(charOrderIndexOf(["drive", "drive", "derez"])).toBe(0);
  });
});
