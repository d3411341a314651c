import { useLayoutEffect, useRef, useState } from "react";
import { nameFitScale } from "./presetMetrics";

// Shrinks the shown name to fit its button: measured after each change of the name or its size, and again once the
// fonts have loaded.
export function useNameFit(name: string, fontSize: string) {
  const buttonRef = useRef<HTMLButtonElement>(null);
  const nameRef = useRef<HTMLSpanElement>(null);
  const [scale, setScale] = useState(1);

  useLayoutEffect(() => {
    const measure = () => {
      const button = buttonRef.current;
      const text = nameRef.current;
      if (button && text) setScale(nameFitScale(button.clientWidth - 8, text.offsetWidth));
    };
    measure();
    let live = true;
    document.fonts?.ready.then(() => live && measure());
    return () => {
      live = false;
    };
  }, [name, fontSize]);

  return { buttonRef, nameRef, scale };
}
