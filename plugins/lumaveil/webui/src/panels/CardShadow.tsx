import { useLayoutEffect, useRef } from "react";
import type { CardBox } from "../layout/tables";
import { CARD_SHADOW } from "../theme";
import { useUiScale } from "../stage/StageScale";

// How far the shadow reaches past the card: its offset and spread (a negative spread shrinks it) and three
// standard deviations of its blur.
const MARGIN = Math.ceil(CARD_SHADOW.y + CARD_SHADOW.spread + 1.5 * CARD_SHADOW.blur);

// The card's drop shadow, painted once into a canvas behind the card at its size on screen. As a CSS box shadow it
// was blurred again with every frame of the animated background under the card. Like a CSS shadow it is the card's
// rounded box grown by the spread and offset, blurred with a standard deviation of half the blur; the card, opaque,
// covers the part under itself.
export function CardShadow({ box, zIndex }: { box: CardBox; zIndex?: number }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const scale = useUiScale();
  const width = box.width + 2 * MARGIN;
  const height = box.height + 2 * MARGIN;

  useLayoutEffect(() => {
    const element = canvas.current;
    const ctx = element?.getContext("2d");
    if (!element || !ctx) return;
    const ratio = scale * (window.devicePixelRatio || 1);
    element.width = Math.max(1, Math.round(width * ratio));
    element.height = Math.max(1, Math.round(height * ratio));
    const alpha = Number.parseFloat(getComputedStyle(element).getPropertyValue("--lv-card-shadow-alpha"));
    // The shape is drawn a canvas's width to the left, out of sight, and only its shadow is moved into place.
    const away = element.width;
    ctx.shadowColor = `rgba(0,0,0,${Number.isFinite(alpha) ? alpha : CARD_SHADOW.alpha})`;
    ctx.shadowBlur = CARD_SHADOW.blur * ratio;
    ctx.shadowOffsetX = away;
    ctx.shadowOffsetY = CARD_SHADOW.y * ratio;
    ctx.setTransform(ratio, 0, 0, ratio, -away, 0);
    const grow = CARD_SHADOW.spread;
    ctx.beginPath();
    ctx.roundRect(MARGIN - grow, MARGIN - grow, box.width + 2 * grow, box.height + 2 * grow, Math.max(0, box.radius + grow));
    ctx.fill();
  }, [box, width, height, scale]);

  return (
    <canvas
      ref={canvas}
      aria-hidden="true"
      className="pointer-events-none absolute"
      style={{ left: box.left - MARGIN, top: box.top - MARGIN, width, height, zIndex }}
    />
  );
}
