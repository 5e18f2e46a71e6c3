// Pixels of a part of the page as the compositor shows them, decoded.
import { PNG } from 'pngjs';

// rect in CSS pixels of the page; the picture has the device's pixels.
export async function shot(page, rect) {
  const clip = {
    x: rect.x,
    y: rect.y,
    width: Math.max(1, rect.width),
    height: Math.max(1, rect.height),
  };
  // Within the viewport as it is: capturing beyond it resizes the viewport
  // for a moment, which resizes the canvas, which clears it, and the game
  // then repaints it while the picture is being taken.
  const png = await page.screenshot({ type: 'png', clip, captureBeyondViewport: false });
  return PNG.sync.read(Buffer.from(png));
}

// The mean absolute difference of two pictures of one size, per colour
// channel, 0 (equal) to 255.
export function diff(a, b) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`pictures of different sizes: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  let sum = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    sum += Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]);
  }
  return sum / ((a.data.length / 4) * 3);
}

// The part x, y, width x height (in the picture's pixels) of a picture.
export function crop(png, x, y, width, height) {
  const out = new PNG({ width, height });
  for (let r = 0; r < height; r++) {
    const from = ((y + r) * png.width + x) * 4;
    png.data.copy(out.data, r * width * 4, from, from + width * 4);
  }
  return out;
}
