// Sizes a canvas to `width` by `height` CSS pixels at `pixelRatio` canvas pixels each, and answers its context
// (null where there is none).
export function sizeCanvas(canvas: HTMLCanvasElement, width: number, height: number, pixelRatio: number) {
  canvas.width = Math.max(1, Math.round(width * pixelRatio));
  canvas.height = Math.max(1, Math.round(height * pixelRatio));
  return canvas.getContext("2d");
}

// Paints only the shadow of a shape: the shape is drawn a canvas's width to the left, out of sight, and its shadow
// is moved into place. The shape's units become canvas pixels by `scale`, then the offset `x`, `y`; the blur (twice
// the standard deviation of its Gaussian, as for a CSS shadow) and the shadow's drop are in canvas pixels.
export function paintShadowOnly(
  ctx: CanvasRenderingContext2D,
  shadow: { colour: string; blur: number; dropY?: number },
  place: { scale: number; x: number; y: number },
  shape: (ctx: CanvasRenderingContext2D) => void,
) {
  const away = ctx.canvas.width;
  ctx.shadowColor = shadow.colour;
  ctx.shadowBlur = shadow.blur;
  ctx.shadowOffsetX = away;
  ctx.shadowOffsetY = shadow.dropY ?? 0;
  ctx.setTransform(place.scale, 0, 0, place.scale, place.x - away, place.y);
  shape(ctx);
}
