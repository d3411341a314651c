import { useState } from "react";
import { TRIANGLE_MARK } from "../artwork/marks";
import { ADV } from "../layout/tables";
import { HIGHLIGHT } from "../theme";

const MASK = `url("${TRIANGLE_MARK.src}")`;
const LIT_GLOW = [
  [2.3, 0.34],
  [5.9, 0.22],
  [13, 0.12],
]
  .map(([blur, alpha]) => `drop-shadow(0 0 ${blur}px rgba(0,246,255,${alpha}))`)
  .join(" ");

// The maker's triangle in the advanced panel: a click lights it up and another puts it out. It is only for fun:
// nothing keeps or hears it, and it is out again whenever the panel opens.
export function MakerTriangle() {
  const [lit, setLit] = useState(false);
  const { x, y, width, height } = ADV.triangle;
  return (
    <button
      type="button"
      aria-label="Halvorne"
      aria-pressed={lit}
      className="pointer-events-auto absolute cursor-pointer border-0 bg-transparent p-0"
      style={{ left: x - width / 2, top: y - height / 2, width, height, opacity: lit ? 0.87 : 0.1, transition: "opacity 160ms", filter: lit ? LIT_GLOW : "none" }}
      onClick={() => setLit(!lit)}
    >
      {/* The glow goes on the button and the mask on its fill, so that the mask does not cut the glow off. */}
      <span
        className="block h-full w-full"
        style={{ background: lit ? HIGHLIGHT : "#fff", maskImage: MASK, WebkitMaskImage: MASK, maskSize: "100% 100%", WebkitMaskSize: "100% 100%" }}
      />
    </button>
  );
}
