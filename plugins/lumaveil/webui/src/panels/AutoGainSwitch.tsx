import { useFocusReadout } from "../controls/Footer";
import { GlowTextToggle } from "../controls/GlowTextToggle";
import { MODE_TOGGLES, Z } from "../layout/tables";

const FOOTER_ENTRY = { label: "AUTO GAIN", description: "AUTOMATIC INPUT / OUTPUT LEVEL MATCHING" };

// The auto-gain switch, right-aligned in its box beside the mix bar.
export function AutoGainSwitch({ enabled, onToggle }: { enabled: boolean; onToggle: (next: boolean) => void }) {
  const setFooter = useFocusReadout();
  const { right, width, height, y, lift } = MODE_TOGGLES.autoGain;
  return (
    <div className="absolute flex items-center justify-end" style={{ left: right - width, top: y - height / 2, width, height, zIndex: Z.controls }}>
      <span className="flex" style={{ transform: `translateY(${-lift}px)` }} onPointerEnter={() => setFooter(FOOTER_ENTRY)} onPointerLeave={() => setFooter(null)}>
        <GlowTextToggle label="AUTO GAIN" ariaLabel="Auto Gain" active={enabled} onToggle={onToggle} marker="auto-gain" />
      </span>
    </div>
  );
}
