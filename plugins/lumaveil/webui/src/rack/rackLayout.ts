// The section rack: the three sections of the main card, their column axes and the drag's constants (design
// pixels unless stated).
export type SectionKey = "reverb" | "shimmer" | "character";

export const SECTION_LABELS: Readonly<Record<SectionKey, string>> = { reverb: "Reverb", shimmer: "Shimmer", character: "Character" };

export const SLOT_AXES = [276.1, 500, 724.9] as const;
export const HOME_AXIS: Readonly<Record<SectionKey, number>> = { reverb: 276.1, shimmer: 500, character: 724.9 };

export const HEADER_W = 200;
export const HEADER_PAD_Y = 8;
export const HEADER_TEXT_TOP = 95;
export const RACK_DRAG_THRESHOLD_PX = 6; // screen pixels
export const SWAP_HYSTERESIS_PX = 16;
export const RACK_DRAG_RANGE_PX = 30;

// The column highlight behind a hovered or dragged section.
export const HIGHLIGHT_W = 208;
export const HIGHLIGHT_TOP = 81;
export const HIGHLIGHT_BOTTOM = 399;

export const GLIDE_TRANSITION = "transform 240ms cubic-bezier(0.22, 1, 0.36, 1)";
export const GLIDE_MS = 280;

// How long a dropped order stays on screen without the plug-in confirming it.
export const PENDING_TIMEOUT_MS = 1500;
