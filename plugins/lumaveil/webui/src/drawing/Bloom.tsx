import type { ReactNode } from "react";

// The page's glow settings (shared with the animated background).
export const BLOOM_INTENSITY = 0.09;
export const BLOOM_RADIUS = 40;

// Three white text shadows, wide and faint, from the glow's intensity and radius; none when either is too small
// to show.
export function bloomShadow(intensity: number, radius: number): string {
  if (intensity < 0.01 || radius < 0.5) return "none";
  return [
    [0.35, 0.85],
    [0.9, 0.55],
    [2, 0.3],
  ]
    .map(([r, a]) => `0 0 ${(radius * r!).toFixed(2)}px rgba(255,255,255,${(intensity * a!).toFixed(3)})`)
    .join(", ");
}

const SHADOW = bloomShadow(BLOOM_INTENSITY, BLOOM_RADIUS);

export function Bloom({ children }: { children: ReactNode }) {
  return <span className="inline-block" style={{ textShadow: SHADOW }}>{children}</span>;
}
