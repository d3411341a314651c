// The factory presets as a tree of folders, from the names and folder strings of the initialisation data, and
// everything the browser derives from it.
export interface PresetNode {
  kind: "preset";
  index: number;
  name: string;
}

export interface FolderNode {
  kind: "folder";
  path: string;
  name: string;
  children: TreeNode[];
}

export type TreeNode = PresetNode | FolderNode;

export interface Category {
  path: string;
  name: string;
  depth: number;
}

interface Level {
  presets: PresetNode[];
  folders: Map<string, { node: FolderNode; level: Level }>;
}

const newLevel = (): Level => ({ presets: [], folders: new Map() });

// Within each list the presets come first, in index order, then the folders in the order first seen.
function assemble(level: Level): TreeNode[] {
  return [
    ...level.presets,
    ...[...level.folders.values()].map(({ node, level: inner }) => {
      node.children = assemble(inner);
      return node;
    }),
  ];
}

const folderPieces = (folder: unknown) =>
  typeof folder === "string" ? folder.split("/").map((piece) => piece.trim()).filter((piece) => piece.length > 0) : [];

export function buildPresetTree(names: readonly unknown[], folders: readonly unknown[]): TreeNode[] {
  const top = newLevel();
  names.forEach((name, index) => {
    let level = top;
    const pieces = folderPieces(folders[index]);
    pieces.forEach((piece, depth) => {
      let entry = level.folders.get(piece);
      if (!entry) {
        entry = { node: { kind: "folder", path: pieces.slice(0, depth + 1).join("/"), name: piece, children: [] }, level: newLevel() };
        level.folders.set(piece, entry);
      }
      level = entry.level;
    });
    level.presets.push({ kind: "preset", index, name: typeof name === "string" ? name : String(name ?? "") });
  });
  return assemble(top);
}

function walkPresets(nodes: readonly TreeNode[], out: PresetNode[]): PresetNode[] {
  for (const node of nodes) {
    if (node.kind === "preset") out.push(node);
    else walkPresets(node.children, out);
  }
  return out;
}

// The preset indices in the order the browser steps through them.
export const displayOrder = (tree: readonly TreeNode[]) => walkPresets(tree, []).map((preset) => preset.index);

export function flattenCategories(tree: readonly TreeNode[], depth = 0, out: Category[] = []): Category[] {
  for (const node of tree) {
    if (node.kind !== "folder") continue;
    out.push({ path: node.path, name: node.name, depth });
    flattenCategories(node.children, depth + 1, out);
  }
  return out;
}

function findFolder(nodes: readonly TreeNode[], path: string): FolderNode | undefined {
  for (const node of nodes) {
    if (node.kind !== "folder") continue;
    if (node.path === path) return node;
    if (path.startsWith(`${node.path}/`)) return findFolder(node.children, path);
  }
  return undefined;
}

// The top-level presets for the empty path; every preset inside a folder and its sub-folders for a folder's path.
export function presetsUnder(tree: readonly TreeNode[], path: string): PresetNode[] {
  if (path === "") return tree.filter((node): node is PresetNode => node.kind === "preset");
  const folder = findFolder(tree, path);
  return folder ? walkPresets(folder.children, []) : [];
}

function findTrail(nodes: readonly TreeNode[], index: number, trail: readonly string[]): string[] | undefined {
  for (const node of nodes) {
    if (node.kind === "preset") {
      if (node.index === index) return [...trail];
    } else {
      const found = findTrail(node.children, index, [...trail, node.path]);
      if (found) return found;
    }
  }
  return undefined;
}

// The paths of the folders that hold a preset, outermost first (none for a top-level or unknown preset).
export const ancestorsOf = (tree: readonly TreeNode[], index: number): string[] => findTrail(tree, index, []) ?? [];

// The preset a step away from the loaded one in display order, wrapping round at both ends.
export function stepPreset(order: readonly number[], loaded: number, step: 1 | -1): number | undefined {
  const n = order.length;
  if (n === 0) return undefined;
  const place = Math.max(0, order.indexOf(loaded));
  return order[(place + step + n) % n];
}
