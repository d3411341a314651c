import type { StageKey } from "../params/charOrder";
import { clamp } from "../params/numbers";
import { moveToSlot } from "./rackOrder";
import { DRAG_THRESHOLD_PX, HYSTERESIS_PX, SLOT_CENTRES, SLOT_DRAG_RANGE_PX } from "./signalFlowLayout";

// A stage word's drag: where the pointer was pressed, the stage scale then, and the working chain it rearranges.
export interface StageDrag {
  stage: StageKey;
  startX: number;
  scale: number;
  started: boolean;
  startSlot: number;
  working: StageKey[];
  /** The word's place less the centre of its slot in the working chain. */
  offset: number;
}

export const pressStageDrag = (stage: StageKey, chain: readonly StageKey[], x: number, scale: number): StageDrag => ({
  stage,
  startX: x,
  scale: scale > 0 ? scale : 1,
  started: false,
  startSlot: chain.indexOf(stage),
  working: [...chain],
  offset: 0,
});

// The slot a word at a position moves to from its current slot: past a midpoint between two slots by more than
// the hysteresis, on either side.
export function targetStageSlot(currentSlot: number, position: number): number {
  let target = currentSlot;
  for (let i = 0; i + 1 < SLOT_CENTRES.length; ++i) {
    const midpoint = (SLOT_CENTRES[i]! + SLOT_CENTRES[i + 1]!) / 2;
    if (i + 1 <= currentSlot && position < midpoint - HYSTERESIS_PX) target = Math.min(target, i);
    if (i >= currentSlot && position > midpoint + HYSTERESIS_PX) target = Math.max(target, i + 1);
  }
  return target;
}

// The drag after the pointer moved to x: nothing until it has moved 4 screen pixels, then the word follows the
// pointer within 12 pixels beyond the outer slots and changes places past the hysteresis.
export function moveStageDrag(drag: StageDrag, x: number): StageDrag {
  const dx = x - drag.startX;
  if (!drag.started && Math.abs(dx) < DRAG_THRESHOLD_PX) return drag;
  const position = clamp(
    SLOT_CENTRES[drag.startSlot]! + dx / drag.scale,
    SLOT_CENTRES[0] - SLOT_DRAG_RANGE_PX,
    SLOT_CENTRES[SLOT_CENTRES.length - 1]! + SLOT_DRAG_RANGE_PX,
  );
  const slot = drag.working.indexOf(drag.stage);
  const target = targetStageSlot(slot, position);
  const working = target === slot ? drag.working : moveToSlot(drag.working, drag.stage, target);
  return { ...drag, started: true, working, offset: position - SLOT_CENTRES[working.indexOf(drag.stage)]! };
}
