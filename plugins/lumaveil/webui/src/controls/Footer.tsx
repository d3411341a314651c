import { createContext, useCallback, useContext, useMemo, useState } from "react";
import type { ReactNode } from "react";
import type { ParamId } from "../params/ids";
import { DISPLAY_LABELS, PARAM_DESCRIPTIONS } from "../params/table";

// The footer describes the control under the pointer: one entry for the whole page.
export interface FooterEntry {
  label: string;
  description: string;
}

type SetEntry = (entry: FooterEntry | null) => void;

const EntryContext = createContext<FooterEntry | null>(null);
const SetEntryContext = createContext<SetEntry>(() => {});

export function FooterReadoutProvider({ children }: { children: ReactNode }) {
  const [entry, setEntry] = useState<FooterEntry | null>(null);
  return (
    <SetEntryContext.Provider value={setEntry}>
      <EntryContext.Provider value={entry}>{children}</EntryContext.Provider>
    </SetEntryContext.Provider>
  );
}

export const useFocusReadout = () => useContext(SetEntryContext);

export function useFocusParam() {
  const setEntry = useContext(SetEntryContext);
  return useCallback(
    (id: ParamId | null | undefined) =>
      setEntry(id ? { label: DISPLAY_LABELS[id], description: PARAM_DESCRIPTIONS[id] ?? "" } : null),
    [setEntry],
  );
}

export function FooterReadoutDescriptionOnly({ className }: { className?: string }) {
  const entry = useContext(EntryContext);
  const text = useMemo(() => (entry && entry.description ? entry.description : "—"), [entry]);
  return <span className={className} data-hv-footer="">{text}</span>;
}
