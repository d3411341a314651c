import type { GraphicsSettings } from "../graphics/graphicsSettings";
import type { Meters } from "../hooks/useJuceMeters";
import { clamp } from "../params/numbers";
import { BASE_FRAME_MS, DITHER_OFF_BELOW, MAX_FRAME_SCALE, MIN_FRAME_SCALE, NUM_BANDS, THROTTLED_FRAME_MS, THROTTLE_EPSILON_MS } from "./nebulaConstants";

// A meter level on a log scale for the eye: 0.1 gives 0.15, 1 gives 0.52, 10 and more give 1.
export const compressMeter = (x: number) => (x > 0 ? clamp(Math.log10(10 * x + 1) / 2, 0, 1) : 0);

// The share of the distance that a one-pole smoother with per-frame coefficient a covers in k reference frames.
export const smoothCoeff = (a: number, k: number) => 1 - (1 - a) ** k;

const approach = (from: number, to: number, rise: number, fall: number, k: number) =>
  from + (to - from) * smoothCoeff(to > from ? rise : fall, k);

const finiteOr0 = (x: unknown) => (typeof x === "number" && Number.isFinite(x) ? x : 0);

// The twelve band levels that feed the dye: the spectrum averaged in twelve runs, or without one the three band
// levels, four bands each.
export function bandTargets(meters: Meters): number[] {
  const spectrum = Array.isArray(meters.spectrum) ? meters.spectrum : undefined;
  if (spectrum && spectrum.length >= NUM_BANDS) {
    const L = spectrum.length;
    return Array.from({ length: NUM_BANDS }, (_, i) => {
      const from = Math.floor((i * L) / NUM_BANDS);
      const to = Math.floor(((i + 1) * L) / NUM_BANDS);
      let sum = 0;
      for (let j = from; j < to; ++j) sum += finiteOr0(spectrum[j]);
      return sum / (to - from);
    });
  }
  const levels = [meters.bass, meters.mid, meters.high].map((x) => compressMeter(finiteOr0(x)));
  return Array.from({ length: NUM_BANDS }, (_, i) => levels[Math.floor(i / 4)]!);
}

// When a frame is drawn and how many reference frames it stands for: a frame less than `throttledMs` (1000/30 ms,
// less a millisecond of slack) after the last drawn one is skipped while throttled. The first frame, and the first
// after the page was hidden, has no last drawn frame: it is always drawn, as one reference frame (held to the
// throttle, it would count as 1000/60 ms after a frame that never comes, and no frame would ever be drawn).
export function frameScale(now: number, lastDrawn: number | null, throttle: boolean, throttledMs = THROTTLED_FRAME_MS): number | null {
  if (lastDrawn === null) return 1;
  const elapsed = now - lastDrawn;
  if (throttle && elapsed + THROTTLE_EPSILON_MS < throttledMs) return null;
  return clamp(elapsed / BASE_FRAME_MS, MIN_FRAME_SCALE, MAX_FRAME_SCALE);
}

// The state that the audio moves from frame to frame.
export interface NebulaState {
  bands: number[];
  bass: number;
  high: number;
  previousBass: number;
  vortex: { x: number; y: number; amplitude: number };
  dither: number;
}

export const initialNebulaState = (): NebulaState => ({
  bands: new Array<number>(NUM_BANDS).fill(0),
  bass: 0,
  high: 0,
  previousBass: 0,
  vortex: { x: 0.5, y: 0.5, amplitude: 0 },
  dither: 0,
});

// One drawn frame's step of the smoothed levels, the vortex and the dither amount, k reference frames on. A bass
// attack (a rise of more than 0.08 per reference frame to a level above the threshold) starts a vortex at a random
// place; otherwise the vortex fades.
export function stepNebula(
  state: NebulaState,
  meters: Meters,
  derez: number,
  k: number,
  settings: Pick<GraphicsSettings, "hitThreshold" | "hitStrength">,
  random: () => number = Math.random,
): void {
  const targets = bandTargets(meters);
  state.bands = state.bands.map((level, i) => approach(level, targets[i]!, 0.18, 0.06, k));
  const b = compressMeter(finiteOr0(meters.bass));
  const h = compressMeter(finiteOr0(meters.high));
  state.bass = approach(state.bass, b, 0.08, 0.04, k);
  state.high = approach(state.high, h, 0.1, 0.04, k);

  const rise = Math.max(0, (b - state.previousBass) / Math.max(1, k));
  state.previousBass = b;
  if (rise > 0.08 && b > settings.hitThreshold) {
    state.vortex = { x: 0.15 + 0.7 * random(), y: 0.15 + 0.7 * random(), amplitude: 0.6 * settings.hitStrength };
  } else {
    state.vortex.amplitude *= 0.94 ** k;
  }

  const wanted = Number.isFinite(derez) ? clamp(derez, 0, 1) : 0;
  state.dither += (wanted - state.dither) * smoothCoeff(0.2, k);
}

// The colour levels of the ordered dither: 48 at no dither down to 7 at full; 0 while it is off.
export const ditherLevels = (amount: number) => (amount > DITHER_OFF_BELOW ? 48 - 41 * amount : 0);

// The canvas size in canvas pixels and the dither cell: at most one canvas pixel per CSS pixel with dprCap 1, and
// `scale` of that for a canvas drawn at a lower resolution, whose cells keep their size on screen.
export function canvasMetrics(displayW: number, displayH: number, devicePixelRatio: number, dprCap: number, scale = 1) {
  const r = Math.min(devicePixelRatio > 0 ? devicePixelRatio : 1, dprCap);
  return {
    width: Math.floor(displayW * r * scale),
    height: Math.floor(displayH * r * scale),
    cell: Math.max(2, Math.round(2 * r)) * scale,
  };
}
