import { useEffect, useRef, useState } from "react";
import type { MouseEvent } from "react";
import { emitToBackend, getInitialisationData } from "../bridge/backend";
import { VERSION_TEXT, Z } from "../layout/tables";
import { WHITE, ts } from "../theme";

// The plug-in's version; Shift+click copies every parameter's value to the clipboard (the plug-in writes the
// text) and says so for a moment.
export function VersionText() {
  const version = getInitialisationData("pluginVersion");
  const [copied, setCopied] = useState(false);
  const timer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(timer.current), []);

  const onClick = (event: MouseEvent) => {
    if (!event.shiftKey) return;
    emitToBackend("copyParamsToClipboard", null);
    // A copy while "COPIED" shows copies again but does not keep the word up longer.
    if (timer.current !== undefined) return;
    setCopied(true);
    timer.current = window.setTimeout(() => {
      timer.current = undefined;
      setCopied(false);
    }, VERSION_TEXT.copiedMs);
  };

  return (
    <div
      data-hv-version=""
      title={copied ? "Parameters copied" : undefined}
      className="absolute whitespace-nowrap text-right"
      style={{ right: VERSION_TEXT.right, top: VERSION_TEXT.top, zIndex: Z.buttons, color: WHITE(0.9), fontSize: ts(13), letterSpacing: "0.18em" }}
      onClick={onClick}
    >
      {copied ? "COPIED" : version === undefined ? "dev" : String(version)}
    </div>
  );
}
