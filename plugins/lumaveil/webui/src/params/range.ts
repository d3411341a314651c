import type { SliderProperties } from "juce-framework-frontend";
import { clamp } from "./numbers";

export type RangeProperties = Pick<SliderProperties, "start" | "end" | "skew">;

// A relay that has sent no usable range cannot place a value.
export const hasValidRange = ({ start, end }: RangeProperties) =>
  Number.isFinite(start) && Number.isFinite(end) && end > start;

// The normalised position of a scaled value, clamped into the range, with the relay's skew.
export function normaliseScaled(value: number, { start, end, skew }: RangeProperties): number {
  const g = (clamp(value, start, end) - start) / (end - start);
  return Number.isFinite(skew) && skew !== 1 ? g ** skew : g;
}
