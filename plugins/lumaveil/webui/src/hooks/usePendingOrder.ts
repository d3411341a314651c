import { useCallback, useEffect, useState } from "react";

// An order dropped by the user and shown until the plug-in's parameters confirm it: dropped as soon as they give
// the same order, and in any case a while after it was set or after the parameters last changed, so the display
// never keeps an order the plug-in does not have.
export function usePendingOrder<K extends string>(confirmed: readonly K[], timeoutMs: number) {
  const [pending, setPending] = useState<readonly K[] | null>(null);
  const confirmedKey = confirmed.join(",");

  useEffect(() => {
    if (pending === null) return;
    if (pending.join(",") === confirmedKey) {
      setPending(null);
      return;
    }
    const timer = setTimeout(() => setPending(null), timeoutMs);
    return () => clearTimeout(timer);
  }, [pending, confirmedKey, timeoutMs]);

  const set = useCallback((order: readonly K[]) => setPending([...order]), []);
  return [pending, set] as const;
}
