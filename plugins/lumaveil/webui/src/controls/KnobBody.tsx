import { useCallback, useLayoutEffect, useState } from "react";
import sandpaper from "@generated/images/sandpaper.jpg";
import { PaintedCanvas } from "../drawing/PaintedCanvas";
import { BODY_R } from "./knobGeometry";

// The disc's share of the knob's box, and how far its shadows reach past the box, as shares of the knob's size.
const DISC = BODY_R / 50;
const MARGIN = 0.35;

// The sandpaper grain, loaded once for every knob.
let grain: HTMLImageElement | null = null;
let grainReady: Promise<HTMLImageElement | null> | null = null;
function loadGrain(): Promise<HTMLImageElement | null> {
  if (!grainReady) {
    const image = new Image();
    image.src = sandpaper;
    grainReady = image.decode().then(
      () => (grain = image),
      () => null,
    );
  }
  return grainReady;
}

// Paints the disc of a knob `size` design pixels wide, `margin` design pixels in from the canvas's corner at
// `pixelRatio` canvas pixels per design pixel: a lit body under its two shadows, the sandpaper grain in soft light
// and a highlight on its rim, as the design draws them with CSS.
function paintKnobBody(canvas: HTMLCanvasElement, size: number, margin: number, pixelRatio: number) {
  const ctx = canvas.getContext("2d");
  if (!ctx) return;
  const d = DISC * size;
  const x0 = margin + (size - d) / 2;
  const [cx, cy] = [x0 + d / 2, x0 + d / 2];
  const disc = (c: CanvasRenderingContext2D) => {
    c.beginPath();
    c.arc(cx, cy, d / 2, 0, 2 * Math.PI);
  };
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  ctx.setTransform(pixelRatio, 0, 0, pixelRatio, 0, 0);

  // The body: a radial gradient (CSS "circle at 38% 34%", to the farthest corner) under two shadows, the first
  // on top. Shadow offsets and blurs are in canvas pixels, which the transform does not scale.
  const body = ctx.createRadialGradient(x0 + 0.38 * d, x0 + 0.34 * d, 0, x0 + 0.38 * d, x0 + 0.34 * d, Math.hypot(0.62, 0.66) * d);
  body.addColorStop(0.02, "#252425");
  body.addColorStop(0.69, "#121212");
  body.addColorStop(1, "#0d0d0d");
  ctx.fillStyle = body;
  for (const [dx, dy, blur, colour] of [
    [0, 0, 0.06, "rgba(140,133,133,0.18)"],
    [0.0625, 0.1125, 0.2, "rgba(0,0,0,0.9)"],
  ] as const) {
    ctx.save();
    ctx.shadowOffsetX = dx * size * pixelRatio;
    ctx.shadowOffsetY = dy * size * pixelRatio;
    ctx.shadowBlur = blur * size * pixelRatio;
    ctx.shadowColor = colour;
    disc(ctx);
    ctx.fill();
    ctx.restore();
  }

  // The grain, covering the disc, at 31 % in soft light.
  if (grain) {
    const cover = Math.max(d / grain.naturalWidth, d / grain.naturalHeight);
    const [w, h] = [grain.naturalWidth * cover, grain.naturalHeight * cover];
    ctx.save();
    disc(ctx);
    ctx.clip();
    ctx.globalAlpha = 0.31;
    ctx.globalCompositeOperation = "soft-light";
    ctx.imageSmoothingQuality = "high";
    ctx.drawImage(grain, cx - w / 2, cy - h / 2, w, h);
    ctx.restore();
  }

  // The rim's highlight: a 145-degree linear gradient on the disc, blurred by a pixel, then masked to the rim by a
  // radial gradient (CSS "circle", to the farthest corner).
  const layer = () => {
    const c = document.createElement("canvas");
    c.width = canvas.width;
    c.height = canvas.height;
    return c.getContext("2d");
  };
  const rim = layer();
  const blurred = layer();
  if (!rim || !blurred) return;
  rim.setTransform(pixelRatio, 0, 0, pixelRatio, 0, 0);
  const [ux, uy] = [Math.sin((145 * Math.PI) / 180), -Math.cos((145 * Math.PI) / 180)];
  const half = ((Math.abs(ux) + Math.abs(uy)) * d) / 2;
  const light = rim.createLinearGradient(cx - ux * half, cy - uy * half, cx + ux * half, cy + uy * half);
  light.addColorStop(0, "rgba(170,170,170,0.55)");
  light.addColorStop(0.26, "rgba(120,120,120,0.16)");
  light.addColorStop(0.46, "rgba(15,14,14,0)");
  rim.fillStyle = light;
  disc(rim);
  rim.fill();
  blurred.filter = `blur(${pixelRatio}px)`;
  blurred.drawImage(rim.canvas, 0, 0);
  blurred.filter = "none";
  blurred.setTransform(pixelRatio, 0, 0, pixelRatio, 0, 0);
  const mask = blurred.createRadialGradient(cx, cy, 0, cx, cy, Math.SQRT1_2 * d);
  mask.addColorStop(0.56, "rgba(0,0,0,0)");
  mask.addColorStop(0.8, "rgba(0,0,0,1)");
  blurred.globalCompositeOperation = "destination-in";
  blurred.fillStyle = mask;
  blurred.fillRect(0, 0, canvas.width / pixelRatio, canvas.height / pixelRatio);
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.drawImage(blurred.canvas, 0, 0);
}

// The disc under a knob's drawing, painted once into a canvas at the knob's size on screen. Drawn with CSS shadows,
// a blend, a filter and a mask, the knobs cost more to paint than anything else on the page, and they are painted
// again with every frame of the animated background under them.
export function KnobBody({ size }: { size: number }) {
  const [grainLoaded, setGrainLoaded] = useState(grain !== null);
  const margin = Math.ceil(MARGIN * size);
  const box = size + 2 * margin;

  useLayoutEffect(() => {
    if (grainLoaded) return;
    let cancelled = false;
    void loadGrain().then((image) => {
      if (!cancelled && image) setGrainLoaded(true);
    });
    return () => {
      cancelled = true;
    };
  }, [grainLoaded]);

  // The disc is drawn at the ratio of the rounded canvas to the box, so it fills the canvas exactly.
  const paint = useCallback(
    (ctx: CanvasRenderingContext2D) => paintKnobBody(ctx.canvas, size, margin, ctx.canvas.width / box),
    // A grain that arrives later paints the disc again.
    [size, margin, box, grainLoaded],
  );

  return <PaintedCanvas left={-margin} top={-margin} width={box} height={box} paint={paint} data-knob-body="" />;
}
