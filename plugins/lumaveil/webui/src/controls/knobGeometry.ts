// The knob's drawing, in a 100 by 100 box centred on 50,50; angles in degrees clockwise from twelve o'clock.
export const START_ANGLE = -135;
export const END_ANGLE = 135;
export const ARC_R = 38;
export const ARC_W = 4.2;
export const RING_R = 44;
export const BODY_R = 43;

export const KNOB_PX = { hero: 117, small: 57, advanced: 41 } as const;
export const KNOB_WIDTH = { hero: 140, small: 90, advanced: 78 } as const;
export type KnobSize = keyof typeof KNOB_PX;

export const IND_REF_KNOB_PX = 117;
export const KNOB_DEV_DEFAULTS = {
  length: 9,
  gap: 6.5,
  width: 1.85,
  opacity: 1,
  scaleExponent: 0.5,
  shadowShift: 1.25,
  shadowAlpha: 0,
} as const;

export const angleOf = (value: number) => START_ANGLE + (END_ANGLE - START_ANGLE) * value;

export function pointAt(angle: number, radius: number): [number, number] {
  const rad = (angle * Math.PI) / 180;
  return [50 + radius * Math.sin(rad), 50 - radius * Math.cos(rad)];
}

const xy = ([x, y]: [number, number]) => `${x.toFixed(3)} ${y.toFixed(3)}`;

// The circular path from the lower to the higher angle; none when they are equal.
export function arcPath(from: number, to: number, radius = ARC_R): string | null {
  const lo = Math.min(from, to), hi = Math.max(from, to);
  if (hi === lo) return null;
  const large = hi - lo > 180 ? 1 : 0;
  return `M ${xy(pointAt(lo, radius))} A ${radius} ${radius} 0 ${large} 1 ${xy(pointAt(hi, radius))}`;
}

export type ArcStyle = "normal" | "reverse" | "bipolar";

// The value arc of a knob at a value, as angles; none where the style draws nothing.
export function valueArc(value: number, style: ArcStyle): [number, number] | null {
  const a = angleOf(value);
  if (style === "reverse") return value < 0.995 ? [a, END_ANGLE] : null;
  if (style === "bipolar") {
    if (value > 0.505) return [0, a];
    if (value < 0.495) return [a, 0];
    return null;
  }
  return value > 0.005 ? [START_ANGLE, a] : null;
}

// The indicator line in drawing units for a knob of `size` pixels: it keeps its pixel size on the reference knob
// and shrinks with the square root of the size on smaller ones.
export function indicator(size: number) {
  const f = (size / IND_REF_KNOB_PX) ** KNOB_DEV_DEFAULTS.scaleExponent;
  const unitsPerPx = (100 / size) * f;
  const outer = ARC_R - ARC_W / 2 - KNOB_DEV_DEFAULTS.gap * unitsPerPx;
  const length = Math.min(KNOB_DEV_DEFAULTS.length * unitsPerPx, Math.max(0, outer - 2));
  return { outer, inner: outer - length, width: KNOB_DEV_DEFAULTS.width * unitsPerPx };
}
