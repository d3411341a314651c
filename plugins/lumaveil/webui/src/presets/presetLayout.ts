// Geometry of the preset browser and its lists, in design pixels.
export const ROW_H = 22;
export const LIST_PAD_Y = 8;
export const MIN_BODY_H = 140;
export const MAX_BODY_H = 404;
export const CAT_W = 165;
export const PRESET_W = 215;
export const INDENT_PX = 10;
export const NAME_BUTTON_W = 140;
export const MIN_NAME_SCALE = 0.6;

// The scroll thumb of the lists.
export const BAR_W = 5;
export const BAR_W_ACTIVE = 7;
export const SCROLL_GUTTER_W = 10;
export const TRACK_INSET = 3;
export const MIN_THUMB_H = 24;
