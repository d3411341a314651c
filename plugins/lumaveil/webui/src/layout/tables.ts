import type { KnobSize } from "../controls/knobGeometry";
import type { ParamId } from "../params/ids";

// Where everything stands on the design stage, in design pixels. Vertical positions are those of the design
// drawing less the trim of its title strip; a centre is the centre point of the thing placed.

export const DESIGN_W = 1000;
export const HEADER_TRIM = 15;
export const DESIGN_H_COLLAPSED = 509 - HEADER_TRIM;
export const DESIGN_H_EXPANDED = 809 - HEADER_TRIM;
export const designHeightFor = (advancedOpen: boolean) => (advancedOpen ? DESIGN_H_EXPANDED : DESIGN_H_COLLAPSED);

export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface CardBox extends Box {
  radius: number;
}

export interface KnobPlacement {
  id: ParamId;
  size: KnobSize;
  x: number;
  y: number;
  bipolar?: boolean;
  reverse?: boolean;
}

export interface Dividers {
  xs: readonly number[];
  top: number;
  height: number;
}

// Header band.
export const HEADER_BAND_PX = 72;
export const HEADER_PAD_X = 32;
export const BRAND_PX = 47.5;
export const BRAND_SHIFT = { x: 3, y: 5.05 } as const;
export const BADGE_GAP = 16;
export const LOGO_PX = 42;
export const LOGO_SHIFT = { x: -2.5, y: 4.3 } as const;
export const PRESET_DROP = 0.6;
export const TITLEBAR_PX = 13;
export const PRESET_WHITE = "#FFFFFF";

// Main panel.
export const MAIN_CARD: CardBox = { left: 34.5, top: 71, width: 931, height: 382, radius: 38 };

export const MAIN_KNOBS = {
  mod_depth: { id: "mod_depth", size: "small", x: 222.8, y: 152.8 },
  dimension: { id: "dimension", size: "small", x: 329.4, y: 152.8 },
  expanse: { id: "expanse", size: "hero", x: 274.7, y: 289.4 },
  shimmer: { id: "shimmer", size: "hero", x: 500.1, y: 178.2 },
  ascend: { id: "ascend", size: "small", x: 447.2, y: 308.7 },
  descend: { id: "descend", size: "small", x: 553.7, y: 308.7 },
  drive: { id: "drive", size: "small", x: 672, y: 153.9 },
  derez: { id: "derez", size: "small", x: 778.5, y: 153.9 },
  somnar: { id: "somnar", size: "hero", x: 726.6, y: 290.8 },
} as const satisfies Record<string, KnobPlacement>;

export const MAIN_KNOB_LABEL_PX = 11;

export const LINK_ICON = { x: 500, y: 311.7, size: 18, iconPx: 15, stroke: 1.75 } as const;

export type SectionKey = "reverb" | "shimmer" | "character";

export interface MainSection {
  key: SectionKey;
  label: string;
  // The centre of the section's column in the drawing: its knobs stand at their places relative to it.
  homeAxis: number;
  knobs: readonly KnobPlacement[];
}

export const MAIN_SECTIONS = {
  headingTop: 95,
  dividers: { xs: [388, 612], top: 170, height: 150 } satisfies Dividers,
  sections: [
    { key: "reverb", label: "Reverb", homeAxis: 276.1, knobs: [MAIN_KNOBS.mod_depth, MAIN_KNOBS.dimension, MAIN_KNOBS.expanse] },
    { key: "shimmer", label: "Shimmer", homeAxis: 500, knobs: [MAIN_KNOBS.shimmer, MAIN_KNOBS.ascend, MAIN_KNOBS.descend] },
    { key: "character", label: "Character", homeAxis: 724.9, knobs: [MAIN_KNOBS.drive, MAIN_KNOBS.derez, MAIN_KNOBS.somnar] },
  ] satisfies readonly [MainSection, MainSection, MainSection],
} as const;

export const MIX_BAR = { x: 500, y: 415.75, trackWidth: 145.5, gap: 14 } as const;

// The meters: each side's bars sit 3.8 either side of its label column's centre.
export const GAIN = {
  top: 155,
  barHeight: 150.3,
  labelTop: 315,
  in: { labelX: 112.5 },
  out: { labelX: 888 },
} as const;

export const MODE_TOGGLES = { autoGain: { right: 912.31, width: 160, height: 20, y: 415.75, lift: 2 } } as const;

export const ADVANCED_BTN = { x: 500, y: 475, lift: 0.75, iconPx: 13, iconLift: 1.5, iconGap: 6 } as const;

export const FOOTER_TEXT = { left: 46, top: 465.25, width: 396 } as const;
export const VERSION_TEXT = { right: 40, top: 465.25, copiedMs: 1200 } as const;

// Layers of the main panel, bottom to top.
export const Z = { card: 0, controls: 10, buttons: 20, presetBrowser: 30, advancedPanel: 30, header: 40, popup: 50 } as const;

// Advanced panel.
export const ADV_CARD: CardBox = { left: 120.7, top: 496.1, width: 758.6, height: 262.9, radius: 38 };

export const ADV = {
  headings: {
    top: 524,
    items: [
      { label: "Filter & EQ", x: 247.5 },
      { label: "Reverb Controls", x: 500 },
      { label: "Character Controls", x: 751.4 },
    ],
  },
  dividers: { xs: [374.5, 624.8], top: 553.4, height: 148.4 } satisfies Dividers,
  knobs: [
    { id: "hpf_freq", size: "advanced", x: 188.4, y: 586.7 },
    { id: "lpf_freq", size: "advanced", x: 308.6, y: 586.7, reverse: true },
    { id: "tilt_eq", size: "advanced", x: 308.6, y: 678.6, bipolar: true },
    { id: "diffusion", size: "advanced", x: 437.5, y: 586.7 },
    { id: "ducking_amount", size: "advanced", x: 562.3, y: 586.7 },
    { id: "damping", size: "advanced", x: 437.5, y: 678.6 },
    { id: "mod_rate", size: "advanced", x: 562.3, y: 678.6 },
    { id: "hiss", size: "advanced", x: 691.5, y: 586.7 },
    { id: "wow_rnd", size: "advanced", x: 811.5, y: 586.7 },
  ] satisfies KnobPlacement[],
  knobLabelPx: 11,
  filterPath: { id: "filter_path", left: 151.5, top: 695, options: ["FILTER → EFFECTS", "EFFECTS → FILTER"] },
  signalFlow: { x: 751.5, top: 700.3, iconPx: 11, iconLift: 0.5, iconGap: 6 },
  triangle: { x: 500, y: 629.6, width: 52.8, height: 40.7 },
} as const;

// A section heading: a box of this width centred on its x.
export const SECTION_LABEL_W = 200;
