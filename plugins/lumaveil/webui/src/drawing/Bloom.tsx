import { useMemo } from "react";
import type { ReactNode } from "react";
import { useGraphics } from "../graphics/useGraphics";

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

// The glow of the page's graphics settings behind its content.
export function Bloom({ children }: { children: ReactNode }) {
  const { bloomIntensity, bloomRadius } = useGraphics();
  const shadow = useMemo(() => bloomShadow(bloomIntensity, bloomRadius), [bloomIntensity, bloomRadius]);
  return <span className="inline-block" style={{ textShadow: shadow }}>{children}</span>;
}
