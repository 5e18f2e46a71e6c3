// Set in every document before its own scripts (evaluateOnNewDocument): the
// time of the first frame drawn (window.vessurin.presented, or the bare
// page's count), seen at the next animation frame for both pages alike,
// and the time of the last mouse press.
export function watchFirstFrame() {
  const look = () => {
    const counter = window.vessurin ?? window.bare;
    if (counter && counter.presented >= 1) window.__firstFrame = performance.now();
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
  addEventListener('mousedown', () => (window.__pressedAt = performance.now()), true);
}

