import { useState } from "react";
import type { ReactNode } from "react";
import { BackgroundHost } from "./background/BackgroundHost";
import { sliderState } from "./bridge/sliders";
import { FooterReadoutDescriptionOnly, FooterReadoutProvider } from "./controls/Footer";
import { GlowTextToggle } from "./controls/GlowTextToggle";
import { Knob } from "./controls/Knob";
import type { KnobProps } from "./controls/Knob";
import { KNOB_PX, KNOB_WIDTH } from "./controls/knobGeometry";
import { LumaveilVU } from "./controls/LumaveilVU";
import { MixBar } from "./controls/MixBar";
import { GraphicsProvider } from "./graphics/GraphicsProvider";
import { useAscendDescendLink } from "./hooks/useAscendDescendLink";
import { useAutoGainCouple } from "./hooks/useAutoGainCouple";
import { useJuceSlider } from "./hooks/useJuceSlider";
import type { ParamId } from "./params/ids";
import { DISPLAY_LABELS, FORMATTERS } from "./params/table";
import { PresetSelector } from "./presets/PresetSelector";
import { SectionGroup } from "./rack/SectionGroup";
import { SignalFlowPopup } from "./rack/SignalFlowPopup";
import { useSectionRack } from "./rack/useSectionRack";
import { CARD_GRADIENT, CARD_TOKENS, WHITE, ts } from "./theme";

const ADVANCED_KNOBS: KnobProps[] = [
  { id: "hpf_freq" },
  { id: "lpf_freq", reverse: true },
  { id: "tilt_eq", bipolar: true },
  { id: "diffusion" },
  { id: "ducking_amount" },
  { id: "damping" },
  { id: "mod_rate" },
  { id: "hiss" },
  { id: "wow_rnd" },
];

const ROUTING: ParamId[] = ["filter_path", "shimmer_path", "char_pos", "char_order"];

// A knob whose centre sits at a point of the 1000-pixel design stage.
function PlacedKnob({ x, y, ...knob }: KnobProps & { x: number; y: number }) {
  const size = knob.size ?? "small";
  return (
    <div className="absolute" style={{ left: x - KNOB_WIDTH[size] / 2, top: y - KNOB_PX[size] / 2 }}>
      <Knob labelSize={11} {...knob} />
    </div>
  );
}

function RoutingText({ id }: { id: ParamId }) {
  const slider = useJuceSlider(id);
  return (
    <span data-routing={id} style={{ fontSize: ts(10), color: WHITE(0.6) }}>
      {DISPLAY_LABELS[id]}: {FORMATTERS[id](slider.scaled)}
    </span>
  );
}

function Row({ children }: { children: ReactNode }) {
  return <div className="flex flex-wrap items-start justify-center gap-x-6 gap-y-2">{children}</div>;
}

// A plain page on the design stage until the panels are laid out: the header's preset browser, the three
// sections of the rack at their home positions, and every other control stacked below.
export function App() {
  const couple = useAutoGainCouple(sliderState("input_gain"), sliderState("output_gain"));
  const link = useAscendDescendLink(sliderState("ascend"), sliderState("descend"));
  const rack = useSectionRack();
  const [signalFlowOpen, setSignalFlowOpen] = useState(false);
  const linkCallbacks = (side: typeof link.ascend) => ({
    onAfterChange: side.onChange,
    onAfterDragStart: side.onDragStart,
    onAfterDragEnd: side.onDragEnd,
  });

  return (
    <GraphicsProvider>
      <FooterReadoutProvider>
        <div className="relative overflow-hidden text-white" style={{ width: 1000, height: 794, background: "var(--bg, #181617)" }}>
          <BackgroundHost />
          <header className="absolute inset-x-0 top-0 flex items-center justify-center" style={{ height: 72, zIndex: 40 }}>
            <PresetSelector textSize={13} nameColor="#FFFFFF" arrowColor="#FFFFFF" />
          </header>
          <div className="absolute" style={{ left: 34.5, top: 71, width: 931, height: 382, borderRadius: 38, background: CARD_GRADIENT, ...CARD_TOKENS }} />
          <SectionGroup sectionKey="reverb" rack={rack}>
            <PlacedKnob id="mod_depth" x={222.8} y={152.8} />
            <PlacedKnob id="dimension" x={329.4} y={152.8} />
            <PlacedKnob id="expanse" size="hero" x={274.7} y={289.4} />
          </SectionGroup>
          <SectionGroup sectionKey="shimmer" rack={rack}>
            <PlacedKnob id="shimmer" size="hero" x={500.1} y={178.2} />
            <PlacedKnob id="ascend" x={447.2} y={308.7} {...linkCallbacks(link.ascend)} />
            <PlacedKnob id="descend" x={553.7} y={308.7} {...linkCallbacks(link.descend)} />
            <div className="absolute" style={{ left: 470, top: 360 }}>
              <GlowTextToggle label="Link" ariaLabel={link.linked ? "Unlink ASCEND and DESCEND" : "Link ASCEND and DESCEND"} active={link.linked} onToggle={link.setLinked} marker="link" />
            </div>
          </SectionGroup>
          <SectionGroup sectionKey="character" rack={rack}>
            <PlacedKnob id="drive" x={672} y={153.9} />
            <PlacedKnob id="derez" x={778.5} y={153.9} />
            <PlacedKnob id="somnar" size="hero" x={726.6} y={290.8} />
          </SectionGroup>
          <div className="absolute" style={{ left: 52.5, top: 155 }}>
            <LumaveilVU channel="in" onAfterChange={couple.input.onChange} onAfterDragStart={couple.input.onDragStart} onAfterDragEnd={couple.input.onDragEnd} />
          </div>
          <div className="absolute" style={{ left: 828, top: 155 }}>
            <LumaveilVU channel="out" onAfterChange={couple.output.onChange} onAfterDragStart={couple.output.onDragStart} onAfterDragEnd={couple.output.onDragEnd} />
          </div>
          <div className="absolute inset-x-0 flex flex-col items-center gap-3" style={{ top: 462, zIndex: 10 }}>
            <Row>
              <MixBar />
              <GlowTextToggle label="Auto Gain" ariaLabel="Auto Gain" active={couple.enabled} onToggle={couple.setEnabled} marker="auto-gain" />
              <button type="button" className="cursor-pointer border-0 bg-transparent uppercase text-white" style={{ fontSize: ts(10), letterSpacing: "0.10em" }} onClick={() => setSignalFlowOpen(true)}>
                Signal flow
              </button>
            </Row>
            <Row>
              {ADVANCED_KNOBS.map((knob) => (
                <Knob key={knob.id} size="advanced" labelSize={11} {...knob} />
              ))}
            </Row>
            <Row>
              {ROUTING.map((id) => (
                <RoutingText key={id} id={id} />
              ))}
            </Row>
            <FooterReadoutDescriptionOnly className="uppercase" />
          </div>
          {signalFlowOpen && <SignalFlowPopup onClose={() => setSignalFlowOpen(false)} />}
        </div>
      </FooterReadoutProvider>
    </GraphicsProvider>
  );
}
