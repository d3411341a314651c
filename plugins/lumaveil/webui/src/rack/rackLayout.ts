import { MAIN_SECTIONS, SECTION_LABEL_W } from "../layout/tables";
import type { SectionKey } from "../layout/tables";

export type { SectionKey };

// The section rack: the three sections of the main card, their column axes and the drag's constants (design
// pixels unless stated). The slots are the three columns of the card; each section's home is the column it is
// drawn in.
const sections = MAIN_SECTIONS.sections;
const bySection = <T>(value: (section: (typeof sections)[number]) => T) =>
  Object.fromEntries(sections.map((section) => [section.key, value(section)])) as Readonly<Record<SectionKey, T>>;

export const SECTION_LABELS = bySection((section) => section.label);
export const HOME_AXIS = bySection((section) => section.homeAxis);
export const SLOT_AXES = [sections[0].homeAxis, sections[1].homeAxis, sections[2].homeAxis] as const;

export const HEADER_W = SECTION_LABEL_W;
export const HEADER_PAD_Y = 8;
export const HEADER_TEXT_TOP = MAIN_SECTIONS.headingTop;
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
