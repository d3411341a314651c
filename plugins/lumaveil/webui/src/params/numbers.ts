// Values reach the page as single-precision floats (0.29 arrives as 0.28999999…), so before a value is floored,
// rounded or cut to a number of decimals it is snapped to a thousandth of the step that the text shows. Without
// that, whole percentages would read one low.
const snapToShownStep = (x: number) => Math.round(x * 1000) / 1000;

export const floorShown = (x: number) => Math.floor(snapToShownStep(x));

// Nearest integer, halves up.
export const roundShown = (x: number) => Math.floor(snapToShownStep(x) + 0.5);

// Fixed-point text with the given decimals, halves away from zero.
export function fixed(x: number, decimals: number): string {
  const scale = 10 ** decimals;
  const steps = Math.floor(snapToShownStep(Math.abs(x) * scale) + 0.5);
  const text = (steps / scale).toFixed(decimals);
  return x < 0 && steps !== 0 ? `-${text}` : text;
}

export const clamp = (x: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, x));
