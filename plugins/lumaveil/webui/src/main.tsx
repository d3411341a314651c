import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./App";
import { installControlParameterIndexUpdater } from "./bridge/controlParameterIndex";
import "./bridge/sliders";
import "./index.css";

installControlParameterIndexUpdater();

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
