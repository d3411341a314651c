import { getSliderState } from "juce-framework-frontend";
import type { SliderState } from "juce-framework-frontend";
import { PARAM_IDS } from "../params/ids";
import type { ParamId } from "../params/ids";
import { isNativeBridgeAvailable } from "./backend";

// Every parameter's relay state exists from the start, controls or not.
const states = new Map<ParamId, SliderState>(PARAM_IDS.map((id) => [id, getSliderState(id)]));

export function sliderState(id: ParamId): SliderState {
  return states.get(id)!;
}

// Listeners of a relay run only for values from the plug-in. Without one, the page stands in for its echo, so that
// every control showing the parameter follows.
export function setNormalised(state: SliderState, normalised: number): void {
  state.setNormalisedValue(normalised);
  if (!isNativeBridgeAvailable) state.valueChangedEvent.callListeners();
}

// Outside the plug-in the rack starts in the plug-in's default order: shimmer into the reverb, character first.
if (!isNativeBridgeAvailable) {
  sliderState("shimmer_path").setNormalisedValue(1);
  sliderState("char_pos").setNormalisedValue(0);
}
