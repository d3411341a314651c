import { createContext, useContext } from "react";

// The design stage is 1000 pixels wide and scaled as a whole to the window. `scale` is window width / 1000;
// `rectFactor` corrects the rectangles the browser reports for elements inside the scaled stage.
export interface StageScale {
  scale: number;
  rectFactor: number;
}

export const StageScaleContext = createContext<StageScale>({ scale: 1, rectFactor: 1 });

export const useUiScale = () => useContext(StageScaleContext).scale;
export const useRectToViewport = () => useContext(StageScaleContext).rectFactor;
