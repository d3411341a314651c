import { useEffect, useRef } from "react";

// Open popups, most recent last. One Escape closes only the most recent, and goes no further: the listener runs in
// the window's capture phase, before the page's own Escape handling.
const openPopups: Array<() => void> = [];

function onKeyDown(event: KeyboardEvent) {
  const close = openPopups.at(-1);
  if (event.key !== "Escape" || !close) return;
  event.stopPropagation();
  close();
}

// Closes the calling popup on Escape while `onClose` is given.
export function useEscapeToClose(onClose: (() => void) | undefined): void {
  const latest = useRef(onClose);
  latest.current = onClose;
  const enabled = onClose !== undefined;

  useEffect(() => {
    if (!enabled) return;
    const close = () => latest.current?.();
    if (openPopups.length === 0) window.addEventListener("keydown", onKeyDown, true);
    openPopups.push(close);
    return () => {
      openPopups.splice(openPopups.indexOf(close), 1);
      if (openPopups.length === 0) window.removeEventListener("keydown", onKeyDown, true);
    };
  }, [enabled]);
}
