import { useCallback, useRef } from "react";
import { useRectToViewport } from "../stage/StageScale";

// A ref for a slider's root whose reported rectangle is corrected for the stage's scaling, so that pointer
// positions map to the right values. The element it leaves gets its own rectangle query back.
export function useViewportRect<T extends HTMLElement>() {
  const factor = useRef(1);
  factor.current = useRectToViewport();
  const attached = useRef<{ element: T; original: T["getBoundingClientRect"] } | null>(null);

  return useCallback((element: T | null) => {
    if (attached.current) {
      attached.current.element.getBoundingClientRect = attached.current.original;
      attached.current = null;
    }
    if (!element) return;
    const original = element.getBoundingClientRect;
    attached.current = { element, original };
    element.getBoundingClientRect = function () {
      const rect = original.call(this);
      const f = factor.current;
      return f === 1 ? rect : new DOMRect(rect.x * f, rect.y * f, rect.width * f, rect.height * f);
    };
  }, []);
}
