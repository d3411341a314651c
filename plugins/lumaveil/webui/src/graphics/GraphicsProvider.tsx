import { createContext } from "react";
import type { ReactNode } from "react";
import { DEFAULT_GRAPHICS } from "./graphicsSettings";
import type { GraphicsSettings } from "./graphicsSettings";

export const GraphicsContext = createContext<Readonly<GraphicsSettings>>(DEFAULT_GRAPHICS);

// Gives every component below it the page's graphics settings.
export function GraphicsProvider({ children, settings = DEFAULT_GRAPHICS }: { children: ReactNode; settings?: Readonly<GraphicsSettings> }) {
  return <GraphicsContext.Provider value={settings}>{children}</GraphicsContext.Provider>;
}
