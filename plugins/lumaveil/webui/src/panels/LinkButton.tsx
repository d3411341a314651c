import { Link2 } from "lucide-react";
import { useFocusReadout } from "../controls/Footer";
import { LINK_ICON, Z } from "../layout/tables";
import { HIGHLIGHT, HIGHLIGHT_GLOW_FILTER, WHITE } from "../theme";

const FOOTER_ENTRY = { label: "ASCEND / DESCEND LINK", description: "LINK ASCEND AND DESCEND" };

// The switch that links ascend and descend, between their knobs.
export function LinkButton({ linked, onToggle }: { linked: boolean; onToggle: (next: boolean) => void }) {
  const setFooter = useFocusReadout();
  const { x, y, size, iconPx, stroke } = LINK_ICON;
  return (
    <button
      type="button"
      aria-label={linked ? "Unlink ASCEND and DESCEND" : "Link ASCEND and DESCEND"}
      aria-pressed={linked}
      data-hv-link=""
      className="pointer-events-auto absolute flex cursor-pointer items-center justify-center border-0 bg-transparent p-0"
      style={{
        left: x - size / 2,
        top: y - size / 2,
        width: size,
        height: size,
        zIndex: Z.buttons,
        color: linked ? HIGHLIGHT : WHITE(0.55),
        filter: linked ? HIGHLIGHT_GLOW_FILTER : "none",
      }}
      onClick={() => onToggle(!linked)}
      onPointerEnter={() => setFooter(FOOTER_ENTRY)}
      onPointerLeave={() => setFooter(null)}
    >
      <Link2 size={iconPx} strokeWidth={stroke} aria-hidden="true" />
    </button>
  );
}
