import type { CardBox } from "../layout/tables";
import { CARD_GRADIENT, CARD_TOKENS } from "../theme";
import { CardShadow } from "./CardShadow";

// A panel's card: the card gradient, border and shadow.
export function PanelCard({ name, box, zIndex }: { name: string; box: CardBox; zIndex?: number }) {
  return (
    <>
      <CardShadow box={box} zIndex={zIndex} />
      <div
        aria-hidden="true"
        data-card={name}
        className="pointer-events-none absolute"
        style={{ left: box.left, top: box.top, width: box.width, height: box.height, borderRadius: box.radius, zIndex, background: CARD_GRADIENT, ...CARD_TOKENS }}
      />
    </>
  );
}
