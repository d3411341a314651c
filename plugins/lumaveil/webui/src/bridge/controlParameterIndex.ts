import { ControlParameterIndexUpdater } from "juce-framework-frontend";
import { getInitialisationData, isNativeBridgeAvailable } from "./backend";

export const CONTROL_PARAM_INDEX_ATTR = "controlparameterindex";
export const HV_CONTROL_ATTR = "data-hv-control";

let parameterIndices: Record<string, unknown> | undefined;

export function controlParameterIndexFor(id: string): number {
  if (!parameterIndices) {
    const data = getInitialisationData("paramIndices");
    parameterIndices = data !== null && typeof data === "object" && !Array.isArray(data) ? (data as Record<string, unknown>) : {};
  }
  const index = parameterIndices[id];
  return typeof index === "number" && Number.isFinite(index) ? index : -1;
}

// The attribute through which the host learns which parameter's control is under the pointer.
export function controlParameterIndexAttr(id: string): Record<string, string> {
  const index = controlParameterIndexFor(id);
  return index >= 0 ? { [CONTROL_PARAM_INDEX_ATTR]: String(index) } : {};
}

// Names a control on the page, for tests and tools.
export function hvControl(name: string): Record<string, string> {
  return { [HV_CONTROL_ATTR]: name };
}

export function installControlParameterIndexUpdater(): void {
  if (!isNativeBridgeAvailable) return;
  const updater = new ControlParameterIndexUpdater(CONTROL_PARAM_INDEX_ATTR);
  window.addEventListener("mousemove", (event) => updater.handleMouseMove(event));
}
