import type { ReactNode } from "react";
import { DESIGN_W, Z } from "../layout/tables";
import { useEscapeToClose } from "./useEscapeToClose";

export const POPUP_CARD = { width: 620, minHeight: 620 * 0.431, padX: 64, padY: 40, radius: 22 } as const;

// A modal frame over the whole stage, with its content on a centred card. When dismissible, a click beside the
// card and Escape close it; Escape stops here, so that only the topmost popup closes.
export function PopupShell(props: {
  designHeight: number;
  dismissible?: boolean;
  onClose?: () => void;
  ariaLabel: string;
  children: ReactNode;
}) {
  const { designHeight, dismissible = false, onClose, ariaLabel, children } = props;
  const close = dismissible ? onClose : undefined;
  useEscapeToClose(close);

  return (
    <div
      role="dialog"
      aria-modal="true"
      aria-label={ariaLabel}
      className="absolute left-0 top-0 flex items-center justify-center"
      style={{
        width: DESIGN_W,
        height: designHeight,
        zIndex: Z.popup,
        background: "rgba(11,10,11,0.82)",
        backdropFilter: "blur(6px)",
        WebkitBackdropFilter: "blur(6px)",
      }}
      onClick={close}
    >
      <div
        data-popup-card=""
        className="flex flex-col items-center justify-center text-center"
        style={{
          width: POPUP_CARD.width,
          minHeight: POPUP_CARD.minHeight,
          padding: `${POPUP_CARD.padY}px ${POPUP_CARD.padX}px`,
          borderRadius: POPUP_CARD.radius,
          background: "#0B0A0B",
          border: "1px solid rgba(255,255,255,0.1)",
          boxShadow: "0 18px 50px rgba(0,0,0,0.55)",
        }}
        onClick={(event) => event.stopPropagation()}
      >
        {children}
      </div>
    </div>
  );
}
