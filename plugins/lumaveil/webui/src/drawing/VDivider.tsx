import { useRef } from "react";
import { usePixelSnap } from "../hooks/usePixelSnap";
import { IS_WEBKIT } from "../lib/isWebkit";
import { useUiScale } from "../stage/StageScale";
import { DIVIDER, DIVIDER_W, DIVIDER_W_PX } from "../theme";

// A vertical hairline centred on x. Blink and Gecko blur a line that straddles device pixels, so there it is
// given a whole number of them and moved onto the pixel grid.
export function VDivider({ x, top, height }: { x: number; top: number; height: number }) {
  const line = useRef<HTMLDivElement>(null);
  const scale = useUiScale();

  usePixelSnap(
    () => {
      const element = line.current;
      if (!element) return;
      element.style.width = "";
      element.style.transform = "";
      const dpr = window.devicePixelRatio || 1;
      const width = Math.max(1, Math.round(DIVIDER_W_PX * scale * dpr)) / dpr / scale;
      const left = element.getBoundingClientRect().left * dpr;
      element.style.width = `${width.toFixed(4)}px`;
      element.style.transform = `translateX(${(-(left - Math.floor(left)) / dpr / scale).toFixed(3)}px)`;
    },
    scale,
    { enabled: !IS_WEBKIT, afterShownMs: 350, afterResizeMs: 400 },
  );

  return (
    <div
      ref={line}
      aria-hidden="true"
      className="pointer-events-none absolute"
      style={{ left: x - DIVIDER_W_PX / 2, top, height, width: DIVIDER_W, background: DIVIDER }}
    />
  );
}
