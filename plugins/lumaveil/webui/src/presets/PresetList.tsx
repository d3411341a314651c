import type { ReactNode, RefObject } from "react";
import { ScrollThumb } from "./ScrollThumb";
import { ROW_H, SCROLL_GUTTER_W } from "./presetLayout";

// One scrolling column of the dropdown, with its own thumb in the right-hand gutter.
export function PresetList(props: {
  label: string;
  listRef: RefObject<HTMLDivElement>;
  width: number;
  height: number;
  revision: unknown;
  divided?: boolean;
  children: ReactNode;
}) {
  const { label, listRef, width, height, revision, divided, children } = props;
  return (
    <div className="relative shrink-0" style={{ width, height, borderLeft: divided ? "1px solid rgba(255,255,255,0.1)" : undefined, boxSizing: "border-box" }}>
      <div
        ref={listRef}
        role="listbox"
        aria-label={label}
        className="lv-scroll relative h-full overflow-y-auto"
        style={{ padding: `4px ${SCROLL_GUTTER_W}px 4px 0`, boxSizing: "border-box", scrollbarWidth: "none" }}
      >
        <div style={{ minHeight: ROW_H }}>{children}</div>
      </div>
      <ScrollThumb target={listRef} revision={revision} />
    </div>
  );
}
