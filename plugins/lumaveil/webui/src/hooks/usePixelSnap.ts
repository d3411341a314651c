import { useLayoutEffect, useRef } from "react";

// Runs `snap` after layout, on every window resize and, when given, once `afterShownMs` after the first run and
// again `afterResizeMs` after the last resize (once the window has stopped moving). It runs anew when `scale`
// changes.
export function usePixelSnap(
  snap: () => void,
  scale: number,
  options: { enabled?: boolean; afterShownMs?: number; afterResizeMs?: number } = {},
): void {
  const { enabled = true, afterShownMs, afterResizeMs } = options;
  const latest = useRef(snap);
  latest.current = snap;

  useLayoutEffect(() => {
    if (!enabled) return;
    const run = () => latest.current();
    run();
    const shown = afterShownMs === undefined ? undefined : window.setTimeout(run, afterShownMs);
    let settled: number | undefined;
    const onResize = () => {
      run();
      if (afterResizeMs === undefined) return;
      window.clearTimeout(settled);
      settled = window.setTimeout(run, afterResizeMs);
    };
    window.addEventListener("resize", onResize);
    return () => {
      window.clearTimeout(shown);
      window.clearTimeout(settled);
      window.removeEventListener("resize", onResize);
    };
  }, [enabled, scale, afterShownMs, afterResizeMs]);
}
