// Runs a callback a while after the next two frames have been painted, so that heavy start-up work of a decoration
// made with the page never holds back the page's first frames; the function returned cancels it.
export function afterNextFrames(callback: () => void, delayMs = 0): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let frame = requestAnimationFrame(() => {
    frame = requestAnimationFrame(() => {
      timer = setTimeout(callback, delayMs);
    });
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}
