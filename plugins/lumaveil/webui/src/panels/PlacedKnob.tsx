import { Knob } from "../controls/Knob";
import type { KnobProps } from "../controls/Knob";
import { KNOB_PX, KNOB_WIDTH } from "../controls/knobGeometry";
import type { KnobPlacement } from "../layout/tables";
import { Z } from "../layout/tables";

// A knob at its place: its column is centred on the place's x, and the knob's own centre falls on the place.
export function PlacedKnob({ placement, ...props }: { placement: KnobPlacement } & Omit<KnobProps, "id" | "size" | "bipolar" | "reverse">) {
  const { id, size, x, y, bipolar, reverse } = placement;
  return (
    <div className="pointer-events-auto absolute" style={{ left: x - KNOB_WIDTH[size] / 2, top: y - KNOB_PX[size] / 2, zIndex: Z.controls }}>
      <Knob id={id} size={size} bipolar={bipolar} reverse={reverse} {...props} />
    </div>
  );
}
