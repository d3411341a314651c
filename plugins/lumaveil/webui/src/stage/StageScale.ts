import { createContext, useContext } from "react";

import { DESIGN_H_EXPANDED } from "../layout/tables";

// The design stage is 1000 pixels wide and scaled as a whole to the window. `scale` is window width / 1000;
// `rectFactor` corrects the rectangles the browser reports for elements inside the scaled stage; `designHeight` is
// the stage's height in design pixels.
export interface StageScale {
  scale: number;
  rectFactor: number;
  designHeight: number;
}

export const StageScaleContext = createContext<StageScale>({ scale: 1, rectFactor: 1, designHeight: DESIGN_H_EXPANDED });

export const useUiScale = () => useContext(StageScaleContext).scale;
export const useRectToViewport = () => useContext(StageScaleContext).rectFactor;
export const useStageHeight = () => useContext(StageScaleContext).designHeight;
