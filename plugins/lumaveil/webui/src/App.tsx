import type { ReactNode } from "react";
import backgroundPaint from "@generated/images/lumaveil-bg-paint.jpg";
import { sliderState } from "./bridge/sliders";
import { FooterReadoutDescriptionOnly, FooterReadoutProvider } from "./controls/Footer";
import { GlowTextToggle } from "./controls/GlowTextToggle";
import { Knob } from "./controls/Knob";
import type { KnobProps } from "./controls/Knob";
import { LumaveilVU } from "./controls/LumaveilVU";
import { MixBar } from "./controls/MixBar";
import { useAscendDescendLink } from "./hooks/useAscendDescendLink";
import { useAutoGainCouple } from "./hooks/useAutoGainCouple";
import { useJuceSlider } from "./hooks/useJuceSlider";
import type { ParamId } from "./params/ids";
import { DISPLAY_LABELS, FORMATTERS } from "./params/table";
import { CARD_GRADIENT, CARD_TOKENS, SECTION_TITLE, WHITE, ts } from "./theme";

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

function Card({ title, wide, children }: { title: string; wide?: boolean; children: ReactNode }) {
  return (
    <section className="flex flex-col items-center gap-3 rounded-[38px] px-4 py-4" style={{ background: CARD_GRADIENT, ...CARD_TOKENS }}>
      <h2 className="m-0 font-normal uppercase" style={{ color: SECTION_TITLE, fontSize: ts(13), letterSpacing: "0.18em" }}>
        {title}
      </h2>
      <div className="flex flex-wrap items-start justify-center gap-x-1 gap-y-3" style={{ width: wide ? 760 : 190 }}>{children}</div>
    </section>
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

// A plain page that stacks every control until the panels are laid out.
export function App() {
  const couple = useAutoGainCouple(sliderState("input_gain"), sliderState("output_gain"));
  const link = useAscendDescendLink(sliderState("ascend"), sliderState("descend"));
  const linkCallbacks = (side: typeof link.ascend) => ({
    onAfterChange: side.onChange,
    onAfterDragStart: side.onDragStart,
    onAfterDragEnd: side.onDragEnd,
  });

  return (
    <FooterReadoutProvider>
      <img src={backgroundPaint} alt="" draggable={false} className="pointer-events-none fixed inset-0 h-full w-full object-cover" />
      <div className="relative h-full overflow-y-auto px-6 py-4 text-white">
        <div className="mx-auto flex max-w-[1000px] flex-col items-center gap-4">
          <h1 className="m-0 font-bold uppercase" style={{ fontSize: ts(18), letterSpacing: "0.3em" }}>LUMAVEIL</h1>
          <div className="flex w-full items-start justify-between gap-2">
            <LumaveilVU channel="in" onAfterChange={couple.input.onChange} onAfterDragStart={couple.input.onDragStart} onAfterDragEnd={couple.input.onDragEnd} />
            <div className="flex items-start gap-3">
              <Card title="Reverb">
                <Knob id="mod_depth" labelSize={11} />
                <Knob id="dimension" labelSize={11} />
                <Knob id="expanse" size="hero" labelSize={11} />
              </Card>
              <Card title="Shimmer">
                <Knob id="shimmer" size="hero" labelSize={11} />
                <Knob id="ascend" labelSize={11} {...linkCallbacks(link.ascend)} />
                <Knob id="descend" labelSize={11} {...linkCallbacks(link.descend)} />
                <GlowTextToggle
                  label="Link"
                  ariaLabel={link.linked ? "Unlink ASCEND and DESCEND" : "Link ASCEND and DESCEND"}
                  active={link.linked}
                  onToggle={link.setLinked}
                  marker="link"
                />
              </Card>
              <Card title="Character">
                <Knob id="drive" labelSize={11} />
                <Knob id="derez" labelSize={11} />
                <Knob id="somnar" size="hero" labelSize={11} />
              </Card>
            </div>
            <LumaveilVU channel="out" onAfterChange={couple.output.onChange} onAfterDragStart={couple.output.onDragStart} onAfterDragEnd={couple.output.onDragEnd} />
          </div>
          <div className="flex items-center gap-10">
            <MixBar />
            <GlowTextToggle label="Auto Gain" ariaLabel="Auto Gain" active={couple.enabled} onToggle={couple.setEnabled} marker="auto-gain" />
          </div>
          <Card title="Advanced" wide>
            {ADVANCED_KNOBS.map((knob) => (
              <Knob key={knob.id} size="advanced" labelSize={11} {...knob} />
            ))}
          </Card>
          <div className="flex flex-wrap justify-center gap-x-6 gap-y-1">
            {ROUTING.map((id) => (
              <RoutingText key={id} id={id} />
            ))}
          </div>
          <FooterReadoutDescriptionOnly className="uppercase" />
        </div>
      </div>
    </FooterReadoutProvider>
  );
}
