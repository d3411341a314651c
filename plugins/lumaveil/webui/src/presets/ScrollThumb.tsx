import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import type { PointerEvent as ReactPointerEvent, RefObject } from "react";
import { useEndOnLeave } from "../hooks/useEndOnLeave";
import { releasePointerGesture } from "../lib/pointerGesture";
import type { PointerGesture } from "../lib/pointerGesture";
import { useUiScale } from "../stage/StageScale";
import { WHITE } from "../theme";
import { thumbDragScrollTop, thumbGeometry } from "./presetMetrics";
import type { ThumbGeometry } from "./presetMetrics";
import { BAR_W, BAR_W_ACTIVE, SCROLL_GUTTER_W } from "./presetLayout";

interface Drag extends PointerGesture {
  startY: number;
  startScroll: number;
  travel: number;
  range: number;
}

// The slim thumb of a list whose own scroll bar is hidden; measured again whenever the revision changes.
export function ScrollThumb({ target, revision }: { target: RefObject<HTMLElement>; revision: unknown }) {
  const [geometry, setGeometry] = useState<ThumbGeometry | null>(null);
  const [hovered, setHovered] = useState(false);
  const [dragging, setDragging] = useState(false);
  const drag = useRef<Drag | null>(null);
  const scale = useUiScale();

  const measure = useCallback(() => {
    const list = target.current;
    setGeometry(list ? thumbGeometry(list.clientHeight, list.scrollHeight, list.scrollTop) : null);
  }, [target]);

  useLayoutEffect(measure, [measure, revision]);

  useEffect(() => {
    const list = target.current;
    list?.addEventListener("scroll", measure, { passive: true });
    window.addEventListener("resize", measure);
    return () => {
      list?.removeEventListener("scroll", measure);
      window.removeEventListener("resize", measure);
    };
  }, [target, measure]);

  const endDrag = useCallback(() => {
    const d = drag.current;
    if (!d) return;
    drag.current = null;
    releasePointerGesture(d);
    setDragging(false);
  }, []);

  useEndOnLeave(dragging, endDrag);

  if (!geometry) return null;

  const onPointerDown = (event: ReactPointerEvent<HTMLDivElement>) => {
    event.preventDefault();
    event.stopPropagation();
    const list = target.current;
    if (!list) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    drag.current = {
      pointerId: event.pointerId,
      element: event.currentTarget,
      startY: event.clientY,
      startScroll: list.scrollTop,
      travel: geometry.travel,
      range: geometry.range,
    };
    setDragging(true);
  };

  const onPointerMove = (event: ReactPointerEvent<HTMLDivElement>) => {
    const d = drag.current;
    if (!d) return;
    if (event.buttons === 0) return endDrag();
    const list = target.current;
    if (d.travel <= 0 || !list) return;
    list.scrollTop = thumbDragScrollTop(d.startScroll, event.clientY - d.startY, scale, d);
  };

  const active = hovered || dragging;
  return (
    <div
      aria-hidden
      data-scroll-thumb=""
      className="absolute right-0 flex justify-center"
      style={{ top: geometry.top, height: geometry.height, width: SCROLL_GUTTER_W, touchAction: "none" }}
      onPointerEnter={() => setHovered(true)}
      onPointerLeave={() => setHovered(false)}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={endDrag}
      onPointerCancel={endDrag}
    >
      <div
        className="h-full rounded-full"
        style={{
          width: active ? BAR_W_ACTIVE : BAR_W,
          background: WHITE(active ? 0.38 : 0.2),
          transition: "width 100ms, background-color 100ms",
        }}
      />
    </div>
  );
}
