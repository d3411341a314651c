import { emitToBackend } from "../bridge/backend";
import { isHostKeyboardHeld } from "../controls/hostKeyboard";

// Whether a pointer is pressed anywhere on the page; the input rules keep it.
let pointerPressed = false;
export const setPointerPressed = (pressed: boolean) => {
  pointerPressed = pressed;
};

const TEXT_INPUT_TYPES = new Set(["text", "search", "email", "tel", "url", "password", "number"]);

// Whether the focused element takes typed text.
export function isEditableFocus(): boolean {
  const element = document.activeElement;
  if (!(element instanceof HTMLElement)) return false;
  if (element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement || element.isContentEditable) return true;
  return element instanceof HTMLInputElement && TEXT_INPUT_TYPES.has(element.type);
}

// Gives the keyboard back to the host's window, so that its shortcuts work again after the user clicked the page.
export const releaseKeyboardToHost = () => emitToBackend("releaseKeyboardToHost", {});

// Hands the keyboard back unless the user is still pressing, a control holds it or text is being typed.
export function releaseIfIdle(): void {
  if (pointerPressed || isHostKeyboardHeld() || isEditableFocus()) return;
  releaseKeyboardToHost();
}
