import { juceGlobal } from "./juceGlobal";

// Whether a native host answers. Without one, the framework's library installs a placeholder whose postMessage is
// an empty function, which is too short to pass.
function detectNativeBridge(): boolean {
  const postMessage = juceGlobal()?.postMessage;
  return typeof postMessage === "function" && Function.prototype.toString.call(postMessage).length > 30;
}

export const isNativeBridgeAvailable: boolean = detectNativeBridge();

export function emitToBackend(eventId: string, payload?: unknown): void {
  juceGlobal()?.backend?.emitEvent(eventId, payload);
}

type Handler = (payload: unknown) => void;

// The framework's own removeEventListener passes its listener token on wrongly and removes nothing, so every
// native event gets one framework listener that fans out to the page's handlers, which come and go here.
const handlersByEvent = new Map<string, Set<Handler>>();

export function addBackendEventListener(eventId: string, handler: Handler): (() => void) | undefined {
  const backend = juceGlobal()?.backend;
  if (!backend) return undefined;

  let handlers = handlersByEvent.get(eventId);
  if (!handlers) {
    const set = new Set<Handler>();
    handlers = set;
    handlersByEvent.set(eventId, set);
    backend.addEventListener(eventId, (payload) => {
      for (const h of [...set]) h(payload);
    });
  }
  const entry: Handler = (payload) => handler(payload);
  handlers.add(entry);
  return () => {
    handlers.delete(entry);
  };
}

// The framework keeps every initialisation item as an array: a non-empty one stands for its first element.
export function getInitialisationData(key: string): unknown {
  const data = juceGlobal()?.initialisationData;
  if (!data) return undefined;
  const value = data[key];
  return Array.isArray(value) && value.length > 0 ? value[0] : value;
}
