import { LumaveilBackground } from "./LumaveilBackground";
import { NebulaBackground } from "./NebulaBackground";

// The page's two-layer background: the painted still, and over it the glow, blended as an overlay.
export function BackgroundHost() {
  return (
    <div aria-hidden className="pointer-events-none absolute inset-0" data-background-host="">
      <LumaveilBackground />
      <div className="absolute inset-0" style={{ mixBlendMode: "overlay" }}>
        <NebulaBackground />
      </div>
    </div>
  );
}
