import { PresetOption } from "./PresetOption";
import type { PresetOptionProps } from "./PresetOption";

// A preset of the left column that belongs to no folder: a click loads it.
export const LoosePresetItem = (props: PresetOptionProps) => <PresetOption {...props} column="loose" />;
