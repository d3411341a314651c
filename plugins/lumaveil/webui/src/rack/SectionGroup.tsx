import { useEffect, useRef, useState } from "react";
import type { CSSProperties, ReactNode } from "react";
import { useFocusReadout } from "../controls/Footer";
import { SECTION_TITLE, ts } from "../theme";
import { DragGrip } from "./DragGrip";
import { GLIDE_MS, GLIDE_TRANSITION, HEADER_PAD_Y, HEADER_TEXT_TOP, HEADER_W, HIGHLIGHT_BOTTOM, HIGHLIGHT_TOP, HIGHLIGHT_W, HOME_AXIS, SECTION_LABELS } from "./rackLayout";
import type { SectionKey } from "./rackLayout";
import type { SectionRack } from "./useSectionRack";

const DRAGGED_HIGHLIGHT: CSSProperties = {
  background: "#131313",
  border: "1px solid rgba(0,246,255,0.35)",
  boxShadow: "0 8px 26px rgba(0,0,0,0.6), 0 0 18px rgba(0,246,255,0.10)",
};
const HOVERED_HIGHLIGHT: CSSProperties = {
  background: "transparent",
  border: "1px solid rgba(255,255,255,0.22)",
  boxShadow: "0 0 14px rgba(255,255,255,0.05)",
};

// Whether a section that is not dragged is gliding to a new place: from each change of its offset until shortly
// after the glide has ended, when the transition comes off again.
function useGlide(offset: number, dragged: boolean): boolean {
  const [gliding, setGliding] = useState(false);
  const previous = useRef(offset);
  useEffect(() => {
    const changed = previous.current !== offset;
    previous.current = offset;
    if (!changed || dragged) return;
    setGliding(true);
    const timer = setTimeout(() => setGliding(false), GLIDE_MS);
    return () => clearTimeout(timer);
  }, [offset, dragged]);
  return gliding && !dragged;
}

// One section of the main card: its column highlight, its draggable heading and its controls, moved sideways
// together to the section's place in the rack. Its children are placed at the section's home position.
export function SectionGroup({ sectionKey, rack, children }: { sectionKey: SectionKey; rack: SectionRack; children: ReactNode }) {
  const setFooter = useFocusReadout();
  const offset = rack.offsetXOf(sectionKey);
  const dragged = rack.draggedKey === sectionKey;
  const active = dragged || rack.hoveredKey === sectionKey;
  const gliding = useGlide(offset, dragged);
  const home = HOME_AXIS[sectionKey];
  const header = rack.headerProps(sectionKey);
  const label = SECTION_LABELS[sectionKey];

  return (
    <div
      data-section={sectionKey}
      className="pointer-events-none absolute inset-0 *:pointer-events-auto"
      style={{
        transform: `translate(${offset}px, ${dragged ? -2 : 0}px)`,
        transition: gliding ? GLIDE_TRANSITION : undefined,
        zIndex: dragged ? 30 : 10,
      }}
    >
      <div
        aria-hidden
        className="absolute"
        style={{
          ...(dragged ? DRAGGED_HIGHLIGHT : HOVERED_HIGHLIGHT),
          left: home - HIGHLIGHT_W / 2,
          top: HIGHLIGHT_TOP,
          width: HIGHLIGHT_W,
          height: HIGHLIGHT_BOTTOM - HIGHLIGHT_TOP,
          borderRadius: 18,
          boxSizing: "border-box",
          opacity: active ? 1 : 0,
          transition: "opacity 160ms",
          pointerEvents: "none",
        }}
      />
      <div
        role="button"
        aria-label={`${label} section, drag to reorder`}
        data-section-heading={sectionKey}
        className="absolute flex touch-none select-none items-center justify-center uppercase"
        style={{
          left: home - HEADER_W / 2,
          top: HEADER_TEXT_TOP - HEADER_PAD_Y,
          width: HEADER_W,
          padding: `${HEADER_PAD_Y}px 0`,
          gap: 8,
          color: SECTION_TITLE,
          fontSize: ts(13),
          letterSpacing: "0.18em",
          lineHeight: 1,
          cursor: dragged ? "grabbing" : "grab",
        }}
        {...header}
        onPointerEnter={() => {
          header.onPointerEnter();
          setFooter({ label: `${label.toUpperCase()} SECTION`, description: "DRAG TO REORDER THE SIGNAL PATH" });
        }}
        onPointerLeave={() => {
          header.onPointerLeave();
          setFooter(null);
        }}
      >
        <DragGrip active={active} />
        <span>{label}</span>
      </div>
      {children}
    </div>
  );
}
