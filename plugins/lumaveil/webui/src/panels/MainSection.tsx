import type { ReactNode } from "react";
import type { KnobProps } from "../controls/Knob";
import { SectionLabel } from "../drawing/SectionLabel";
import type { MainSection as Section } from "../layout/tables";
import { MAIN_KNOB_LABEL_PX, MAIN_SECTIONS } from "../layout/tables";
import type { ParamId } from "../params/ids";
import { PlacedKnob } from "./PlacedKnob";

export type KnobCallbacks = Pick<KnobProps, "onAfterChange" | "onAfterDragStart" | "onAfterDragEnd">;

// One section of the main card, drawn at its home place: its heading, its knobs and any extra controls. Everything
// of a section is inside this one layer, so that the layer can be moved sideways as a whole.
export function MainSection(props: { section: Section; callbacks?: Partial<Record<ParamId, KnobCallbacks>>; children?: ReactNode }) {
  const { section, callbacks, children } = props;
  return (
    <div data-section={section.key} className="absolute left-0 top-0">
      <SectionLabel x={section.homeAxis} top={MAIN_SECTIONS.headingTop} text={section.label} />
      {section.knobs.map((placement) => (
        <PlacedKnob key={placement.id} placement={placement} labelSize={MAIN_KNOB_LABEL_PX} {...callbacks?.[placement.id]} />
      ))}
      {children}
    </div>
  );
}
