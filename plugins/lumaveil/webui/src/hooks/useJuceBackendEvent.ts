import { useEffect, useRef } from "react";
import { addBackendEventListener } from "../bridge/backend";

// Listens to a native event while the component lives, always calling the latest handler.
export function useJuceBackendEvent(eventId: string | undefined, handler: (payload: unknown) => void): void {
  const latest = useRef(handler);
  latest.current = handler;
  useEffect(() => (eventId ? addBackendEventListener(eventId, (payload) => latest.current(payload)) : undefined), [eventId]);
}
