import { useRef } from "react";
import type { Mark } from "../artwork/marks";
import { usePixelSnap } from "../hooks/usePixelSnap";
import { useUiScale } from "../stage/StageScale";
import { MarkGlow } from "./MarkGlow";
import { markSnap } from "./markSnap";

// A mark's outline in the current text colour, `height` pixels high, with its glow behind it. After layout it is
// nudged and stretched by less than a device pixel so that its baseline and cap line land on whole device pixels,
// which keeps the thin letters sharp at every scale.
export function Wordmark({ mark, height }: { mark: Mark; height: number }) {
  const svg = useRef<SVGSVGElement>(null);
  const outline = useRef<SVGPathElement>(null);
  const scale = useUiScale();

  usePixelSnap(
    () => {
      const element = svg.current;
      if (!element || !outline.current) return;
      element.style.transform = "";
      const box = element.getBoundingClientRect();
      if (!(box.height > 0)) return;
      const snap = markSnap(mark, height, box, scale, window.devicePixelRatio || 1);
      outline.current.setAttribute("stroke-width", snap.strokeWidth);
      element.style.transformOrigin = snap.transformOrigin;
      element.style.transform = snap.transform;
    },
    scale,
    { afterResizeMs: 400 },
  );

  return (
    <span className="relative block">
      <MarkGlow mark={mark} height={height} />
      <svg
        ref={svg}
        role="img"
        aria-label={mark.label}
        viewBox={`0 0 ${mark.width} ${mark.upem}`}
        width={(mark.width / mark.upem) * height}
        height={height}
        overflow="visible"
        className="relative block"
      >
        <path ref={outline} d={mark.outline} fill="currentColor" stroke="currentColor" strokeLinejoin="round" />
      </svg>
    </span>
  );
}
