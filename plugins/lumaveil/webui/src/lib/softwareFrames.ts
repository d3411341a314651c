// Where the page is composited in software (IS_SOFTWARE_COMPOSITED), any change on screen costs about as much as
// repainting the whole page. There the page's animations (the background's glow and the meter bars) change on the
// same display frames, about 20 a second, so that the page is painted once for all of them.
export const SOFTWARE_FRAME_MS = 1000 / 20;
// Slack for display frames that come a little early.
const EARLY_MS = 1;

let frameTime = Number.NaN;
let lastDue = Number.NEGATIVE_INFINITY;
let due = false;

// Whether the display frame stamped `now` (an animation frame's time, the same for every callback of one frame)
// is one on which the animations change.
export function softwareFrameDue(now: number): boolean {
  if (now !== frameTime) {
    frameTime = now;
    due = now - lastDue + EARLY_MS >= SOFTWARE_FRAME_MS;
    if (due) lastDue = now;
  }
  return due;
}
