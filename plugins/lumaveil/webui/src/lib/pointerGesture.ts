// A drag that holds the pointer: the element that captured it and, once the drag has started, the document-wide
// grabbing cursor to take away again.
export interface PointerGesture {
  pointerId: number;
  element: Element;
  restoreCursor?: () => void;
}

export function releasePointerGesture(gesture: PointerGesture): void {
  if (gesture.element.hasPointerCapture(gesture.pointerId)) gesture.element.releasePointerCapture(gesture.pointerId);
  gesture.restoreCursor?.();
}
