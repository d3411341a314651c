import type { CSSProperties, ReactNode } from "react";
import { cn } from "../lib/cn";
import { ROW_H } from "./presetLayout";
import type { PresetTextStyle } from "./presetRows";

// One row of the dropdown's lists: an option 22 high in capitals, cut with an ellipsis, carrying what the list's
// scrolling looks it up by.
export function OptionRow(props: {
  selected: boolean;
  text: PresetTextStyle;
  paddingLeft: number;
  paddingRight?: number;
  color?: string;
  className: string;
  data: Record<`data-${string}`, string | number>;
  onClick: () => void;
  onPointerEnter?: () => void;
  children: ReactNode;
}) {
  const { selected, text, paddingLeft, paddingRight = 0, color, className, data, onClick, onPointerEnter, children } = props;
  const style: CSSProperties = { ...text, height: ROW_H, paddingLeft, paddingRight, color, fontFamily: "inherit" };
  return (
    <button
      type="button"
      role="option"
      aria-selected={selected}
      {...data}
      className={cn("flex w-full cursor-pointer items-center overflow-hidden whitespace-nowrap border-0 text-left uppercase outline-none", className)}
      style={style}
      onClick={onClick}
      onPointerEnter={onPointerEnter}
    >
      {children}
    </button>
  );
}
