import { emitToBackend } from "../bridge/backend";
import { onHostKeyboardIdle } from "../controls/hostKeyboard";
import { isEditableFocus, releaseIfIdle, setPointerPressed } from "./keyboardHandBack";

// After a pointer release, the keyboard goes back to the host this much later, once any click it caused has run.
export const RELEASE_DELAY_MS = 60;

const ZOOM_KEYS = new Set(["+", "-", "=", "0"]);

// The page's window-wide input rules: no context menu and no zoom, Space never presses a focused button, the
// keyboard goes back to the host whenever the page is done with it, and Ctrl+Meta+click asks the host to arm the
// parameter under the pointer.
export function installWindowInputRules(): void {
  window.addEventListener("contextmenu", (event) => event.preventDefault());
  window.addEventListener("wheel", (event) => event.ctrlKey && event.preventDefault(), { passive: false });
  window.addEventListener("keydown", (event) => {
    if ((event.ctrlKey || event.metaKey) && ZOOM_KEYS.has(event.key)) event.preventDefault();
  });

  onHostKeyboardIdle(releaseIfIdle);
  window.addEventListener("pointerdown", () => setPointerPressed(true), true);
  window.addEventListener("pointercancel", () => setPointerPressed(false), true);
  window.addEventListener(
    "pointerup",
    () => {
      setPointerPressed(false);
      window.setTimeout(releaseIfIdle, RELEASE_DELAY_MS);
    },
    true,
  );
  window.addEventListener("focusout", () => window.setTimeout(releaseIfIdle, 0), true);
  window.setTimeout(releaseIfIdle, 0);

  window.addEventListener(
    "keydown",
    (event) => {
      if ((event.key !== " " && event.key !== "Spacebar") || isEditableFocus()) return;
      const focused = document.activeElement as (Element & { blur?: () => void }) | null;
      if (focused && focused !== document.body && typeof focused.blur === "function") focused.blur();
      event.preventDefault();
    },
    true,
  );
}

// Ctrl+Meta+click: the host's own shortcut for arming a parameter, which the host only sees as a click on its
// window.
export function installHostArmClick(): void {
  window.addEventListener(
    "pointerdown",
    (event) => {
      if (event.ctrlKey && event.metaKey) emitToBackend("proToolsArmClick", { x: event.clientX, y: event.clientY });
    },
    true,
  );
}
