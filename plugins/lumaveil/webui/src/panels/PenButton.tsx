import { SquarePen } from "lucide-react";
import type { ButtonHTMLAttributes } from "react";
import { cn } from "../lib/cn";
import { ts } from "../theme";

// A white text button in capitals with the pen icon after it, each lifted a little onto the text's optical centre.
export function PenButton(props: {
  label: string;
  fontPx: number;
  letterSpacing: string;
  lift: number;
  iconPx: number;
  iconLift: number;
  iconGap: number;
} & ButtonHTMLAttributes<HTMLButtonElement>) {
  const { label, fontPx, letterSpacing, lift, iconPx, iconLift, iconGap, className, style, ...button } = props;
  return (
    <button
      type="button"
      className={cn("flex cursor-pointer items-center border-0 bg-transparent p-0 uppercase text-white", className)}
      style={{ gap: iconGap, fontSize: ts(fontPx), letterSpacing, ...style }}
      {...button}
    >
      <span style={{ transform: `translateY(${-lift}px)` }}>{label}</span>
      <SquarePen size={iconPx} strokeWidth={1.75} style={{ transform: `translateY(${-iconLift}px)` }} aria-hidden="true" />
    </button>
  );
}
