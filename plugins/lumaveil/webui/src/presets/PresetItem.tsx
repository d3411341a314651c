import { Check } from "lucide-react";
import { cn } from "../lib/cn";
import { HIGHLIGHT } from "../theme";
import type { PresetNode } from "./presetTree";
import { ROW_CLASS, rowStyle } from "./presetRows";
import type { PresetTextStyle } from "./presetRows";

// A preset of the right column, with a check mark on the loaded one: a click loads it.
export function PresetItem(props: { preset: PresetNode; loaded: boolean; text: PresetTextStyle; onLoad: (index: number) => void }) {
  const { preset, loaded, text, onLoad } = props;
  return (
    <button
      type="button"
      role="option"
      aria-selected={loaded}
      data-preset-index={preset.index}
      className={cn(ROW_CLASS, "gap-2", loaded ? "bg-white/[0.06]" : "bg-transparent text-white/80 hover:bg-white/10")}
      style={{ ...rowStyle(text, 8, 6), color: loaded ? HIGHLIGHT : undefined }}
      onClick={() => onLoad(preset.index)}
    >
      <Check size={12} className="shrink-0" style={{ visibility: loaded ? "visible" : "hidden" }} aria-hidden />
      <span className="truncate">{preset.name}</span>
    </button>
  );
}
