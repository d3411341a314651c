import { OptionRow } from "./OptionRow";
import type { Category } from "./presetTree";
import { INDENT_PX } from "./presetLayout";
import type { PresetTextStyle } from "./presetRows";

// A folder of the left column, indented by its depth: a click or the pointer entering it shows its presets.
export function CategoryItem(props: { category: Category; chosen: boolean; text: PresetTextStyle; onChoose: (path: string) => void }) {
  const { category, chosen, text, onChoose } = props;
  return (
    <OptionRow
      selected={chosen}
      text={text}
      paddingLeft={8 + INDENT_PX * category.depth}
      className={chosen ? "bg-white/[0.06] text-white" : "bg-transparent text-white/45 hover:bg-white/[0.04] hover:text-white/75"}
      data={{ "data-category-path": category.path }}
      onClick={() => onChoose(category.path)}
      onPointerEnter={() => onChoose(category.path)}
    >
      <span className="truncate">{category.name}</span>
    </OptionRow>
  );
}
