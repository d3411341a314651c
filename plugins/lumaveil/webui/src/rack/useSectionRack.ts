import { useCallback, useEffect, useRef, useState } from "react";
import type { PointerEvent as ReactPointerEvent } from "react";
import { emitToBackend, isNativeBridgeAvailable } from "../bridge/backend";
import { setNormalised, sliderState } from "../bridge/sliders";
import { useEndOnLeave } from "../hooks/useEndOnLeave";
import { usePendingOrder } from "../hooks/usePendingOrder";
import { useJuceSlider } from "../hooks/useJuceSlider";
import { showGrabbingCursor } from "../lib/grabbingCursor";
import { releasePointerGesture } from "../lib/pointerGesture";
import type { PointerGesture } from "../lib/pointerGesture";
import { useUiScale } from "../stage/StageScale";
import { HOME_AXIS, PENDING_TIMEOUT_MS, SLOT_AXES } from "./rackLayout";
import type { SectionKey } from "./rackLayout";
import { moveRackDrag, orderFromParams, pressRackDrag, rackCommit, rackPairOf } from "./rackOrder";
import type { RackDrag, RackOrder, RackPair } from "./rackOrder";

interface Gesture extends PointerGesture {
  drag: RackDrag;
}

// Tells the plug-in of a rack change; outside the plug-in the page moves the two parameters itself.
function sendRackOrder(pair: RackPair, confirmed: RackOrder) {
  if (isNativeBridgeAvailable) {
    emitToBackend("setRackOrder", pair);
    return;
  }
  const current = rackPairOf(confirmed);
  if (pair.shimmerLoop !== current.shimmerLoop) setNormalised(sliderState("shimmer_path"), pair.shimmerLoop ? 1 : 0);
  if (pair.charPos !== current.charPos) setNormalised(sliderState("char_pos"), pair.charPos / 2);
}

// The rack of the main card's three sections, reordered by dragging their headings. The order stands for
// `shimmer_path` and `char_pos`; a dropped order shows until the plug-in confirms it.
export function useSectionRack() {
  const shimmerPath = useJuceSlider("shimmer_path");
  const charPos = useJuceSlider("char_pos");
  const confirmed = orderFromParams(shimmerPath.normalised, charPos.normalised);
  const [pending, setPending] = usePendingOrder(confirmed, PENDING_TIMEOUT_MS);
  const atRest = pending ?? confirmed;
  const scale = useUiScale();

  const [shownDrag, setShownDrag] = useState<RackDrag | null>(null);
  const [hoveredKey, setHoveredKey] = useState<SectionKey | null>(null);
  const gesture = useRef<Gesture | null>(null);
  const latest = useRef({ atRest, confirmed, scale });
  latest.current = { atRest, confirmed, scale };

  const endDrag = useCallback(() => {
    const g = gesture.current;
    if (!g) return;
    gesture.current = null;
    releasePointerGesture(g);
    setShownDrag(null);
    if (!g.drag.started) return;
    const result = rackCommit(g.drag.working, latest.current.atRest, latest.current.confirmed);
    if (!result) return;
    setPending(result.pending);
    if (result.send) sendRackOrder(result.send, latest.current.confirmed);
  }, [setPending]);

  // A drag also ends, and commits, when the window loses focus or the document's visibility changes.
  useEndOnLeave(shownDrag !== null, endDrag);

  useEffect(() => endDrag, [endDrag]);

  const headerProps = useCallback((key: SectionKey) => ({
    onPointerDown(event: ReactPointerEvent<Element>) {
      if (event.button !== 0 || gesture.current) return;
      event.currentTarget.setPointerCapture(event.pointerId);
      gesture.current = {
        drag: pressRackDrag(key, latest.current.atRest, event.clientX, latest.current.scale),
        pointerId: event.pointerId,
        element: event.currentTarget,
      };
    },
    onPointerMove(event: ReactPointerEvent<Element>) {
      const g = gesture.current;
      if (!g || g.pointerId !== event.pointerId) return;
      if (event.buttons === 0) return endDrag();
      const wasStarted = g.drag.started;
      g.drag = moveRackDrag(g.drag, event.clientX);
      if (!g.drag.started) return;
      if (!wasStarted) g.restoreCursor = showGrabbingCursor();
      setShownDrag(g.drag);
    },
    onPointerUp: endDrag,
    onPointerCancel: endDrag,
    onPointerEnter: () => setHoveredKey(key),
    onPointerLeave: () => setHoveredKey((hovered) => (hovered === key ? null : hovered)),
  }), [endDrag]);

  const order = shownDrag?.working ?? atRest;
  const offsetXOf = (key: SectionKey) =>
    shownDrag?.key === key ? shownDrag.startAxis + shownDrag.offset - HOME_AXIS[key] : SLOT_AXES[order.indexOf(key)]! - HOME_AXIS[key];

  return { order, draggedKey: shownDrag?.key ?? null, hoveredKey, offsetXOf, headerProps };
}

export type SectionRack = ReturnType<typeof useSectionRack>;
