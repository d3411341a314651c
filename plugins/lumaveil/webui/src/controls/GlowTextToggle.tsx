import { hvControl } from "../bridge/controlParameterIndex";
import { cn } from "../lib/cn";
import { HIGHLIGHT, HIGHLIGHT_GLOW, WHITE, ts } from "../theme";

// A text switch that glows in the accent colour while on.
export function GlowTextToggle(props: {
  label: string;
  active: boolean;
  onToggle: (next: boolean) => void;
  ariaLabel?: string;
  marker?: string;
  className?: string;
}) {
  const { label, active, onToggle, ariaLabel, marker, className } = props;
  return (
    <button
      type="button"
      aria-pressed={active}
      aria-label={ariaLabel ?? label}
      {...(marker ? hvControl(marker) : {})}
      onClick={() => onToggle(!active)}
      className={cn("cursor-pointer select-none border-0 bg-transparent p-0 uppercase", className)}
      style={{
        color: active ? HIGHLIGHT : WHITE(0.8),
        textShadow: active ? HIGHLIGHT_GLOW : "none",
        fontSize: ts(11),
        letterSpacing: "0.14em",
      }}
    >
      {label}
    </button>
  );
}
