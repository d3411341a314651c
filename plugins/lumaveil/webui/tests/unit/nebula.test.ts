import { describe, expect, it } from "vitest";
import { DEFAULT_GRAPHICS } from "../../src/graphics/graphicsSettings";
import { bandTargets, canvasMetrics, compressMeter, ditherLevels, frameScale, initialNebulaState, smoothCoeff, stepNebula } from "../../src/background/nebulaMath";
import { SOFTWARE_CANVAS_SCALE } from "../../src/background/nebulaConstants";
import { SOFTWARE_FRAME_MS } from "../../src/lib/softwareFrames";
import type { Meters } from "../../src/hooks/useJuceMeters";

const meters = (fields: Partial<Meters>): Meters => ({ inRms: 0, outRms: 0, bass: 0, mid: 0, high: 0, ...fields });

describe("the background's laws", () => {
  it.each([
    [-1, 0], [0, 0], [0.1, 0.150515], [1, 0.520696], [10, 1], [1000, 1], [Number.NaN, 0],
  ])("compresses a meter of %d to %d", (x, y) => {
    expect(compressMeter(x)).toBeCloseTo(y, 5);
  });

  it("smooths by the same share per reference frame at any frame rate", () => {
    expect(smoothCoeff(0.18, 1)).toBeCloseTo(0.18, 12);
    expect(smoothCoeff(0.18, 0)).toBe(0);
    // Two frames at k = 1 cover what one frame at k = 2 covers.
    expect(smoothCoeff(0.18, 2)).toBeCloseTo(1 - 0.82 * 0.82, 12);
  });

  it("averages the spectrum in twelve runs, or spreads the three band levels over four bands each", () => {
    const spectrum = Array.from({ length: 60 }, (_, i) => i);
    expect(bandTargets(meters({ spectrum }))).toEqual(Array.from({ length: 12 }, (_, i) => 5 * i + 2));
    // 13 values: runs of one or two, by floor(i L / 12).
    const uneven = bandTargets(meters({ spectrum: Array.from({ length: 13 }, (_, i) => i) }));
    expect(uneven[0]).toBe(0);
    expect(uneven[11]).toBe(11.5);
    const noSpectrum = bandTargets(meters({ bass: 1, mid: 0.1, high: 0 }));
    expect(noSpectrum).toEqual([...Array(4).fill(compressMeter(1)), ...Array(4).fill(compressMeter(0.1)), ...Array(4).fill(0)]);
    expect(bandTargets(meters({ bass: 1, spectrum: [1, 2] }))[0]).toBe(compressMeter(1));
  });

  it("draws at about 30 frames a second and scales each frame by the time it stands for", () => {
    expect(frameScale(1000, null, true)).toBe(1);
    expect(frameScale(1000 + 16.7, 1000, true)).toBeNull();
    expect(frameScale(1000 + 32.5, 1000, true)).toBeCloseTo(32.5 / (1000 / 60), 9);
    expect(frameScale(1000 + 16.7, 1000, false)).toBeCloseTo(1.002, 3);
    expect(frameScale(1000 + 2, 1000, false)).toBe(0.25);
    expect(frameScale(1000 + 5000, 1000, true)).toBe(3);
    // At the software-composited 20 frames a second every third display frame is drawn, three reference frames on.
    expect(frameScale(1000 + 33.3, 1000, true, SOFTWARE_FRAME_MS)).toBeNull();
    expect(frameScale(1000 + 50, 1000, true, SOFTWARE_FRAME_MS)).toBeCloseTo(3, 9);
  });

  it("starts a vortex on a bass attack, but not on a slow swell to the same level", () => {
    const random = () => 0.5;
    const level = 1.2; // compressMeter 0.54
    const attack = initialNebulaState();
    stepNebula(attack, meters({}), 0, 1, DEFAULT_GRAPHICS, random);
    stepNebula(attack, meters({ bass: level }), 0, 1, DEFAULT_GRAPHICS, random);
    expect(attack.vortex).toEqual({ x: 0.5, y: 0.5, amplitude: 0.6 });
    stepNebula(attack, meters({ bass: level }), 0, 2, DEFAULT_GRAPHICS, random);
    expect(attack.vortex.amplitude).toBeCloseTo(0.6 * 0.94 ** 2, 12);

    const swell = initialNebulaState();
    for (let i = 1; i <= 40; ++i) stepNebula(swell, meters({ bass: (level * i) / 40 }), 0, 1, DEFAULT_GRAPHICS, random);
    expect(swell.vortex.amplitude).toBe(0);
    expect(swell.previousBass).toBeCloseTo(compressMeter(level), 12);

    // In silence nothing stirs, and a rise below the threshold level stirs nothing either.
    const quiet = initialNebulaState();
    stepNebula(quiet, meters({ bass: 0.5 }), 0, 1, DEFAULT_GRAPHICS, random); // compressMeter 0.39 > 0.32: stirs
    expect(quiet.vortex.amplitude).toBe(0.6);
    const low = initialNebulaState();
    stepNebula(low, meters({ bass: 0.3 }), 0, 1, DEFAULT_GRAPHICS, random); // compressMeter 0.30: below the threshold
    expect(low.vortex.amplitude).toBe(0);
    // A rise spread over a long frame counts per reference frame.
    const slowFrame = initialNebulaState();
    stepNebula(slowFrame, meters({ bass: 0.5 }), 0, 3, DEFAULT_GRAPHICS, random); // rise 0.39 / 3 = 0.13: stirs
    expect(slowFrame.vortex.amplitude).toBe(0.6);
  });

  it("follows derez into the dither: off at 0, 7 levels at 1", () => {
    const state = initialNebulaState();
    stepNebula(state, meters({}), 0, 1, DEFAULT_GRAPHICS);
    expect(ditherLevels(state.dither)).toBe(0);
    for (let i = 0; i < 200; ++i) stepNebula(state, meters({}), 1, 1, DEFAULT_GRAPHICS);
    expect(ditherLevels(state.dither)).toBeCloseTo(7, 6);
    expect(ditherLevels(0.003)).toBe(0);
    expect(ditherLevels(0.5)).toBe(27.5);
    stepNebula(state, meters({}), Number.NaN, 1, DEFAULT_GRAPHICS);
    expect(state.dither).toBeCloseTo(0.8, 6);
  });

  it("sizes the canvas at one pixel per CSS pixel at most, with 2-pixel dither cells", () => {
    expect(canvasMetrics(1000.7, 494.2, 2, 1)).toEqual({ width: 1000, height: 494, cell: 2 });
    expect(canvasMetrics(1000, 494, 1, 1)).toEqual({ width: 1000, height: 494, cell: 2 });
    expect(canvasMetrics(1000, 494, 2, 2)).toEqual({ width: 2000, height: 988, cell: 4 });
    expect(canvasMetrics(1000, 494, 0, 1)).toEqual({ width: 1000, height: 494, cell: 2 });
    // At half resolution the cells stay two CSS pixels wide.
    expect(canvasMetrics(1000.7, 494.2, 1, 1, SOFTWARE_CANVAS_SCALE)).toEqual({ width: 500, height: 247, cell: 1 });
    expect(canvasMetrics(1000, 494, 2, 2, SOFTWARE_CANVAS_SCALE)).toEqual({ width: 1000, height: 494, cell: 2 });
  });
});
