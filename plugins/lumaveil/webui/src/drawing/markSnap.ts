import type { Mark } from "../artwork/marks";

// A hairline of about half a device pixel, in units of a mark whose drawn height in device pixels divides it.
const HAIRLINE = 12 * 42;

export interface MarkSnap {
  strokeWidth: string;
  transformOrigin: string;
  transform: string;
}

// How to nudge a mark drawn `size` pixels high so that its baseline and cap line land on whole device pixels,
// from its box as measured with no transform. `scale` is the stage's scale. Engines differ in whether they measure
// inside a zoomed stage in zoomed or in the mark's own pixels; k turns measured pixels into device pixels either
// way, and the shifts are given in the mark's own pixels.
export function markSnap(mark: Mark, size: number, box: { left: number; top: number; height: number }, scale: number, dpr: number): MarkSnap {
  const k = ((size * scale) / box.height) * dpr;
  const own = scale * dpr;
  const top = box.top * k;
  const baseline = top + (mark.baseline / mark.upem) * box.height * k;
  const capLine = top + ((mark.baseline - mark.capHeight) / mark.upem) * box.height * k;
  const left = box.left * k;
  const stretch = Math.round(baseline) === Math.round(capLine) ? 1 : (Math.round(baseline) - Math.round(capLine)) / (baseline - capLine);
  const dx = (Math.round(left) - left) / own;
  const dy = (Math.round(baseline) - baseline) / own;
  return {
    strokeWidth: (HAIRLINE / (box.height * k)).toFixed(3),
    transformOrigin: `0 ${(mark.baseline / mark.upem) * size}px`,
    transform: `translate(${dx.toFixed(4)}px, ${dy.toFixed(4)}px) scale(1, ${stretch.toFixed(6)})`,
  };
}
