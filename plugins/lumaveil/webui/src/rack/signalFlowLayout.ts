import type { StageKey } from "../params/charOrder";

// The signal-flow popup over the advanced card's character column, in design pixels.
export const POPUP_CENTRE = { x: 751.7, y: 647.5 } as const;
export const POPUP_W = 216.5;
export const POPUP_H = 174;
export const POPUP_RADIUS = 22;
export const SLOT_W = 60;
export const GAP_W = 12;
export const SLOT_CENTRES = [679.7, 751.7, 823.7] as const;
export const TITLE_TOP = 600;
export const SLOT_NUMBER_TOP = 659.5;
export const WORD_TOP = 676;

export const DRAG_THRESHOLD_PX = 4; // screen pixels
export const HYSTERESIS_PX = 6;
export const SLOT_DRAG_RANGE_PX = 12;
export const SETTLE_MS = 260;
export const SHIFT_MS = 220;
export const EASE = "cubic-bezier(0.22, 1, 0.36, 1)";

export const STAGE_KEYS: readonly StageKey[] = ["drive", "somnar", "derez"];
export const STAGE_LABEL: Readonly<Record<StageKey, string>> = { drive: "DRIVE", somnar: "SOMNAR", derez: "DEREZ" };
