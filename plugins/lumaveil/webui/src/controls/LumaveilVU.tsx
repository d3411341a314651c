import * as Slider from "@radix-ui/react-slider";
import { controlParameterIndexAttr, hvControl } from "../bridge/controlParameterIndex";
import { useJuceSlider } from "../hooks/useJuceSlider";
import { useViewportRect } from "../hooks/useViewportRect";
import { GAIN } from "../layout/tables";
import { formatGainDb } from "../params/formatters";
import { gainParamToSlider, gainSliderToParam } from "../params/gainMap";
import { useUiScale } from "../stage/StageScale";
import { VU_OUT, WHITE, ts } from "../theme";
import { THUMB_SHADOW } from "./MixBar";
import { BAR_H, StereoBar } from "./StereoBar";

export const HIT_W = 26;
export const IND_W = 16;
export const IND_H = 2.5;
export const LABEL_COLUMN_W = 120;

export type GainChannel = "in" | "out";

const SIDES = {
  in: { id: "input_gain", name: "Input", left: "inL", right: "inR", mid: "inRms" },
  out: { id: "output_gain", name: "Output", left: "outL", right: "outR", mid: "outRms" },
} as const;

// One side's stereo meter with the vertical gain slider between its bars, and the gain's name and readout below;
// "--vu-out" moves both sides outwards.
export function LumaveilVU(props: {
  channel: GainChannel;
  onAfterChange?: (value: number) => void;
  onAfterDragStart?: () => void;
  onAfterDragEnd?: () => void;
}) {
  const { channel, onAfterChange, onAfterDragStart, onAfterDragEnd } = props;
  const side = SIDES[channel];
  const gain = useJuceSlider(side.id);
  const scale = useUiScale();
  const rootRef = useViewportRect<HTMLSpanElement>();

  const reset = () => {
    onAfterDragStart?.();
    const value = gain.resetToDefault();
    if (value !== undefined) onAfterChange?.(value);
    onAfterDragEnd?.();
  };

  return (
    <div
      className="flex flex-col items-center"
      style={{ width: LABEL_COLUMN_W, transform: `translateX(${channel === "out" ? VU_OUT : `calc(-1 * ${VU_OUT})`})` }}
    >
      <div className="relative flex" style={{ gap: 3.6, height: BAR_H }}>
        <StereoBar peak={(meters) => meters[side.left] ?? meters[side.mid]} scale={scale} />
        <StereoBar peak={(meters) => meters[side.right] ?? meters[side.mid]} scale={scale} />
        <Slider.Root
          key={scale}
          ref={rootRef}
          orientation="vertical"
          aria-label={`${side.name} gain`}
          className="absolute left-1/2 top-0 flex -translate-x-1/2 touch-none select-none justify-center"
          style={{ width: HIT_W, height: BAR_H }}
          min={0}
          max={1}
          step={0.001}
          value={[gainParamToSlider(gain.normalised)]}
          onValueChange={([p]) => {
            if (p === undefined) return;
            const value = gainSliderToParam(p);
            gain.setNormalised(value);
            onAfterChange?.(value);
          }}
          onPointerDown={() => {
            gain.dragStart();
            onAfterDragStart?.();
          }}
          onPointerUp={() => {
            gain.dragEnd();
            onAfterDragEnd?.();
          }}
          onDoubleClick={reset}
          {...controlParameterIndexAttr(side.id)}
          {...hvControl(`gain-${channel}`)}
        >
          <Slider.Track className="relative h-full w-full">
            <Slider.Range className="absolute w-full" />
          </Slider.Track>
          <Slider.Thumb
            aria-label={`${side.name} gain position`}
            className="block outline-none"
            style={{ width: IND_W, height: IND_H, background: "#fff", boxShadow: THUMB_SHADOW }}
          />
        </Slider.Root>
      </div>
      <div className="flex select-none flex-col items-center" style={{ marginTop: GAIN.labelTop - GAIN.top - BAR_H, gap: 2 }} onDoubleClick={reset}>
        <span style={{ fontSize: ts(11), color: WHITE(0.95) }}>{side.name.toUpperCase()}</span>
        <span data-gain-readout="" style={{ fontSize: ts(10), color: WHITE(0.6) }}>{formatGainDb(gain.normalised)}</span>
      </div>
    </div>
  );
}
