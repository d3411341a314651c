import type { CSSProperties, ReactNode } from "react";

// The page's colours, as custom properties for everything inside.
const VARIANT_A = {
  "--bg": "#181617",
  "--fg": "#FFFFFF",
  "--fg-muted": "rgba(255,255,255,0.7)",
  "--accent": "#00F6FF",
  "--card": "rgba(21,20,20,0.50)",
  "--card-border": "rgba(255,255,255,0.10)",
  "--chrome-bg": "#181617",
  "--chrome-fg": "#FFFFFF",
  "--chrome-fg-muted": "rgba(255,255,255,0.7)",
  color: "var(--fg)",
} as CSSProperties;

export function VariantProvider({ children }: { children: ReactNode }) {
  return (
    <div data-variant="a" style={VARIANT_A}>
      {children}
    </div>
  );
}
