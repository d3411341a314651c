import { useCallback, useEffect, useRef, useState } from "react";
import type { CSSProperties, PointerEvent as ReactPointerEvent } from "react";
import { controlParameterIndexAttr } from "../bridge/controlParameterIndex";
import { useFocusReadout } from "../controls/Footer";
import { Z } from "../layout/tables";
import { showGrabbingCursor } from "../lib/grabbingCursor";
import { releasePointerGesture } from "../lib/pointerGesture";
import type { PointerGesture } from "../lib/pointerGesture";
import type { StageKey } from "../params/charOrder";
import { useEscapeToClose } from "../shell/useEscapeToClose";
import { useUiScale } from "../stage/StageScale";
import { HIGHLIGHT, STROKE_GREY, WHITE, ts } from "../theme";
import { moveStageDrag, pressStageDrag } from "./signalFlowDrag";
import type { StageDrag } from "./signalFlowDrag";
import {
  EASE, GAP_W, POPUP_CENTRE, POPUP_H, POPUP_RADIUS, POPUP_W, SETTLE_MS, SHIFT_MS, SLOT_CENTRES, SLOT_NUMBER_TOP, SLOT_W,
  STAGE_KEYS, STAGE_LABEL, TITLE_TOP, WORD_TOP,
} from "./signalFlowLayout";
import { useCharOrder } from "./useCharOrder";

const CARD_BORDER = 2;
const CARD_LEFT = POPUP_CENTRE.x - POPUP_W / 2;
const CARD_TOP = POPUP_CENTRE.y - POPUP_H / 2;
// Stage coordinates inside the card, whose positioned children start inside its border.
const inCardX = (x: number) => x - CARD_LEFT - CARD_BORDER;
const inCardY = (y: number) => y - CARD_TOP - CARD_BORDER;

interface Gesture extends PointerGesture {
  drag: StageDrag;
}

interface ShownDrag {
  stage: StageKey;
  offset: number;
  settling: boolean;
}

const textStyle = (alpha: number): CSSProperties => ({ color: WHITE(alpha), fontSize: ts(11) });

// The popup that reorders the three character stages by dragging their words between three slots.
export function SignalFlowPopup({ onClose }: { onClose: () => void }) {
  const { chain, commitChain } = useCharOrder();
  const scale = useUiScale();
  const setFooter = useFocusReadout();
  const [shown, setShown] = useState<ShownDrag | null>(null);
  const [liveChain, setLiveChain] = useState<StageKey[] | null>(null);
  const gesture = useRef<Gesture | null>(null);
  const settle = useRef<{ timer: ReturnType<typeof setTimeout>; chain: StageKey[] } | null>(null);
  const latest = useRef({ commitChain });
  latest.current = { commitChain };
  const displayed = liveChain ?? chain;

  const finishSettle = useCallback(() => {
    const waiting = settle.current;
    if (!waiting) return;
    settle.current = null;
    clearTimeout(waiting.timer);
    setShown(null);
    setLiveChain(null);
    latest.current.commitChain(waiting.chain);
  }, []);

  const endDrag = useCallback(() => {
    const g = gesture.current;
    if (!g) return;
    gesture.current = null;
    releasePointerGesture(g);
    if (!g.drag.started) {
      setShown(null);
      setLiveChain(null);
      return;
    }
    // The word glides into its slot, and the chain is committed once it has settled.
    setShown({ stage: g.drag.stage, offset: 0, settling: true });
    settle.current = { chain: g.drag.working, timer: setTimeout(finishSettle, SETTLE_MS) };
  }, [finishSettle]);

  // Escape closes this popup alone, as it does any popup.
  useEscapeToClose(onClose);

  // A drag ends wherever the pointer is released, and when the window loses focus.
  const dragShown = shown !== null && !shown.settling;
  useEffect(() => {
    if (!dragShown) return;
    const events = ["pointerup", "pointercancel", "lostpointercapture"] as const;
    for (const type of events) window.addEventListener(type, endDrag, true);
    window.addEventListener("blur", endDrag);
    return () => {
      for (const type of events) window.removeEventListener(type, endDrag, true);
      window.removeEventListener("blur", endDrag);
    };
  }, [dragShown, endDrag]);

  // Closing during a settle commits at once; a drag still in progress is dropped.
  useEffect(() => () => {
    gesture.current?.restoreCursor?.();
    gesture.current = null;
    finishSettle();
  }, [finishSettle]);

  const onPointerDown = (stage: StageKey) => (event: ReactPointerEvent<HTMLButtonElement>) => {
    if (event.button !== 0 || settle.current || gesture.current) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    gesture.current = { drag: pressStageDrag(stage, displayed, event.clientX, scale), pointerId: event.pointerId, element: event.currentTarget };
  };

  const onPointerMove = (event: ReactPointerEvent<HTMLButtonElement>) => {
    const g = gesture.current;
    if (!g || g.pointerId !== event.pointerId) return;
    if (event.buttons === 0) return endDrag();
    const before = g.drag;
    g.drag = moveStageDrag(before, event.clientX);
    if (!g.drag.started) return;
    if (!before.started) g.restoreCursor = showGrabbingCursor();
    if (!before.started || g.drag.working !== before.working) setLiveChain([...g.drag.working]);
    setShown({ stage: g.drag.stage, offset: g.drag.offset, settling: false });
  };

  const wordTransition = (stage: StageKey) => {
    if (!shown) return undefined;
    if (shown.stage !== stage) return `left ${SHIFT_MS}ms ${EASE}`;
    return shown.settling ? `transform ${SETTLE_MS}ms ${EASE}, left ${SHIFT_MS}ms ${EASE}` : "none";
  };

  return (
    <div className="pointer-events-auto absolute inset-0" style={{ zIndex: Z.popup }} onClick={onClose} data-signal-flow="">
      <div
        role="dialog"
        aria-label="Signal flow"
        className="absolute"
        style={{
          left: CARD_LEFT,
          top: CARD_TOP,
          width: POPUP_W,
          height: POPUP_H,
          boxSizing: "border-box",
          borderRadius: POPUP_RADIUS,
          background: "#101010",
          border: `${CARD_BORDER}px solid ${STROKE_GREY}`,
          boxShadow: "0 10px 34px rgba(0,0,0,0.65)",
        }}
        onClick={(event) => event.stopPropagation()}
      >
        <div
          className="absolute inset-x-0 text-center uppercase"
          style={{ ...textStyle(0.82), top: inCardY(TITLE_TOP), letterSpacing: "0.12em", lineHeight: 1.7 }}
        >
          Drag to reorder
          <br />
          Character controls
        </div>
        {SLOT_CENTRES.map((centre, slot) => (
          <span key={`n${slot}`} aria-hidden className="absolute text-center" style={{ ...textStyle(0.38), left: inCardX(centre - SLOT_W / 2), width: SLOT_W, top: inCardY(SLOT_NUMBER_TOP) }}>
            {slot + 1}
          </span>
        ))}
        {SLOT_CENTRES.slice(0, -1).map((centre, i) => (
          <span key={`a${i}`} aria-hidden className="absolute text-center" style={{ ...textStyle(0.85), left: inCardX(centre + SLOT_W / 2), width: GAP_W, top: inCardY(WORD_TOP) }}>
            →
          </span>
        ))}
        {/* In a fixed order, so that a word changing slots keeps its element and glides. */}
        {STAGE_KEYS.map((stage) => {
          const slot = displayed.indexOf(stage);
          const dragged = shown?.stage === stage;
          return (
            <button
              key={stage}
              type="button"
              aria-label={`${STAGE_LABEL[stage]} — slot ${slot + 1} of 3, drag to reorder`}
              {...controlParameterIndexAttr("char_order")}
              data-stage={stage}
              className="absolute cursor-grab touch-none select-none border-0 bg-transparent p-0 text-center uppercase"
              style={{
                left: inCardX(SLOT_CENTRES[slot]! - SLOT_W / 2),
                top: inCardY(WORD_TOP),
                width: SLOT_W,
                color: HIGHLIGHT,
                fontSize: ts(11),
                fontFamily: "inherit",
                letterSpacing: "0.08em",
                textShadow: dragged ? "0 0 8px rgba(0,246,255,0.55)" : "0 0 5px rgba(0,246,255,0.22)",
                transform: dragged ? `translateX(${shown.offset}px)` : undefined,
                transition: wordTransition(stage),
                zIndex: dragged ? 2 : 1,
              }}
              onPointerDown={onPointerDown(stage)}
              onPointerMove={onPointerMove}
              onPointerUp={endDrag}
              onPointerCancel={endDrag}
              onPointerEnter={() => setFooter({ label: "SIGNAL FLOW", description: displayed.map((key) => STAGE_LABEL[key]).join(" → ") })}
              onPointerLeave={() => setFooter(null)}
            >
              {STAGE_LABEL[stage]}
            </button>
          );
        })}
      </div>
    </div>
  );
}
