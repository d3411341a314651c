import type { ReactNode } from "react";
import type { KnobProps } from "../controls/Knob";
import type { MainSection as Section } from "../layout/tables";
import { MAIN_KNOB_LABEL_PX } from "../layout/tables";
import type { ParamId } from "../params/ids";
import { PlacedKnob } from "./PlacedKnob";

export type KnobCallbacks = Pick<KnobProps, "onAfterChange" | "onAfterDragStart" | "onAfterDragEnd">;

// The controls of one section of the main card, drawn at its home place: its knobs and any extra controls. The
// rack's section layer around it adds the draggable heading and moves everything sideways as a whole.
export function MainSection(props: { section: Section; callbacks?: Partial<Record<ParamId, KnobCallbacks>>; children?: ReactNode }) {
  const { section, callbacks, children } = props;
  return (
    <div className="absolute left-0 top-0">
      {section.knobs.map((placement) => (
        <PlacedKnob key={placement.id} placement={placement} labelSize={MAIN_KNOB_LABEL_PX} {...callbacks?.[placement.id]} />
      ))}
      {children}
    </div>
  );
}
