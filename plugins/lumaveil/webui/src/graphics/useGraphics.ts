import { useContext } from "react";
import { GraphicsContext } from "./GraphicsProvider";

export const useGraphics = () => useContext(GraphicsContext);
