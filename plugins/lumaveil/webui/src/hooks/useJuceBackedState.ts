import { useCallback, useState } from "react";
import { emitToBackend, getInitialisationData } from "../bridge/backend";
import { useJuceBackendEvent } from "./useJuceBackendEvent";

// Page state that the plug-in keeps: it starts from the initialisation data, each change made here is sent as
// outEvent, and each inEvent from the plug-in overwrites it without sending anything.
export function useJuceBackedState<T>(outEvent: string, initKey: string, fallback: T, inEvent?: string) {
  const [value, setValue] = useState<T>(() => {
    const initial = getInitialisationData(initKey);
    return initial === undefined ? fallback : (initial as T);
  });

  useJuceBackendEvent(inEvent, (payload) => setValue(payload as T));

  const set = useCallback((next: T) => {
    setValue(next);
    emitToBackend(outEvent, next);
  }, [outEvent]);

  return [value, set] as const;
}
