import { useCallback, useRef } from "react";
import { usePendingOrder } from "../hooks/usePendingOrder";
import { useJuceSlider } from "../hooks/useJuceSlider";
import { CHAR_ORDER_TABLE, charOrderIndexOf } from "../params/charOrder";
import type { StageKey } from "../params/charOrder";
import { clamp } from "../params/numbers";
import { PENDING_TIMEOUT_MS } from "./rackLayout";
import { sameOrder } from "./rackOrder";

const chainIndexOf = (normalised: number) => clamp(Math.round(normalised * 5), 0, 5);

// The order of the three character stages, which `char_order` stands for; a dropped chain shows until the
// parameter confirms it.
export function useCharOrder() {
  const slider = useJuceSlider("char_order");
  const paramIndex = chainIndexOf(slider.normalised);
  const confirmed = CHAR_ORDER_TABLE[Number.isFinite(paramIndex) ? paramIndex : 0]!;
  const [pending, setPending] = usePendingOrder(confirmed, PENDING_TIMEOUT_MS);
  const chain = pending ?? confirmed;
  const latest = useRef({ chain, paramIndex, slider });
  latest.current = { chain, paramIndex, slider };

  // Sets the parameter inside a gesture of its own, unless the chain is the one already shown.
  const commitChain = useCallback((next: readonly StageKey[]) => {
    const { chain: shown, paramIndex: current, slider: relay } = latest.current;
    if (sameOrder(next, shown)) return;
    setPending(next);
    const index = charOrderIndexOf(next);
    if (index === current) return;
    relay.dragStart();
    relay.setNormalised(index / 5);
    relay.dragEnd();
  }, [setPending]);

  return { chain, commitChain };
}
