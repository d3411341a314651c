// Holds on the keyboard: while any is active the page keeps the keyboard instead of handing it back to the host.
let holds = 0;
let idleCallback: (() => void) | undefined;

export function holdHostKeyboard(): () => void {
  holds += 1;
  let released = false;
  return () => {
    if (released) return;
    released = true;
    holds = Math.max(0, holds - 1);
    if (holds === 0) idleCallback?.();
  };
}

export const isHostKeyboardHeld = () => holds > 0;

export function onHostKeyboardIdle(callback: (() => void) | undefined): void {
  idleCallback = callback;
}
