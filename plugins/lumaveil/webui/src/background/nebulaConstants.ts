// The dye simulation behind the page: a fixed grid whatever the window's size, drawn about 30 times a second.
export const NUM_BANDS = 12;
export const DYE_W = 320;
export const DYE_H = 240;
export const BASE_FRAME_MS = 1000 / 60;
export const THROTTLED_FRAME_MS = 1000 / 30;
export const THROTTLE_EPSILON_MS = 1;
// Where the page is composited in software, every drawn frame repaints the whole page: there the glow is drawn at
// half resolution (its dither cells keep their size on screen, the dye grid is coarser still) and at about 20
// frames a second (SOFTWARE_FRAME_MS), the slowest rate whose frames need no clamping of their frame scale.
export const SOFTWARE_CANVAS_SCALE = 0.5;
export const MIN_FRAME_SCALE = 0.25;
export const MAX_FRAME_SCALE = 3;
// The dye spans 0..2 and is stored halved in its 10-bit targets.
export const DYE_WRITE_SCALE = 0.5;
export const DYE_READ_SCALE = 2;
// Below this smoothed amount the ordered dither is off.
export const DITHER_OFF_BELOW = 0.003;
// Some dye enters every band even in silence.
export const BAND_ENERGY_FLOOR = 0.06;
