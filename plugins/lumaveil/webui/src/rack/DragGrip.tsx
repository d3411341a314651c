const DOTS = [1.25, 6.25].flatMap((cx) => [1.25, 6.25, 11.25].map((cy) => ({ cx, cy })));

// Six dots that mark a section heading as something to drag. Taller than the heading's text, they overhang it
// above and below rather than push the text down.
export function DragGrip({ active }: { active: boolean }) {
  return (
    <svg
      width={7.5}
      height={12.5}
      viewBox="0 0 7.5 12.5"
      aria-hidden
      style={{ opacity: active ? 0.95 : 0.45, transition: "opacity 150ms", flexShrink: 0, margin: "-2px 0" }}
    >
      {DOTS.map(({ cx, cy }) => (
        <circle key={`${cx},${cy}`} cx={cx} cy={cy} r={1.25} fill="currentColor" />
      ))}
    </svg>
  );
}
