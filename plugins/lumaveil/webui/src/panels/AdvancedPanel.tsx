import { useState } from "react";
import type { ReactNode } from "react";
import { useFocusReadout } from "../controls/Footer";
import { PathSelector } from "../controls/PathSelector";
import { SectionLabel } from "../drawing/SectionLabel";
import { VDivider } from "../drawing/VDivider";
import { ADV, ADV_CARD, DESIGN_H_EXPANDED, DESIGN_W, Z } from "../layout/tables";
import { MakerTriangle } from "./MakerTriangle";
import { PanelCard } from "./PanelCard";
import { PenButton } from "./PenButton";
import { PlacedKnob } from "./PlacedKnob";

const SIGNAL_FLOW_ENTRY = { label: "SIGNAL FLOW", description: "REORDER THE CHARACTER STAGES" };

// The advanced panel below the main card. Its layer lets the pointer through except on its controls. The
// "SIGNAL FLOW" button opens the popup that `signalFlowPopup` draws, which is given the function that closes it.
export function AdvancedPanel({ signalFlowPopup }: { signalFlowPopup?: (close: () => void) => ReactNode }) {
  const [signalFlowOpen, setSignalFlowOpen] = useState(false);
  const setFooter = useFocusReadout();
  const { filterPath, signalFlow } = ADV;

  return (
    <div
      data-panel="advanced"
      className="pointer-events-none absolute left-0 top-0"
      style={{ width: DESIGN_W, height: DESIGN_H_EXPANDED, zIndex: Z.advancedPanel }}
    >
      <PanelCard name="advanced" box={ADV_CARD} />
      {ADV.headings.items.map((heading) => (
        <SectionLabel key={heading.label} x={heading.x} top={ADV.headings.top} text={heading.label} />
      ))}
      {ADV.dividers.xs.map((x) => (
        <VDivider key={x} x={x} top={ADV.dividers.top} height={ADV.dividers.height} />
      ))}
      {ADV.knobs.map((placement) => (
        <PlacedKnob key={placement.id} placement={placement} labelSize={ADV.knobLabelPx} />
      ))}
      <div className="pointer-events-auto absolute" style={{ left: filterPath.left, top: filterPath.top }}>
        <PathSelector id={filterPath.id} options={filterPath.options} />
      </div>
      <MakerTriangle />
      <PenButton
        label="SIGNAL FLOW"
        data-hv-signal-flow=""
        className="pointer-events-auto absolute"
        style={{ left: signalFlow.x, top: signalFlow.top, transform: "translateX(-50%)" }}
        fontPx={10}
        letterSpacing="0.10em"
        lift={0}
        iconPx={signalFlow.iconPx}
        iconLift={signalFlow.iconLift}
        iconGap={signalFlow.iconGap}
        onPointerEnter={() => setFooter(SIGNAL_FLOW_ENTRY)}
        onPointerLeave={() => setFooter(null)}
        onClick={() => setSignalFlowOpen(true)}
      />
      {signalFlowOpen && signalFlowPopup?.(() => setSignalFlowOpen(false))}
    </div>
  );
}
