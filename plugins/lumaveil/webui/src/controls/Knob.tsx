import { controlParameterIndexAttr, hvControl } from "../bridge/controlParameterIndex";
import { useJuceSlider } from "../hooks/useJuceSlider";
import type { ParamId } from "../params/ids";
import type { Formatter } from "../params/formatters";
import { DISPLAY_LABELS, EDIT_PREFILL, FORMATTERS, PARSERS } from "../params/table";
import { KNOB_GAP, KNOB_NUMERIC, WHITE, ts } from "../theme";
import { useFocusParam } from "./Footer";
import { KNOB_PX, KNOB_WIDTH } from "./knobGeometry";
import type { KnobSize } from "./knobGeometry";
import { KnobValueInput } from "./KnobValueInput";
import { RotaryKnob } from "./RotaryKnob";

export interface KnobProps {
  id: ParamId;
  size?: KnobSize;
  labelSize?: number;
  label?: string;
  formatter?: Formatter;
  onAfterChange?: (normalised: number) => void;
  onAfterDragStart?: () => void;
  onAfterDragEnd?: () => void;
  bipolar?: boolean;
  reverse?: boolean;
}

// A knob bound to one parameter, with its label and its editable value text.
export function Knob(props: KnobProps) {
  const { id, size = "small", labelSize, label, formatter, onAfterChange, onAfterDragStart, onAfterDragEnd, bipolar, reverse } = props;
  const slider = useJuceSlider(id);
  const focusParam = useFocusParam();
  const text = (formatter ?? FORMATTERS[id])(slider.scaled);
  const textSize = ts(labelSize ?? (size === "hero" ? 11 : 10));
  const prefill = EDIT_PREFILL[id]?.(slider.scaled);

  const commit = (value: number) => {
    onAfterDragStart?.();
    const normalised = slider.setScaled(value);
    if (normalised !== undefined) onAfterChange?.(normalised);
    onAfterDragEnd?.();
  };

  return (
    <div
      className="flex flex-col items-center"
      style={{ width: KNOB_WIDTH[size] }}
      {...controlParameterIndexAttr(id)}
      {...hvControl(id)}
      onPointerEnter={() => focusParam(id)}
      onPointerLeave={() => focusParam(null)}
      onDoubleClick={() => slider.resetToDefault()}
    >
      <RotaryKnob
        value={slider.normalised}
        size={KNOB_PX[size]}
        bipolar={bipolar}
        reverse={reverse}
        ariaLabel={label ?? DISPLAY_LABELS[id]}
        onChange={(n) => {
          slider.setNormalised(n);
          onAfterChange?.(n);
        }}
        onDragStart={() => {
          focusParam(id);
          slider.dragStart();
          onAfterDragStart?.();
        }}
        onDragEnd={() => {
          slider.dragEnd();
          onAfterDragEnd?.();
        }}
      />
      <div className="flex flex-col items-center" style={{ marginTop: `calc(${KNOB_GAP} + 1px)`, gap: 2, fontSize: textSize }}>
        <span className="whitespace-nowrap uppercase" style={{ color: WHITE(0.95) }}>{label ?? DISPLAY_LABELS[id]}</span>
        <KnobValueInput
          text={text}
          prefill={prefill}
          parser={PARSERS[id]}
          onCommit={commit}
          ariaLabel={`${label ?? DISPLAY_LABELS[id]} value`}
          style={{ color: WHITE(0.6), fontVariantNumeric: KNOB_NUMERIC }}
        />
      </div>
    </div>
  );
}
