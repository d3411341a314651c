import { useRef, useState } from "react";
import type { CSSProperties, SyntheticEvent } from "react";
import type { Parser } from "../params/parsers";
import { cn } from "../lib/cn";

const stop = (event: SyntheticEvent) => event.stopPropagation();

// A control's value text; with a parser, a click turns it into a field that takes a typed value.
export function KnobValueInput(props: {
  text: string;
  prefill?: string;
  parser?: Parser;
  onCommit: (value: number) => void;
  className?: string;
  style?: CSSProperties;
  ariaLabel?: string;
}) {
  const { text, prefill, parser, onCommit, className, style, ariaLabel } = props;
  const [draft, setDraft] = useState<string | null>(null);
  const startText = useRef("");
  const finished = useRef(false);

  const begin = () => {
    if (!parser) return;
    const initial = prefill ?? (/\d/.test(text) ? text : "");
    startText.current = initial;
    finished.current = false;
    setDraft(initial);
  };

  const finish = (commit: boolean, value: string) => {
    if (finished.current) return;
    finished.current = true;
    setDraft(null);
    if (!commit || !parser || value === startText.current) return;
    const parsed = parser(value);
    if (parsed !== undefined && Number.isFinite(parsed)) onCommit(parsed);
  };

  if (draft === null) {
    return (
      <span
        className={cn(parser && "cursor-text", className)}
        style={style}
        data-value-text=""
        onClick={begin}
        onDoubleClick={stop}
      >
        {text}
      </span>
    );
  }

  return (
    <input
      autoFocus
      aria-label={ariaLabel}
      value={draft}
      size={9}
      className={cn(
        "w-[9ch] rounded-sm border-0 bg-transparent p-0 text-center text-inherit outline-none",
        "ring-1 ring-[#00F6FF]/40 focus:ring-[#00F6FF]/70",
        className,
      )}
      style={{ ...style, font: "inherit", letterSpacing: "inherit" }}
      onFocus={(event) => event.currentTarget.select()}
      onChange={(event) => setDraft(event.currentTarget.value)}
      onPointerDown={stop}
      onClick={stop}
      onDoubleClick={stop}
      onKeyUp={stop}
      onKeyDown={(event) => {
        event.stopPropagation();
        if (event.key === "Enter") finish(true, event.currentTarget.value);
        else if (event.key === "Escape") finish(false, event.currentTarget.value);
      }}
      onBlur={(event) => finish(true, event.currentTarget.value)}
    />
  );
}
