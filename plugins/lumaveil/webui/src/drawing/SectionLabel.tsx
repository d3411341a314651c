import { SECTION_LABEL_W } from "../layout/tables";
import { SECTION_TITLE, ts } from "../theme";

// A section heading in capitals, centred on x.
export function SectionLabel({ x, top, text }: { x: number; top: number; text: string }) {
  return (
    <div
      className="pointer-events-none absolute text-center uppercase"
      style={{ left: x - SECTION_LABEL_W / 2, top, width: SECTION_LABEL_W, color: SECTION_TITLE, fontSize: ts(13), letterSpacing: "0.18em" }}
    >
      {text}
    </div>
  );
}
