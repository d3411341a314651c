import { cn } from "../lib/cn";
import { HIGHLIGHT } from "../theme";
import type { PresetNode } from "./presetTree";
import { ROW_CLASS, rowStyle } from "./presetRows";
import type { PresetTextStyle } from "./presetRows";

// A preset of the left column that belongs to no folder: a click loads it.
export function LoosePresetItem(props: { preset: PresetNode; loaded: boolean; text: PresetTextStyle; onLoad: (index: number) => void }) {
  const { preset, loaded, text, onLoad } = props;
  return (
    <button
      type="button"
      role="option"
      aria-selected={loaded}
      data-preset-index={preset.index}
      className={cn(ROW_CLASS, loaded ? "bg-white/[0.06]" : "bg-transparent text-white/45 hover:bg-white/[0.04] hover:text-white/75")}
      style={{ ...rowStyle(text, 8), color: loaded ? HIGHLIGHT : undefined }}
      onClick={() => onLoad(preset.index)}
    >
      <span className="truncate">{preset.name}</span>
    </button>
  );
}
