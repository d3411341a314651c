import { useCallback } from "react";
import type { Mark } from "../artwork/marks";
import { PaintedCanvas } from "./PaintedCanvas";
import { paintShadowOnly } from "./shadowCanvas";

// The soft light behind a mark `height` pixels high: its outline in the current text colour, blurred over the
// glow's region, painted once into a canvas at its size on screen. As an SVG filter it was blurred again with
// every frame of the animated background under it.
export function MarkGlow({ mark, height }: { mark: Mark; height: number }) {
  const { glow } = mark;
  const unit = height / mark.upem;

  const paint = useCallback(
    (ctx: CanvasRenderingContext2D, ratio: number) => {
      // The glow is the outline's shadow, its blur twice the standard deviation of the design's Gaussian.
      const k = unit * ratio;
      ctx.globalAlpha = glow.opacity;
      paintShadowOnly(ctx, { colour: getComputedStyle(ctx.canvas).color, blur: 2 * glow.blur * k }, { scale: k, x: -glow.x * k, y: -glow.y * k }, (c) =>
        c.fill(new Path2D(mark.outline)),
      );
    },
    [mark, glow, unit],
  );

  return <PaintedCanvas left={glow.x * unit} top={glow.y * unit} width={glow.width * unit} height={glow.height * unit} paint={paint} />;
}
