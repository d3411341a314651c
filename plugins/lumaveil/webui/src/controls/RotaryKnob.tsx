import { useCallback, useEffect, useId, useRef, useState } from "react";
import type { PointerEvent as ReactPointerEvent, WheelEvent as ReactWheelEvent } from "react";
import { showGrabbingCursor } from "../lib/grabbingCursor";
import { clamp } from "../params/numbers";
import { useUiScale } from "../stage/StageScale";
import { GRAD_END, GRAD_START, STROKE_GREY } from "../theme";
import { KnobBody } from "./KnobBody";
import { ARC_R, ARC_W, END_ANGLE, RING_R, START_ANGLE, angleOf, arcPath, indicator, pointAt, valueArc } from "./knobGeometry";
import type { ArcStyle } from "./knobGeometry";

const DRAG_PX_PER_TRAVEL = 200;
const FINE_DRAG_PX_PER_TRAVEL = 800;
const WHEEL_STEP = 0.01;
const FINE_WHEEL_STEP = 0.002;

export interface RotaryKnobProps {
  value: number;
  onChange: (value: number) => void;
  onDragStart?: () => void;
  onDragEnd?: () => void;
  onLiveValue?: (value: number) => void;
  size?: number;
  bipolar?: boolean;
  reverse?: boolean;
  ariaLabel?: string;
}

interface Drag {
  pointerId: number;
  element: Element;
  y0: number;
  s0: number;
}

export function RotaryKnob(props: RotaryKnobProps) {
  const { value, onChange, onDragStart, onDragEnd, onLiveValue, size = 64, bipolar, reverse, ariaLabel } = props;
  const scale = useUiScale();
  const [live, setLive] = useState<number | null>(null);
  const drag = useRef<Drag | null>(null);
  // The value last set here, so that wheel steps faster than a redraw still add up.
  const current = useRef(value);
  current.current = live ?? value;

  const latest = useRef({ onChange, onDragStart, onDragEnd, onLiveValue, scale });
  latest.current = { onChange, onDragStart, onDragEnd, onLiveValue, scale };

  const endDrag = useCallback(() => {
    const d = drag.current;
    if (!d) return;
    drag.current = null;
    if (d.element.hasPointerCapture(d.pointerId)) d.element.releasePointerCapture(d.pointerId);
    setLive(null);
    latest.current.onDragEnd?.();
  }, []);

  // A drag also ends when the window loses focus or the document is hidden.
  const dragging = live !== null;
  useEffect(() => {
    if (!dragging) return;
    const restoreCursor = showGrabbingCursor();
    const onHidden = () => document.visibilityState === "hidden" && endDrag();
    window.addEventListener("blur", endDrag);
    document.addEventListener("visibilitychange", onHidden);
    return () => {
      restoreCursor();
      window.removeEventListener("blur", endDrag);
      document.removeEventListener("visibilitychange", onHidden);
    };
  }, [dragging, endDrag]);

  useEffect(() => endDrag, [endDrag]);

  const onPointerDown = (event: ReactPointerEvent<HTMLDivElement>) => {
    event.currentTarget.setPointerCapture(event.pointerId);
    drag.current = { pointerId: event.pointerId, element: event.currentTarget, y0: event.clientY, s0: current.current };
    setLive(current.current);
    latest.current.onDragStart?.();
  };

  const onPointerMove = (event: ReactPointerEvent<HTMLDivElement>) => {
    const d = drag.current;
    if (!d) return;
    if (event.buttons === 0) return endDrag();
    const pxPerTravel = event.shiftKey ? FINE_DRAG_PX_PER_TRAVEL : DRAG_PX_PER_TRAVEL;
    const next = clamp(d.s0 + (d.y0 - event.clientY) / (pxPerTravel * latest.current.scale), 0, 1);
    setLive(next);
    current.current = next;
    latest.current.onChange(next);
    latest.current.onLiveValue?.(next);
  };

  const onWheel = (event: ReactWheelEvent<HTMLDivElement>) => {
    // Browsers turn a Shift+wheel step into a horizontal one.
    const delta = event.deltaY !== 0 ? event.deltaY : event.deltaX;
    if (delta === 0) return;
    const up = delta < 0;
    const from = current.current;
    if ((up && from >= 1) || (!up && from <= 0)) return;
    const step = event.shiftKey ? FINE_WHEEL_STEP : WHEEL_STEP;
    const next = clamp(from + (up ? step : -step), 0, 1);
    current.current = next;
    latest.current.onChange(next);
  };

  const shown = live ?? value;
  return (
    <div
      role="slider"
      aria-label={ariaLabel}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={Math.round(shown * 100)}
      tabIndex={-1}
      className="relative touch-none select-none"
      style={{ width: size, height: size, cursor: dragging ? "grabbing" : "grab" }}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={endDrag}
      onPointerCancel={endDrag}
      onWheel={onWheel}
    >
      <KnobBody size={size} />
      <KnobDrawing value={shown} size={size} style={bipolar ? "bipolar" : reverse ? "reverse" : "normal"} />
    </div>
  );
}

function KnobDrawing({ value, size, style }: { value: number; size: number; style: ArcStyle }) {
  const id = useId();
  // Drawn at several times its size and scaled down, which keeps the thin strokes crisp once the stage is scaled.
  const oversample = Math.max(3, typeof window === "undefined" ? 1 : window.devicePixelRatio || 1);
  const arc = valueArc(value, style);
  const arcD = arc ? arcPath(arc[0], arc[1]) : null;
  const [sx, sy] = pointAt(START_ANGLE, ARC_R);
  const [ex, ey] = pointAt(END_ANGLE, ARC_R);
  const ind = indicator(size);
  const stops =
    style === "bipolar" ? [GRAD_END, GRAD_START, GRAD_END] : style === "reverse" ? [GRAD_END, GRAD_START] : [GRAD_START, GRAD_END];
  return (
    <svg
      viewBox="0 0 100 100"
      width={size * oversample}
      height={size * oversample}
      className="pointer-events-none absolute left-0 top-0"
      style={{ transform: `scale(${1 / oversample})`, transformOrigin: "0 0" }}
      aria-hidden="true"
    >
      <defs>
        <linearGradient id={`${id}track`} gradientUnits="userSpaceOnUse" x1="80" y1="92" x2="18" y2="12">
          <stop offset="0" stopColor="#000" stopOpacity="0.4" />
          <stop offset="1" stopColor="#9a9a9a" stopOpacity="0.4" />
        </linearGradient>
        <linearGradient id={`${id}value`} gradientUnits="userSpaceOnUse" x1={sx} y1={sy} x2={ex} y2={ey}>
          {stops.map((color, i) => (
            <stop key={i} offset={i / (stops.length - 1)} stopColor={color} />
          ))}
        </linearGradient>
      </defs>
      <path d={arcPath(START_ANGLE, END_ANGLE)!} fill="none" stroke={`url(#${id}track)`} strokeWidth={ARC_W} strokeLinecap="round" />
      {arcD && (
        <path d={arcD} data-knob-arc="" fill="none" stroke={`url(#${id}value)`} strokeWidth={ARC_W} strokeLinecap="round" />
      )}
      <circle cx="50" cy="50" r={RING_R} fill="none" stroke={STROKE_GREY} strokeWidth="2" />
      <line
        x1="50"
        y1={50 - ind.outer}
        x2="50"
        y2={50 - ind.inner}
        stroke="#fff"
        strokeWidth={ind.width}
        strokeLinecap="round"
        transform={`rotate(${angleOf(value)} 50 50)`}
      />
    </svg>
  );
}
