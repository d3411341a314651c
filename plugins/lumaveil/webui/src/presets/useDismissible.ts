import { useEffect, useRef } from "react";
import type { RefObject } from "react";
import { holdHostKeyboard } from "../controls/hostKeyboard";

// While open: a press outside the element or an Escape key closes (the key goes on to the rest of the page), and
// the host keyboard is held so that typing reaches the page.
export function useDismissible(open: boolean, inside: RefObject<HTMLElement>, close: () => void): void {
  const latestClose = useRef(close);
  latestClose.current = close;

  useEffect(() => {
    if (!open) return;
    const release = holdHostKeyboard();
    const onPress = (event: PointerEvent) => {
      if (!(event.target instanceof Node) || !inside.current?.contains(event.target)) latestClose.current();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") latestClose.current();
    };
    window.addEventListener("pointerdown", onPress, true);
    window.addEventListener("keydown", onKey);
    return () => {
      window.removeEventListener("pointerdown", onPress, true);
      window.removeEventListener("keydown", onKey);
      release();
    };
  }, [open, inside]);
}
