import { useLayoutEffect, useRef } from "react";
import type { Mark } from "../artwork/marks";
import { useUiScale } from "../stage/StageScale";

// The soft light behind a mark `height` pixels high: its outline in the current text colour, blurred over the
// glow's region, painted once into a canvas at its size on screen. As an SVG filter it was blurred again with
// every frame of the animated background under it.
export function MarkGlow({ mark, height }: { mark: Mark; height: number }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const scale = useUiScale();
  const { glow } = mark;
  const unit = height / mark.upem;

  useLayoutEffect(() => {
    const element = canvas.current;
    const ctx = element?.getContext("2d");
    if (!element || !ctx) return;
    const k = unit * scale * (window.devicePixelRatio || 1);
    element.width = Math.max(1, Math.round(glow.width * k));
    element.height = Math.max(1, Math.round(glow.height * k));
    // The outline is drawn a canvas's width to the left, out of sight, and only its blurred shadow is moved into
    // place: a shadow's blur is twice the standard deviation of the filter's Gaussian.
    const away = element.width;
    ctx.globalAlpha = glow.opacity;
    ctx.shadowColor = getComputedStyle(element).color;
    ctx.shadowBlur = 2 * glow.blur * k;
    ctx.shadowOffsetX = away;
    ctx.setTransform(k, 0, 0, k, -glow.x * k - away, -glow.y * k);
    ctx.fill(new Path2D(mark.outline));
  }, [mark, glow, unit, scale]);

  return (
    <canvas
      ref={canvas}
      aria-hidden="true"
      className="pointer-events-none absolute"
      style={{ left: glow.x * unit, top: glow.y * unit, width: glow.width * unit, height: glow.height * unit }}
    />
  );
}
