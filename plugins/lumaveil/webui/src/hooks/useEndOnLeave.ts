import { useEffect } from "react";

// While a drag lasts, the window losing focus or the document's visibility changing ends it.
export function useEndOnLeave(active: boolean, end: () => void): void {
  useEffect(() => {
    if (!active) return;
    window.addEventListener("blur", end);
    document.addEventListener("visibilitychange", end);
    return () => {
      window.removeEventListener("blur", end);
      document.removeEventListener("visibilitychange", end);
    };
  }, [active, end]);
}
