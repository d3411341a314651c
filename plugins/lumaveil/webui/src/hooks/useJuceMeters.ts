import { useSyncExternalStore } from "react";
import { addBackendEventListener } from "../bridge/backend";

// The "meters" event of the editor's 16 ms timer: six peaks (the mid peaks under "inRms" and "outRms"), three band
// levels and the 60-band spectrum.
export interface Meters {
  inRms: number;
  outRms: number;
  inL?: number;
  inR?: number;
  outL?: number;
  outR?: number;
  bass: number;
  mid: number;
  high: number;
  spectrum?: number[];
}

export const SILENT_METERS: Meters = { inRms: 0, outRms: 0, inL: 0, inR: 0, outL: 0, outR: 0, bass: 0, mid: 0, high: 0 };

let latest: Meters = SILENT_METERS;
const subscribers = new Set<() => void>();
let listening = false;

function subscribe(onChange: () => void) {
  if (!listening) {
    listening = true;
    addBackendEventListener("meters", (payload) => {
      if (payload === null || typeof payload !== "object" || Array.isArray(payload)) return;
      latest = payload as Meters;
      for (const notify of [...subscribers]) notify();
    });
  }
  subscribers.add(onChange);
  return () => {
    subscribers.delete(onChange);
  };
}

// The latest meters, replaced whole by each event; all zeros before the first.
export function useJuceMeters(): Meters {
  return useSyncExternalStore(subscribe, () => latest);
}
