// While something is dragged, the whole document shows the grabbing cursor; the function returned restores it.
export function showGrabbingCursor(): () => void {
  const style = document.createElement("style");
  style.textContent = "* { cursor: grabbing !important; }";
  document.head.appendChild(style);
  return () => style.remove();
}
