import { useEffect, useRef } from "react";
import { useJuceMeters } from "../hooks/useJuceMeters";
import { usePixelSnap } from "../hooks/usePixelSnap";
import type { Meters } from "../hooks/useJuceMeters";
import { IS_SOFTWARE_COMPOSITED, IS_WEBKIT } from "../lib/isWebkit";
import { softwareFrameDue } from "../lib/softwareFrames";
import { GAIN } from "../layout/tables";
import { GRAD_END, GRAD_START } from "../theme";
import { followFill, levelToFill } from "./levelToFill";

export const BAR_W = 4;
export const BAR_H = GAIN.barHeight;

// One meter bar, showing the peak that `peak` picks from the meters. Only the bar follows the meters (about 60
// events a second); its fill moves on every display frame outside React's rendering, and the style is written only
// when the fill has moved by a device pixel, since each write repaints everything under and over the bar (where the
// page is composited in software, only on the frames that the page's animations share).
export function StereoBar({ peak, scale }: { peak: (meters: Meters) => number | undefined; scale: number }) {
  const bar = useRef<HTMLDivElement>(null);
  const fill = useRef<HTMLDivElement>(null);
  const target = useRef(0);
  target.current = levelToFill(peak(useJuceMeters()) ?? 0);

  // The fill moves in whole device pixels of the bar as it is shown now; a new scale does not restart the bar.
  const steps = useRef(1);
  steps.current = Math.max(1, Math.round(BAR_H * scale * (window.devicePixelRatio || 1)));

  useEffect(() => {
    let shown = 0;
    let written = -1;
    let frame = requestAnimationFrame(function step(now) {
      shown = followFill(shown, target.current);
      const height = (Math.round(Math.min(1, shown) * steps.current) / steps.current) * 100;
      const due = !IS_SOFTWARE_COMPOSITED || softwareFrameDue(now);
      if (due && height !== written && fill.current) {
        fill.current.style.height = `${height}%`;
        written = height;
      }
      frame = requestAnimationFrame(step);
    });
    return () => cancelAnimationFrame(frame);
  }, []);

  // Blink and Gecko blur a 4-pixel bar that straddles device pixels: snap its width and left edge to them.
  usePixelSnap(
    () => {
      const element = bar.current;
      if (!element) return;
      element.style.width = `${BAR_W}px`;
      element.style.transform = "";
      const rect = element.getBoundingClientRect();
      const dpr = window.devicePixelRatio || 1;
      const widthPx = Math.max(1, Math.round(rect.width * dpr));
      const leftPx = rect.left * dpr;
      element.style.width = `${widthPx / dpr / scale}px`;
      element.style.transform = `translateX(${-(leftPx - Math.round(leftPx)) / dpr / scale}px)`;
    },
    scale,
    { enabled: !IS_WEBKIT, afterShownMs: 350 },
  );

  return (
    <div
      ref={bar}
      className="relative overflow-hidden"
      style={{ width: BAR_W, height: BAR_H, background: "linear-gradient(180deg, rgba(214,214,214,0.18), rgba(110,110,110,0.08))" }}
    >
      <div
        ref={fill}
        data-meter-fill=""
        className="absolute bottom-0 left-0 w-full"
        style={{
          height: 0,
          backgroundImage: `linear-gradient(0deg, ${GRAD_START}, ${GRAD_END})`,
          backgroundSize: `100% ${BAR_H}px`,
          backgroundPosition: "bottom",
        }}
      />
    </div>
  );
}
