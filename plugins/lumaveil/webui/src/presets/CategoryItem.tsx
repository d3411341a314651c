import { cn } from "../lib/cn";
import type { Category } from "./presetTree";
import { INDENT_PX } from "./presetLayout";
import { ROW_CLASS, rowStyle } from "./presetRows";
import type { PresetTextStyle } from "./presetRows";

// A folder of the left column, indented by its depth: a click or the pointer entering it shows its presets.
export function CategoryItem(props: { category: Category; chosen: boolean; text: PresetTextStyle; onChoose: (path: string) => void }) {
  const { category, chosen, text, onChoose } = props;
  return (
    <button
      type="button"
      role="option"
      aria-selected={chosen}
      data-category-path={category.path}
      className={cn(ROW_CLASS, chosen ? "bg-white/[0.06] text-white" : "bg-transparent text-white/45 hover:bg-white/[0.04] hover:text-white/75")}
      style={rowStyle(text, 8 + INDENT_PX * category.depth)}
      onClick={() => onChoose(category.path)}
      onPointerEnter={() => onChoose(category.path)}
    >
      <span className="truncate">{category.name}</span>
    </button>
  );
}
