import { useLayoutEffect, useRef } from "react";
import { useUiScale } from "../stage/StageScale";
import { sizeCanvas } from "./shadowCanvas";

// A canvas placed on the stage in design pixels and painted once at its size on screen: `paint` gets its context,
// sized to the device pixels the canvas covers, and that pixel ratio, and runs again when it, the size or the
// stage's scale change. Pictures that the animated background would otherwise have blurred again on every frame.
export function PaintedCanvas({
  left,
  top,
  width,
  height,
  zIndex,
  paint,
  ...data
}: {
  left: number;
  top: number;
  width: number;
  height: number;
  zIndex?: number;
  paint: (ctx: CanvasRenderingContext2D, pixelRatio: number) => void;
} & { [attribute: `data-${string}`]: string }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const scale = useUiScale();

  useLayoutEffect(() => {
    const element = canvas.current;
    const ratio = scale * (window.devicePixelRatio || 1);
    const ctx = element && sizeCanvas(element, width, height, ratio);
    if (ctx) paint(ctx, ratio);
  }, [paint, width, height, scale]);

  return (
    <canvas
      ref={canvas}
      aria-hidden="true"
      className="pointer-events-none absolute"
      style={{ left, top, width, height, zIndex }}
      {...data}
    />
  );
}
