import { HOST_DEFAULTS, PARAM_IDS, RELAY_RANGES } from "./parameterLayout";
import type { RelayRange } from "./parameterLayout";

// A stand-in for the plug-in's side of the bridge, injected before the page's script: it offers the initialisation
// data, answers each relay's request for its initial update with the parameter's properties and value, takes and
// echoes values the way the parameter attachments do (single-precision, snapped), records every event and gesture,
// answers "loadPreset" and "setRackOrder" as the editor does (unless told not to confirm rack changes), and lets a
// test push "meters" or set a parameter as the processor would.
export interface FakeNativeOptions {
  initialisation?: Record<string, unknown>;
  values?: Record<string, number>;
  confirmRackOrder?: boolean;
}

export interface RecordedEvent {
  eventId: string;
  payload: unknown;
}

export interface Gesture {
  id: string;
  type: "start" | "value" | "end";
  value?: number;
}

declare global {
  interface Window {
    __fakeNative: {
      events: RecordedEvent[];
      gestures: Gesture[];
      values: Record<string, number>;
      setParam(id: string, scaled: number): void;
      pushMeters(meters: Record<string, unknown>): void;
      emit(eventId: string, payload: unknown): void;
    };
  }
}

function install(config: {
  ids: string[];
  ranges: Record<string, RelayRange>;
  values: Record<string, number>;
  initialisation: Record<string, unknown>;
  confirmRackOrder: boolean;
}) {
  const sliderPrefix = "__juce__slider";
  const fround = Math.fround;
  const values: Record<string, number> = {};
  for (const id of config.ids) values[id] = fround(config.values[id]!);

  const snap = (id: string, value: number) => {
    const { start, end, interval } = config.ranges[id]!;
    const step = interval > 0 ? interval : 0.001;
    return fround(Math.min(end, Math.max(start, start + Math.round((value - start) / step) * step)));
  };

  const emit = (eventId: string, payload: unknown) =>
    setTimeout(() => window.__JUCE__!.backend!.emitByBackend!(eventId, JSON.stringify(payload)), 0);

  const sendValue = (id: string) => emit(sliderPrefix + id, { eventType: "valueChanged", value: values[id] });

  const fake = {
    events: [] as RecordedEvent[],
    gestures: [] as Gesture[],
    values,
    setParam(id: string, scaled: number) {
      values[id] = snap(id, scaled);
      sendValue(id);
    },
    pushMeters(meters: Record<string, unknown>) {
      emit("meters", meters);
    },
    emit,
  };
  window.__fakeNative = fake;

  const receive = (message: string) => {
    const { eventId, payload } = JSON.parse(message) as { eventId: string; payload: any };
    fake.events.push({ eventId, payload });
    if (eventId === "loadPreset") {
      const names = (config.initialisation.presetNames as unknown[] | undefined) ?? [];
      const index = Math.trunc(Number(payload) || 0);
      if (index < 0 || index >= names.length) return;
      emit("hissChanged", false);
      emit("presetChanged", index);
      return;
    }
    if (eventId === "setRackOrder") {
      if (!config.confirmRackOrder || payload === null || typeof payload !== "object") return;
      fake.setParam("shimmer_path", payload.shimmerLoop ? 1 : 0);
      fake.setParam("char_pos", Math.min(2, Math.max(0, Math.trunc(Number(payload.charPos ?? 2)))));
      return;
    }
    if (!eventId.startsWith(sliderPrefix)) return;
    const id = eventId.slice(sliderPrefix.length);
    const range = config.ranges[id];
    if (!range) return;
    switch (payload?.eventType) {
      case "requestInitialUpdate":
        emit(eventId, { eventType: "propertiesChanged", ...range, name: id, label: "", numSteps: 100, parameterIndex: config.ids.indexOf(id) });
        sendValue(id);
        break;
      case "sliderDragStarted":
        fake.gestures.push({ id, type: "start" });
        break;
      case "sliderDragEnded":
        fake.gestures.push({ id, type: "end" });
        break;
      case "valueChanged":
        values[id] = snap(id, Number(payload.value));
        fake.gestures.push({ id, type: "value", value: values[id] });
        sendValue(id);
        break;
    }
  };

  const initialisationData: Record<string, unknown[]> = {
    __juce__platform: ["linux"],
    __juce__functions: [],
    __juce__registeredGlobalEventIds: [],
    __juce__sliders: config.ids,
    __juce__toggles: [],
    __juce__comboBoxes: [],
  };
  for (const [key, value] of Object.entries(config.initialisation)) initialisationData[key] = [value];

  window.__JUCE__ = {
    // Long enough to read as a native bridge, like the plug-in's own.
    postMessage: function (message: string) {
      receive(message);
    },
    initialisationData,
  };
}

export const DEFAULT_INITIALISATION: Record<string, unknown> = {
  hissEnabled: false,
  presetNames: ["Default"],
  presetFolders: [""],
  presetIndex: 0,
  systemDpr: 1,
  pluginVersion: "1.0.0",
  buildChannel: "stable",
  advancedOpen: false,
  autoGainEnabled: false,
  ascendDescendLinked: false,
  paramIndices: Object.fromEntries(PARAM_IDS.map((id, index) => [id, index])),
};

// The script to inject with page.addInitScript.
export function fakeNativeScript(options: FakeNativeOptions = {}): string {
  const config = {
    ids: [...PARAM_IDS],
    ranges: RELAY_RANGES,
    values: { ...HOST_DEFAULTS, ...options.values },
    initialisation: { ...DEFAULT_INITIALISATION, ...options.initialisation },
    confirmRackOrder: options.confirmRackOrder ?? true,
  };
  return `(${install.toString()})(${JSON.stringify(config)});`;
}
