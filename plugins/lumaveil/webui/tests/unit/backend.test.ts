import { beforeAll, describe, expect, it } from "vitest";

// The page's bridge helpers over the framework's real library, with a native side that only records.
type Backend = typeof import("../../src/bridge/backend");
let bridge: Backend;
const posted: string[] = [];

beforeAll(async () => {
  (globalThis as { window?: unknown }).window = {
    __JUCE__: {
      postMessage: function (message: string) {
        posted.push(message);
      },
      initialisationData: {
        presetIndex: [3],
        presetNames: [["A", "B"]],
        empty: [],
        __juce__platform: ["linux"],
        __juce__sliders: [],
        __juce__toggles: [],
        __juce__comboBoxes: [],
      },
    },
  };
  await import("juce-framework-frontend");
  bridge = await import("../../src/bridge/backend");
});

const juceBackend = () => (globalThis as any).window.__JUCE__.backend;

describe("bridge helpers", () => {
  it("detect a native host by its postMessage", () => {
    expect(bridge.isNativeBridgeAvailable).toBe(true);
  });

  it("send events through the framework's backend", () => {
    bridge.emitToBackend("loadPreset", 4);
    expect(JSON.parse(posted.at(-1)!)).toEqual({ eventId: "loadPreset", payload: 4 });
  });

  it("read initialisation items by their first element", () => {
    expect(bridge.getInitialisationData("presetIndex")).toBe(3);
    expect(bridge.getInitialisationData("presetNames")).toEqual(["A", "B"]);
    expect(bridge.getInitialisationData("empty")).toEqual([]);
    expect(bridge.getInitialisationData("missing")).toBeUndefined();
  });

  it("detach a native event handler for good", () => {
    const seen: unknown[] = [];
    const removeFirst = bridge.addBackendEventListener("presetChanged", (p) => seen.push(["first", p]))!;
    bridge.addBackendEventListener("presetChanged", (p) => seen.push(["second", p]));
    juceBackend().emitByBackend("presetChanged", "1");
    removeFirst();
    removeFirst();
    juceBackend().emitByBackend("presetChanged", "2");
    expect(seen).toEqual([["first", 1], ["second", 1], ["second", 2]]);
  });
});
