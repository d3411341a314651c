import type { SliderState } from "juce-framework-frontend";
import { linkedMove } from "../params/coupling";
import { useCoupledPair } from "./useCoupledPair";

// The ascend/descend link: moving either knob moves the other by the same amount.
export function useAscendDescendLink(ascendState: SliderState, descendState: SliderState) {
  const pair = useCoupledPair({
    first: ascendState,
    second: descendState,
    rule: linkedMove,
    outEvent: "setAscendDescendLinked",
    initKey: "ascendDescendLinked",
    snapshotAtMount: true,
  });
  return { linked: pair.enabled, setLinked: pair.setEnabled, ascend: pair.first, descend: pair.second };
}
