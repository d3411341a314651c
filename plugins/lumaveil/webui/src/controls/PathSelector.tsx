import { controlParameterIndexAttr, hvControl } from "../bridge/controlParameterIndex";
import { useJuceSlider } from "../hooks/useJuceSlider";
import type { ParamId } from "../params/ids";
import { HIGHLIGHT, HIGHLIGHT_GLOW, ts } from "../theme";
import { useFocusParam } from "./Footer";

const OPTION_LINE_PX = 11;

// The options of a two-valued parameter as a column of text buttons; the chosen one glows.
export function PathSelector({ id, options }: { id: ParamId; options: readonly [string, string] }) {
  const slider = useJuceSlider(id);
  const focusParam = useFocusParam();
  const selected = slider.normalised >= 0.5 ? 1 : 0;

  const choose = (index: number) => {
    if (index === selected) return;
    slider.dragStart();
    slider.setNormalised(index);
    slider.dragEnd();
  };

  return (
    <div
      className="flex flex-col items-start"
      style={{ gap: 4 }}
      {...controlParameterIndexAttr(id)}
      {...hvControl(id)}
      onPointerEnter={() => focusParam(id)}
      onPointerLeave={() => focusParam(null)}
    >
      {options.map((text, index) => (
        <button
          key={text}
          type="button"
          aria-pressed={index === selected}
          className="cursor-pointer whitespace-nowrap border-0 bg-transparent p-0 text-left uppercase"
          style={{
            fontSize: ts(10),
            lineHeight: `${OPTION_LINE_PX}px`,
            letterSpacing: "0.10em",
            color: index === selected ? HIGHLIGHT : "#fff",
            textShadow: index === selected ? HIGHLIGHT_GLOW : "none",
          }}
          onClick={() => choose(index)}
        >
          {text}
        </button>
      ))}
    </div>
  );
}
