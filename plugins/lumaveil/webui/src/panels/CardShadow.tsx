import { useCallback } from "react";
import { PaintedCanvas } from "../drawing/PaintedCanvas";
import { paintShadowOnly } from "../drawing/shadowCanvas";
import type { CardBox } from "../layout/tables";
import { CARD_SHADOW } from "../theme";

// How far the shadow reaches past the card: its offset and spread (a negative spread shrinks it) and three
// standard deviations of its blur.
const MARGIN = Math.ceil(CARD_SHADOW.y + CARD_SHADOW.spread + 1.5 * CARD_SHADOW.blur);

// The card's drop shadow, painted once into a canvas behind the card at its size on screen. As a CSS box shadow it
// was blurred again with every frame of the animated background under the card. Like a CSS shadow it is the card's
// rounded box grown by the spread and offset, blurred with a standard deviation of half the blur; the card, opaque,
// covers the part under itself.
export function CardShadow({ box, zIndex }: { box: CardBox; zIndex?: number }) {
  const paint = useCallback(
    (ctx: CanvasRenderingContext2D, ratio: number) => {
      const alpha = Number.parseFloat(getComputedStyle(ctx.canvas).getPropertyValue("--lv-card-shadow-alpha"));
      const colour = `rgba(0,0,0,${Number.isFinite(alpha) ? alpha : CARD_SHADOW.alpha})`;
      const grow = CARD_SHADOW.spread;
      paintShadowOnly(ctx, { colour, blur: CARD_SHADOW.blur * ratio, dropY: CARD_SHADOW.y * ratio }, { scale: ratio, x: 0, y: 0 }, (c) => {
        c.beginPath();
        c.roundRect(MARGIN - grow, MARGIN - grow, box.width + 2 * grow, box.height + 2 * grow, Math.max(0, box.radius + grow));
        c.fill();
      });
    },
    [box],
  );

  return (
    <PaintedCanvas
      left={box.left - MARGIN}
      top={box.top - MARGIN}
      width={box.width + 2 * MARGIN}
      height={box.height + 2 * MARGIN}
      zIndex={zIndex}
      paint={paint}
    />
  );
}
