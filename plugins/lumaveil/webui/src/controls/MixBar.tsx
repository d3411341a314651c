import * as Slider from "@radix-ui/react-slider";
import { controlParameterIndexAttr, hvControl } from "../bridge/controlParameterIndex";
import { useJuceSlider } from "../hooks/useJuceSlider";
import { useViewportRect } from "../hooks/useViewportRect";
import { MIX_BAR } from "../layout/tables";
import { mix as parseMix } from "../params/parsers";
import { FORMATTERS } from "../params/table";
import { useUiScale } from "../stage/StageScale";
import { GRAD_END, GRAD_START, WHITE, ts } from "../theme";
import { useFocusParam } from "./Footer";
import { KnobValueInput } from "./KnobValueInput";

export const TRACK_H = 4;
export const HIT_H = 22;
export const THUMB_W = 2.5;
export const THUMB_H = 14;
export const LABEL_W = 40;
export const READOUT_W = 46;

export const TRACK_FILL = "linear-gradient(90deg, rgba(110,110,110,0.08), rgba(214,214,214,0.18))";
export const THUMB_SHADOW = "0 0 4px rgba(0,0,0,0.6)";

// The horizontal dry/wet control: label, slider and editable value text.
export function MixBar() {
  const mix = useJuceSlider("mix");
  const focusParam = useFocusParam();
  const scale = useUiScale();
  const rootRef = useViewportRect<HTMLSpanElement>();
  const text = { fontSize: ts(11), color: WHITE(0.95) };

  return (
    <div
      className="flex items-center"
      style={{ height: HIT_H, gap: MIX_BAR.gap }}
      {...controlParameterIndexAttr("mix")}
      {...hvControl("mix")}
      onPointerEnter={() => focusParam("mix")}
      onPointerLeave={() => focusParam(null)}
    >
      <span className="text-right" style={{ ...text, width: LABEL_W }}>MIX</span>
      <Slider.Root
        key={scale}
        ref={rootRef}
        aria-label="Mix"
        className="relative flex shrink-0 touch-none select-none items-center"
        style={{ width: MIX_BAR.trackWidth, height: HIT_H }}
        min={0}
        max={1}
        step={0.001}
        value={[mix.normalised]}
        onValueChange={([n]) => n !== undefined && mix.setNormalised(n)}
        onPointerDown={mix.dragStart}
        onPointerUp={mix.dragEnd}
        onDoubleClick={() => mix.resetToDefault()}
      >
        <Slider.Track className="relative w-full grow overflow-hidden rounded-full" style={{ height: TRACK_H, background: TRACK_FILL }}>
          <Slider.Range
            className="absolute h-full"
            style={{
              backgroundImage: `linear-gradient(90deg, ${GRAD_START}, ${GRAD_END})`,
              backgroundSize: `${MIX_BAR.trackWidth}px 100%`,
              backgroundPosition: "left",
            }}
          />
        </Slider.Track>
        <Slider.Thumb
          aria-label="Mix position"
          className="block outline-none"
          style={{ width: THUMB_W, height: THUMB_H, background: "#fff", boxShadow: THUMB_SHADOW }}
        />
      </Slider.Root>
      <KnobValueInput
        text={FORMATTERS.mix(mix.scaled)}
        parser={parseMix}
        onCommit={(value) => mix.setScaled(value)}
        ariaLabel="Mix value"
        className="text-left"
        style={{ ...text, width: READOUT_W }}
      />
    </div>
  );
}
