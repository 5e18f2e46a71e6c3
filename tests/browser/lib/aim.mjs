// Where game points (1024x768 game pixels) show on the page now, in CSS
// pixels as pointer events report them, in either arrangement: the page's
// own window.vessurin.toPage, run inside the page in any engine.
export function pagePoints(points) {
  return points.map(([x, y]) => window.vessurin.toPage(x, y));
}

// A part of the game (x, y, w, h in game pixels) as the page's rectangle, a
// few game pixels inside its edges, so that both corners lie within the
// part and no neighbour creeps in.
export function pageRect([a, b]) {
  return { x: Math.ceil(a.x), y: Math.ceil(a.y), width: Math.floor(b.x) - Math.ceil(a.x), height: Math.floor(b.y) - Math.ceil(a.y) };
}
export const corners = (g, inset = 4) => [
  [g.x + inset, g.y + inset],
  [g.x + g.w - inset, g.y + g.h - inset],
];
