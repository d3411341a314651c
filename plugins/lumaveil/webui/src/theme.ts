// The page's palette and type scale, shared by every component.
export const HIGHLIGHT = "#00F6FF";
export const HIGHLIGHT_GLOW = "0 0 6px rgba(0,246,255,0.55)";
export const HIGHLIGHT_GLOW_FILTER = "drop-shadow(0 0 6px rgba(0,246,255,0.55))";
export const STROKE_GREY = "#5F5F5F";
export const GRAD_START = "#39658F";
export const GRAD_END = "#00F6FF";
export const SECTION_TITLE = "var(--lv-section-title, #969696)";
export const DIVIDER = "var(--lv-divider, #6E6E6E)";
export const DIVIDER_W_PX = 1;
export const DIVIDER_W = `var(--lv-divider-w, ${DIVIDER_W_PX}px)`;
export const CARD_HI = "var(--lv-card-hi, #191919)";
export const CARD_LO = "var(--lv-card-lo, #0C0C0C)";
export const CARD_GRADIENT = `radial-gradient(120% 140% at 50% 35%, ${CARD_HI} 0%, ${CARD_LO} 100%)`;
export const CARD_TOKENS = {
  border: `2px solid ${STROKE_GREY}`,
} as const;
// The cards' drop shadow, as a CSS box shadow "0 18px 36px -18px" in black at "--lv-card-shadow-alpha" (0.8).
export const CARD_SHADOW = { y: 18, blur: 36, spread: -18, alpha: 0.8 } as const;

export const TEXT_SCALE_BAKED = 0.88;
// A font size of px design pixels at the page's text scale.
export const ts = (px: number) => `calc(${px}px * var(--lv-text-scale, ${TEXT_SCALE_BAKED}))`;

export const KNOB_GAP = "var(--knob-gap, 9.5px)";
export const KNOB_NUMERIC = "var(--knob-numeric, normal)";
export const VU_OUT = "var(--vu-out, 0px)";

export const WHITE = (alpha: number) => `rgba(255,255,255,${alpha})`;
