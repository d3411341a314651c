import { useMemo } from "react";
import { getInitialisationData } from "../bridge/backend";
import { displayOrder, flattenCategories, buildPresetTree } from "./presetTree";
import { listBodyHeight } from "./presetMetrics";

const listOf = (key: string): unknown[] => {
  const value = getInitialisationData(key);
  return Array.isArray(value) ? value : [];
};

// The factory presets of the initialisation data and what the browser derives from them, rebuilt only when the
// number of names or folder strings changes.
export function usePresetList() {
  const names = listOf("presetNames");
  const folders = listOf("presetFolders");
  return useMemo(() => {
    const tree = buildPresetTree(names, folders);
    return {
      names: names.map((name) => (typeof name === "string" ? name : String(name ?? ""))),
      tree,
      order: displayOrder(tree),
      categories: flattenCategories(tree),
      bodyHeight: listBodyHeight(tree),
    };
    // The initialisation data is fixed for the page's life; its lengths stand for it.
  }, [names.length, folders.length]);
}
