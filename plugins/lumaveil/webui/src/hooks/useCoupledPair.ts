import type { SliderState } from "juce-framework-frontend";
import { useCallback, useEffect, useMemo, useRef } from "react";
import { setNormalised } from "../bridge/sliders";
import type { CoupledMove } from "../params/coupling";
import { useJuceBackedState } from "./useJuceBackedState";

export interface CoupledControl {
  onChange(normalised: number): void;
  onDragStart(): void;
  onDragEnd(): void;
}

interface Snapshot {
  first: number;
  second: number;
}

const takeSnapshot = (first: SliderState, second: SliderState): Snapshot => ({
  first: first.getNormalisedValue(),
  second: second.getNormalisedValue(),
});

// Two parameters that move together while a switch is on. Every move is measured from the snapshot of the last
// drag start (or of switching on), so a wheel step without a drag start moves from there too. While one is
// dragged, the partner is inside a gesture of its own.
export function useCoupledPair(options: {
  first: SliderState;
  second: SliderState;
  rule: (a: number, b: number, x: number) => CoupledMove;
  outEvent: string;
  initKey: string;
  snapshotAtMount: boolean;
}) {
  const { first, second, rule, outEvent, initKey, snapshotAtMount } = options;
  const [on, setOnState] = useJuceBackedState<boolean>(outEvent, initKey, false);
  const enabled = on === true;
  const snapshot = useRef<Snapshot | null>(null);
  const partnerGestureOpen = useRef<SliderState | null>(null);

  useEffect(() => {
    if (snapshotAtMount && enabled && snapshot.current === null) snapshot.current = takeSnapshot(first, second);
    // Only at mount: later switching is handled by the setter.
  }, []);

  const setEnabled = useCallback((next: boolean) => {
    if (next && !enabled) snapshot.current = takeSnapshot(first, second);
    if (!next) snapshot.current = null;
    setOnState(next);
  }, [enabled, first, second, setOnState]);

  const control = useCallback((moved: SliderState, partner: SliderState, movedIsFirst: boolean): CoupledControl => ({
    onChange(x) {
      const snap = snapshot.current;
      if (!enabled || snap === null) return;
      const a = movedIsFirst ? snap.first : snap.second;
      const b = movedIsFirst ? snap.second : snap.first;
      const result = rule(a, b, x);
      setNormalised(partner, result.partner);
      if (result.heldAt !== undefined) setNormalised(moved, result.heldAt);
    },
    onDragStart() {
      if (!enabled) return;
      snapshot.current = takeSnapshot(first, second);
      partner.sliderDragStarted();
      partnerGestureOpen.current = partner;
    },
    onDragEnd() {
      if (partnerGestureOpen.current !== partner) return;
      partnerGestureOpen.current = null;
      partner.sliderDragEnded();
    },
  }), [enabled, first, second, rule]);

  return useMemo(() => ({
    enabled,
    setEnabled,
    first: control(first, second, true),
    second: control(second, first, false),
  }), [enabled, setEnabled, control, first, second]);
}
