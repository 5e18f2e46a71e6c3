// Where a game point (1024x768 game pixels) shows on the page, in CSS pixels
// as pointer events report them. Runs inside the page, in any engine: the
// page's own window.vessurin.toPage knows every arrangement of the game's
// parts; a page without it shows the whole frame in the canvas's box, so the
// box alone places the point.
export function pagePoints(points) {
  const to = window.vessurin && window.vessurin.toPage;
  if (to) return points.map(([x, y]) => to(x, y));
  const r = document.getElementById('game').getBoundingClientRect();
  return points.map(([x, y]) => ({ x: r.left + (x * r.width) / 1024, y: r.top + (y * r.height) / 768 }));
}

// A part of the game (x, y, w, h in game pixels) as the page's rectangle, a
// few game pixels inside its edges so that no neighbour creeps in.
export function pageRect([a, b]) {
  return { x: Math.ceil(a.x), y: Math.ceil(a.y), width: Math.floor(b.x) - Math.ceil(a.x), height: Math.floor(b.y) - Math.ceil(a.y) };
}
export const corners = (g, inset = 4) => [
  [g.x + inset, g.y + inset],
  [g.x + g.w - inset, g.y + g.h - inset],
];
