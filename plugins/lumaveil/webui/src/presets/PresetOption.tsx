import { Check } from "lucide-react";
import { HIGHLIGHT } from "../theme";
import { OptionRow } from "./OptionRow";
import type { PresetNode } from "./presetTree";
import type { PresetTextStyle } from "./presetRows";

export interface PresetOptionProps {
  preset: PresetNode;
  loaded: boolean;
  text: PresetTextStyle;
  onLoad: (index: number) => void;
}

const COLUMN_LOOK = {
  // The left column's presets that belong to no folder.
  loose: { loaded: "bg-white/[0.06]", other: "bg-transparent text-white/45 hover:bg-white/[0.04] hover:text-white/75", paddingRight: 0 },
  // The right column's presets of the shown folder, with a check mark on the loaded one.
  listed: { loaded: "gap-2 bg-white/[0.06]", other: "gap-2 bg-transparent text-white/80 hover:bg-white/10", paddingRight: 6 },
} as const;

// A preset in one of the dropdown's columns: a click loads it; the loaded one is teal.
export function PresetOption({ preset, loaded, text, onLoad, column }: PresetOptionProps & { column: keyof typeof COLUMN_LOOK }) {
  const look = COLUMN_LOOK[column];
  return (
    <OptionRow
      selected={loaded}
      text={text}
      paddingLeft={8}
      paddingRight={look.paddingRight}
      color={loaded ? HIGHLIGHT : undefined}
      className={loaded ? look.loaded : look.other}
      data={{ "data-preset-index": preset.index }}
      onClick={() => onLoad(preset.index)}
    >
      {column === "listed" && <Check size={12} className="shrink-0" style={{ visibility: loaded ? "visible" : "hidden" }} aria-hidden />}
      <span className="truncate">{preset.name}</span>
    </OptionRow>
  );
}
