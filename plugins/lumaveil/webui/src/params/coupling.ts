import { clamp } from "./numbers";

// A move of one of two coupled parameters, from the snapshot taken at its drag start: the moved one has gone from
// a to x, its partner was at b. Gives the partner's new value and, when the move had to be cut short because the
// partner reached an end, the value the moved one is held at.
export interface CoupledMove {
  partner: number;
  heldAt?: number;
}

function move(a: number, b: number, x: number, lo: number, hi: number, partnerSign: 1 | -1): CoupledMove {
  const t = x - a;
  const d = clamp(t, lo, hi);
  return d === t ? { partner: b + partnerSign * d } : { partner: b + partnerSign * d, heldAt: a + d };
}

// Auto gain keeps the sum of input and output gain in dB: the partner moves the opposite way.
export const autoGainMove = (a: number, b: number, x: number) =>
  move(a, b, x, Math.max(-a, b - 1), Math.min(1 - a, b), -1);

// Linked ascend and descend move together.
export const linkedMove = (a: number, b: number, x: number) =>
  move(a, b, x, Math.max(-a, -b), Math.min(1 - a, 1 - b), 1);
