import { clamp } from "../params/numbers";
import { flattenCategories, presetsUnder } from "./presetTree";
import type { TreeNode } from "./presetTree";
import { LIST_PAD_Y, MAX_BODY_H, MIN_BODY_H, MIN_NAME_SCALE, MIN_THUMB_H, ROW_H, TRACK_INSET } from "./presetLayout";

// Both lists are as tall as the longer of them would need, within the browser's limits.
export function listBodyHeight(tree: readonly TreeNode[]): number {
  const categories = flattenCategories(tree);
  const left = presetsUnder(tree, "").length + categories.length;
  const right = Math.max(0, ...categories.map((category) => presetsUnder(tree, category.path).length));
  return clamp(Math.max(left, right) * ROW_H + LIST_PAD_Y, MIN_BODY_H, MAX_BODY_H);
}

// A name wider than its room is shrunk to fit, but never below 60 %; beyond that the button cuts it.
export const nameFitScale = (space: number, natural: number) => (natural > space ? Math.max(MIN_NAME_SCALE, space / natural) : 1);

// The scroll offset that shows a row with the least movement.
export function nearestScrollTop(rowTop: number, rowHeight: number, scrollTop: number, viewHeight: number): number {
  if (rowTop < scrollTop) return rowTop;
  if (rowTop + rowHeight > scrollTop + viewHeight) return rowTop + rowHeight - viewHeight;
  return scrollTop;
}

export interface ThumbGeometry {
  top: number;
  height: number;
  /** How far the thumb can travel, and how far the list can scroll. */
  travel: number;
  range: number;
}

// The thumb of a list of height h over content of height H, scrolled by t; none when everything fits.
export function thumbGeometry(h: number, H: number, t: number): ThumbGeometry | null {
  if (H - h <= 1) return null;
  const track = h - 2 * TRACK_INSET;
  const height = Math.max(MIN_THUMB_H, (track * h) / H);
  const travel = track - height;
  const range = H - h;
  return { top: TRACK_INSET + (travel * clamp(t, 0, range)) / range, height, travel, range };
}

// Where a thumb drag puts the list: the pointer's travel in design pixels, as a share of the thumb's travel.
export const thumbDragScrollTop = (startScroll: number, pointerDelta: number, scale: number, geometry: Pick<ThumbGeometry, "travel" | "range">) =>
  startScroll + (pointerDelta / (scale > 0 ? scale : 1)) * (geometry.range / geometry.travel);
