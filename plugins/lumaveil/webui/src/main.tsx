import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./App";
import { installControlParameterIndexUpdater } from "./bridge/controlParameterIndex";
import "./bridge/sliders";
import "./index.css";
import { installHostArmClick, installWindowInputRules } from "./shell/inputRules";

console.log("[LUMAVEIL] boot", { mode: import.meta.env.MODE, dev: import.meta.env.DEV, userAgent: navigator.userAgent });
installWindowInputRules();
installControlParameterIndexUpdater();
installHostArmClick();

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
