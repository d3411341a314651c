import type { ReactNode } from "react";
import { sliderState } from "../bridge/sliders";
import { FooterReadoutDescriptionOnly } from "../controls/Footer";
import { LABEL_COLUMN_W, LumaveilVU } from "../controls/LumaveilVU";
import { MixBar } from "../controls/MixBar";
import { VDivider } from "../drawing/VDivider";
import { useAscendDescendLink } from "../hooks/useAscendDescendLink";
import { useAutoGainCouple } from "../hooks/useAutoGainCouple";
import type { CoupledControl } from "../hooks/useCoupledPair";
import {
  ADVANCED_BTN,
  DESIGN_W,
  FOOTER_TEXT,
  GAIN,
  HEADER_BAND_PX,
  MAIN_CARD,
  MAIN_SECTIONS,
  MIX_BAR,
  PRESET_DROP,
  Z,
} from "../layout/tables";
import { WHITE, ts } from "../theme";
import { AutoGainSwitch } from "./AutoGainSwitch";
import { HeaderBand } from "./HeaderBand";
import { LinkButton } from "./LinkButton";
import { MainSection } from "./MainSection";
import type { KnobCallbacks } from "./MainSection";
import { PanelCard } from "./PanelCard";
import { SectionGroup } from "../rack/SectionGroup";
import { useSectionRack } from "../rack/useSectionRack";
import { PenButton } from "./PenButton";
import { VersionText } from "./VersionText";

const afterCallbacks = (control: CoupledControl): KnobCallbacks => ({
  onAfterChange: control.onChange,
  onAfterDragStart: control.onDragStart,
  onAfterDragEnd: control.onDragEnd,
});

// The main panel: header band, the main card with its three sections in the rack, the mix bar, both meters with their gain
// sliders, auto gain, the advanced button, the footer readout and the version.
export function MainCanonical(props: {
  advancedOpen: boolean;
  onToggleAdvanced: () => void;
  onOpenAbout: () => void;
  // The preset browser, centred in the header band.
  presetBrowser?: ReactNode;
}) {
  const { advancedOpen, onToggleAdvanced, onOpenAbout, presetBrowser } = props;
  const couple = useAutoGainCouple(sliderState("input_gain"), sliderState("output_gain"));
  const link = useAscendDescendLink(sliderState("ascend"), sliderState("descend"));
  const [reverb, shimmer, character] = MAIN_SECTIONS.sections;
  const rack = useSectionRack();

  return (
    <>
      <HeaderBand onOpenAbout={onOpenAbout} />
      <div
        data-slot="preset-browser"
        className="absolute"
        style={{ left: DESIGN_W / 2, top: HEADER_BAND_PX / 2 + PRESET_DROP, transform: "translate(-50%, -50%)", zIndex: Z.presetBrowser }}
      >
        {presetBrowser}
      </div>

      <PanelCard name="main" box={MAIN_CARD} zIndex={Z.card} />
      {MAIN_SECTIONS.dividers.xs.map((x) => (
        <VDivider key={x} x={x} top={MAIN_SECTIONS.dividers.top} height={MAIN_SECTIONS.dividers.height} />
      ))}

      <SectionGroup sectionKey={reverb.key} rack={rack}>
        <MainSection section={reverb} />
      </SectionGroup>
      <SectionGroup sectionKey={shimmer.key} rack={rack}>
        <MainSection section={shimmer} callbacks={{ ascend: afterCallbacks(link.ascend), descend: afterCallbacks(link.descend) }}>
          <LinkButton linked={link.linked} onToggle={link.setLinked} />
        </MainSection>
      </SectionGroup>
      <SectionGroup sectionKey={character.key} rack={rack}>
        <MainSection section={character} />
      </SectionGroup>

      <div className="absolute" style={{ left: MIX_BAR.x, top: MIX_BAR.y, transform: "translate(-50%, -50%)", zIndex: Z.controls }}>
        <MixBar />
      </div>
      {(["in", "out"] as const).map((channel) => {
        const side = channel === "in" ? couple.input : couple.output;
        return (
          <div key={channel} className="absolute" style={{ left: GAIN[channel].labelX - LABEL_COLUMN_W / 2, top: GAIN.top, zIndex: Z.controls }}>
            <LumaveilVU channel={channel} onAfterChange={side.onChange} onAfterDragStart={side.onDragStart} onAfterDragEnd={side.onDragEnd} />
          </div>
        );
      })}
      <AutoGainSwitch enabled={couple.enabled} onToggle={couple.setEnabled} />

      <PenButton
        label="ADVANCED"
        aria-label={advancedOpen ? "Close Advanced panel" : "Open Advanced panel"}
        aria-expanded={advancedOpen}
        data-hv-control="advanced"
        className="absolute"
        style={{ left: ADVANCED_BTN.x, top: ADVANCED_BTN.y, transform: "translate(-50%, -50%)", zIndex: Z.buttons }}
        fontPx={13}
        letterSpacing="0.18em"
        lift={ADVANCED_BTN.lift}
        iconPx={ADVANCED_BTN.iconPx}
        iconLift={ADVANCED_BTN.iconLift}
        iconGap={ADVANCED_BTN.iconGap}
        onClick={onToggleAdvanced}
      />
      <div
        className="absolute overflow-hidden whitespace-nowrap"
        style={{ left: FOOTER_TEXT.left, top: FOOTER_TEXT.top, width: FOOTER_TEXT.width, zIndex: Z.buttons, color: WHITE(0.9), fontSize: ts(13), letterSpacing: "0.06em" }}
      >
        <FooterReadoutDescriptionOnly />
      </div>
      <VersionText />
    </>
  );
}
