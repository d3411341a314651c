// The share of a meter bar that a peak fills: nothing up to -60 dB, 60 % at -12 dB, 90 % at 0 dB and the whole bar
// from +6 dB, linear in dB in between.
export function levelToFill(peak: number): number {
  if (!(peak >= 0.000001)) return 0;
  const db = 20 * Math.log10(peak);
  if (db <= -60) return 0;
  if (db <= -12) return (0.6 * (db + 60)) / 48;
  if (db <= 0) return 0.6 + (0.3 * (db + 12)) / 12;
  return Math.min(1, 0.9 + db / 60);
}

// Meter ballistics for one display frame: quick to rise, slower to fall.
export const followFill = (shown: number, target: number) =>
  shown + (target - shown) * (target > shown ? 0.5 : 0.2);
