import type { SliderState } from "juce-framework-frontend";
import { autoGainMove } from "../params/coupling";
import { useCoupledPair } from "./useCoupledPair";

// Auto gain: moving the input or the output gain moves the other by the opposite number of dB.
export function useAutoGainCouple(inputState: SliderState, outputState: SliderState) {
  const pair = useCoupledPair({
    first: inputState,
    second: outputState,
    rule: autoGainMove,
    outEvent: "setAutoGainEnabled",
    initKey: "autoGainEnabled",
    snapshotAtMount: false,
  });
  return { enabled: pair.enabled, setEnabled: pair.setEnabled, input: pair.first, output: pair.second };
}
