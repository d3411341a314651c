import type { CSSProperties } from "react";
import { ROW_H } from "./presetLayout";

// The header's type, which the lists repeat.
export interface PresetTextStyle {
  fontSize: string;
  letterSpacing: string;
}

// The common shape of every list row: 22 high, capitals, one line cut with an ellipsis.
export const ROW_CLASS =
  "flex w-full cursor-pointer items-center overflow-hidden whitespace-nowrap border-0 text-left uppercase outline-none";

export const rowStyle = (text: PresetTextStyle, paddingLeft: number, paddingRight = 0): CSSProperties => ({
  ...text,
  height: ROW_H,
  paddingLeft,
  paddingRight,
  fontFamily: "inherit",
});
