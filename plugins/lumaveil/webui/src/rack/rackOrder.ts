import { clamp } from "../params/numbers";
import { RACK_DRAG_RANGE_PX, RACK_DRAG_THRESHOLD_PX, SLOT_AXES, SWAP_HYSTERESIS_PX } from "./rackLayout";
import type { SectionKey } from "./rackLayout";

export type RackOrder = readonly SectionKey[];

export interface RackPair {
  shimmerLoop: boolean;
  charPos: number;
}

// The order the routing parameters stand for: shimmer before reverb when the shimmer feeds the reverb's loop, the
// character chain at its position.
export function orderFromParams(shimmerPathNormalised: number, charPosNormalised: number): SectionKey[] {
  const order: SectionKey[] = shimmerPathNormalised >= 0.5 ? ["shimmer", "reverb"] : ["reverb", "shimmer"];
  const position = clamp(Math.round(charPosNormalised * 2), 0, 2);
  order.splice(Number.isFinite(position) ? position : 0, 0, "character");
  return order;
}

export function rackPairOf(order: RackOrder): RackPair {
  return { shimmerLoop: order.find((key) => key !== "character") === "shimmer", charPos: order.indexOf("character") };
}

export const sameOrder = <T>(a: readonly T[], b: readonly T[]) => a.length === b.length && a.every((key, i) => key === b[i]);

// The drag offset that keeps a section between 30 pixels beyond the outer axes.
export const clampRackOffset = (startAxis: number, offset: number) =>
  clamp(startAxis + offset, SLOT_AXES[0] - RACK_DRAG_RANGE_PX, SLOT_AXES[2] + RACK_DRAG_RANGE_PX) - startAxis;

// The slot a dragged section at a position belongs in: its own, unless another slot's axis is nearer by more than
// the hysteresis; the nearest such slot wins, the leftmost of equals.
export function swapSlot(currentSlot: number, position: number): number {
  const keep = Math.abs(position - SLOT_AXES[currentSlot]!) - SWAP_HYSTERESIS_PX;
  let best = currentSlot;
  let bestDistance = Infinity;
  SLOT_AXES.forEach((axis, slot) => {
    const distance = Math.abs(position - axis);
    if (slot !== currentSlot && distance < keep && distance < bestDistance) {
      best = slot;
      bestDistance = distance;
    }
  });
  return best;
}

export function moveToSlot<T>(order: readonly T[], item: T, slot: number): T[] {
  const next = order.filter((x) => x !== item);
  next.splice(slot, 0, item);
  return next;
}

// A heading's drag, from the press on: the pointer's screen position at the press, the stage scale then, and the
// working order that the drag rearranges.
export interface RackDrag {
  key: SectionKey;
  startX: number;
  scale: number;
  started: boolean;
  startAxis: number;
  offset: number;
  working: SectionKey[];
}

export const pressRackDrag = (key: SectionKey, order: RackOrder, x: number, scale: number): RackDrag => ({
  key,
  startX: x,
  scale: scale > 0 ? scale : 1,
  started: false,
  startAxis: SLOT_AXES[order.indexOf(key)]!,
  offset: 0,
  working: [...order],
});

// The drag after the pointer moved to x: nothing happens until it has moved 6 screen pixels; then the section
// follows the pointer in design pixels, within its range, and takes another slot past the hysteresis.
export function moveRackDrag(drag: RackDrag, x: number): RackDrag {
  const dx = x - drag.startX;
  if (!drag.started && Math.abs(dx) < RACK_DRAG_THRESHOLD_PX) return drag;
  const startAxis = drag.started ? drag.startAxis : SLOT_AXES[drag.working.indexOf(drag.key)]!;
  const offset = clampRackOffset(startAxis, dx / drag.scale);
  const slot = drag.working.indexOf(drag.key);
  const target = swapSlot(slot, startAxis + offset);
  return { ...drag, started: true, startAxis, offset, working: target === slot ? drag.working : moveToSlot(drag.working, drag.key, target) };
}

// What dropping an order does: nothing when it is the order shown at rest; otherwise it becomes the pending order,
// and the plug-in is told when the routing it stands for differs from the parameters'.
export function rackCommit(order: RackOrder, atRest: RackOrder, confirmed: RackOrder): { pending: RackOrder; send: RackPair | null } | null {
  if (sameOrder(order, atRest)) return null;
  const pair = rackPairOf(order);
  const current = rackPairOf(confirmed);
  const differs = pair.shimmerLoop !== current.shimmerLoop || pair.charPos !== current.charPos;
  return { pending: order, send: differs ? pair : null };
}
