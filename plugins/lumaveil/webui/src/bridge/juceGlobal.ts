// The framework's native integration object, as the native side (or the library's placeholder) installs it.
export type BackendListenerToken = [string, number];

export interface JuceBackend {
  addEventListener(eventId: string, handler: (payload: unknown) => void): BackendListenerToken;
  removeEventListener(token: BackendListenerToken): void;
  emitEvent(eventId: string, payload: unknown): void;
  emitByBackend?(eventId: string, payload: string): void;
}

export interface JuceGlobal {
  postMessage?: unknown;
  backend?: JuceBackend;
  initialisationData?: Record<string, unknown>;
}

declare global {
  interface Window {
    __JUCE__?: JuceGlobal;
  }
}

export function juceGlobal(): JuceGlobal | undefined {
  return typeof window === "undefined" ? undefined : window.__JUCE__;
}
