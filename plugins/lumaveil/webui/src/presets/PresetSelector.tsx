import { ChevronLeft, ChevronRight } from "lucide-react";
import { useCallback, useLayoutEffect, useRef, useState } from "react";
import type { ReactNode } from "react";
import { hvControl } from "../bridge/controlParameterIndex";
import { useJuceBackedState } from "../hooks/useJuceBackedState";
import { Z } from "../layout/tables";
import { ts } from "../theme";
import { CategoryItem } from "./CategoryItem";
import { LoosePresetItem } from "./LoosePresetItem";
import { PresetOption } from "./PresetOption";
import { PresetList } from "./PresetList";
import { nearestScrollTop } from "./presetMetrics";
import { CAT_W, NAME_BUTTON_W, PRESET_W } from "./presetLayout";
import type { PresetTextStyle } from "./presetRows";
import { ancestorsOf, presetsUnder, stepPreset } from "./presetTree";
import { useDismissible } from "./useDismissible";
import { useNameFit } from "./useNameFit";
import { usePresetList } from "./usePresetList";

export interface PresetSelectorProps {
  /** Text size in design pixels, through the page's text scale; 12 pixels without. */
  textSize?: number;
  nameColor?: string;
  arrowColor?: string;
}

// Scrolls a list the least way that shows the row matching the selector, if the list has one.
function showRow(list: HTMLElement | null, selector: string) {
  const row = list?.querySelector<HTMLElement>(selector);
  if (list && row) list.scrollTop = nearestScrollTop(row.offsetTop, row.offsetHeight, list.scrollTop, list.clientHeight);
}

// The loaded factory preset between a previous and a next arrow; a click on its name opens the two-column list.
export function PresetSelector({ textSize, nameColor, arrowColor }: PresetSelectorProps) {
  const { names, tree, order, categories, bodyHeight } = usePresetList();
  const [loadedState, setLoaded] = useJuceBackedState<number>("loadPreset", "presetIndex", 0, "presetChanged");
  const loaded = Number(loadedState);
  const [open, setOpen] = useState(false);
  const [chosenCategory, setChosenCategory] = useState<string | null>(null);
  const rootRef = useRef<HTMLDivElement>(null);
  const leftRef = useRef<HTMLDivElement>(null);
  const rightRef = useRef<HTMLDivElement>(null);

  const text: PresetTextStyle = textSize === undefined
    ? { fontSize: "12px", letterSpacing: "0.14em" }
    : { fontSize: ts(textSize), letterSpacing: "0.18em" };
  const name = Number.isInteger(loaded) ? names[loaded] ?? "—" : "—";
  const fit = useNameFit(name, text.fontSize);
  const shownCategory = chosenCategory ?? categories[0]?.path ?? "";
  const listed = presetsUnder(tree, shownCategory);

  const close = useCallback(() => setOpen(false), []);
  useDismissible(open, rootRef, close);

  const load = (index: number | undefined) => {
    if (index !== undefined) setLoaded(index);
  };
  const loadAndClose = (index: number) => {
    load(index);
    setOpen(false);
  };

  const toggle = () => {
    if (!open) setChosenCategory(ancestorsOf(tree, loaded).at(-1) ?? null);
    setOpen(!open);
  };

  // Whenever another category shows, its presets start from the top.
  useLayoutEffect(() => {
    if (rightRef.current) rightRef.current.scrollTop = 0;
  }, [shownCategory, open]);

  // On opening, both lists show the loaded preset's place on the next frame.
  useLayoutEffect(() => {
    if (!open) return;
    const frame = requestAnimationFrame(() => {
      const folder = ancestorsOf(tree, loaded).at(-1);
      showRow(leftRef.current, folder === undefined ? `[data-preset-index="${loaded}"]` : `[data-category-path="${CSS.escape(folder)}"]`);
      showRow(rightRef.current, `[data-preset-index="${loaded}"]`);
    });
    return () => cancelAnimationFrame(frame);
  }, [open]);

  if (names.length === 0) {
    return (
      <span className="uppercase" style={{ fontSize: 10, letterSpacing: "0.14em", color: "hsl(var(--muted-foreground, 52 10% 65%) / 0.4)" }}>
        no presets
      </span>
    );
  }

  const arrowClass = arrowColor ? "" : "text-white/40 hover:text-white";
  const arrow = (label: string, marker: string, step: 1 | -1, icon: ReactNode) => (
    <button
      type="button"
      aria-label={label}
      {...hvControl(marker)}
      className={`cursor-pointer border-0 bg-transparent ${arrowClass}`}
      style={{ padding: 4, transform: "translateY(-1.2px)", color: arrowColor, lineHeight: 0 }}
      onClick={() => load(stepPreset(order, loaded, step))}
    >
      {icon}
    </button>
  );

  return (
    <div ref={rootRef} className="relative inline-flex items-center" {...hvControl("preset")}>
      {arrow("Previous preset", "preset-prev", -1, <ChevronLeft size={14} />)}
      <button
        ref={fit.buttonRef}
        type="button"
        aria-haspopup="listbox"
        aria-expanded={open}
        {...hvControl("preset-name")}
        className="cursor-pointer overflow-hidden whitespace-nowrap border-0 bg-transparent p-0 text-center uppercase"
        style={{ ...text, width: NAME_BUTTON_W, color: nameColor, fontFamily: "inherit" }}
        onClick={toggle}
      >
        <span
          ref={fit.nameRef}
          className="inline-block"
          style={{ transform: fit.scale === 1 ? undefined : `scale(${fit.scale})`, paddingLeft: nameColor ? "0.18em" : undefined }}
        >
          {name}
        </span>
      </button>
      {arrow("Next preset", "preset-next", 1, <ChevronRight size={14} />)}
      {open && (
        <div
          className="absolute left-1/2 flex overflow-hidden"
          style={{
            top: "calc(100% + 4px)",
            transform: "translateX(-50%)",
            zIndex: Z.popup,
            width: CAT_W + PRESET_W,
            background: "#101010",
            border: "1px solid rgba(255,255,255,0.1)",
            borderRadius: 6,
            boxShadow: "0 24px 64px rgba(0,0,0,0.6), 0 8px 20px rgba(0,0,0,0.45)",
          }}
        >
          <PresetList label="Preset categories" listRef={leftRef} width={CAT_W} height={bodyHeight} revision={categories.length}>
            {presetsUnder(tree, "").map((preset) => (
              <LoosePresetItem key={preset.index} preset={preset} loaded={preset.index === loaded} text={text} onLoad={loadAndClose} />
            ))}
            {categories.map((category) => (
              <CategoryItem key={category.path} category={category} chosen={category.path === shownCategory} text={text} onChoose={setChosenCategory} />
            ))}
          </PresetList>
          <PresetList label="Presets" listRef={rightRef} width={PRESET_W} height={bodyHeight} revision={shownCategory} divided>
            {listed.map((preset) => (
              <PresetOption key={preset.index} column="listed" preset={preset} loaded={preset.index === loaded} text={text} onLoad={loadAndClose} />
            ))}
          </PresetList>
        </div>
      )}
    </div>
  );
}
