import { useCallback, useEffect, useMemo, useReducer } from "react";
import { setNormalised as sendNormalised, sliderState } from "../bridge/sliders";
import type { ParamId } from "../params/ids";
import { hasValidRange, normaliseScaled } from "../params/range";
import { CUSTOM_RANGE_DEFAULTS_NORMALISED, PARAM_DEFAULTS_SCALED } from "../params/table";

const finiteOr0 = (x: number) => (Number.isFinite(x) ? x : 0);

// One parameter's relay: its value in both forms, and the ways to change it. Re-renders on every value or
// property change that arrives from the plug-in, and after each change it makes itself.
export function useJuceSlider(id: ParamId) {
  const state = sliderState(id);
  const [, redraw] = useReducer((n: number) => n + 1, 0);

  useEffect(() => {
    const valueToken = state.valueChangedEvent.addListener(redraw);
    const propertiesToken = state.propertiesChangedEvent.addListener(redraw);
    return () => {
      state.valueChangedEvent.removeListener(valueToken);
      state.propertiesChangedEvent.removeListener(propertiesToken);
    };
  }, [state]);

  const setNormalised = useCallback((n: number) => {
    sendNormalised(state, n);
    redraw();
  }, [state]);

  const dragStart = useCallback(() => state.sliderDragStarted(), [state]);
  const dragEnd = useCallback(() => state.sliderDragEnded(), [state]);

  // A complete gesture: drag start, the value, drag end. Nothing is sent without a usable range.
  const sendAsGesture = useCallback((normalised: number) => {
    state.sliderDragStarted();
    setNormalised(normalised);
    state.sliderDragEnded();
    return normalised;
  }, [state, setNormalised]);

  const resetToDefault = useCallback((): number | undefined => {
    if (!hasValidRange(state.properties)) return undefined;
    const custom = CUSTOM_RANGE_DEFAULTS_NORMALISED[id];
    return sendAsGesture(custom ?? normaliseScaled(PARAM_DEFAULTS_SCALED[id], state.properties));
  }, [id, state, sendAsGesture]);

  const setScaled = useCallback((value: number): number | undefined => {
    if (!hasValidRange(state.properties)) return undefined;
    return sendAsGesture(normaliseScaled(value, state.properties));
  }, [state, sendAsGesture]);

  const normalised = finiteOr0(state.getNormalisedValue());
  const scaled = finiteOr0(state.getScaledValue());

  return useMemo(
    () => ({ normalised, scaled, setNormalised, dragStart, dragEnd, resetToDefault, setScaled, state }),
    [normalised, scaled, setNormalised, dragStart, dragEnd, resetToDefault, setScaled, state],
  );
}

export type JuceSlider = ReturnType<typeof useJuceSlider>;
