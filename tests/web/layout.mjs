// The layout dump's rules (tests/app/LayoutTest.cpp holds the same): every element inside the
// safe area, no two touch targets over each other; a screen-wide layer and an element over its
// own parent aside.
export function checkLayout(dump, what) {
  const [left, top, right, bottom] = dump.safeArea;
  const fills = (r) => r[0] <= 0.5 && r[1] <= 0.5 && r[0] + r[2] >= dump.width - 0.5 && r[1] + r[3] >= dump.height - 0.5;
  const within = (a, b) => b.startsWith(a + '/');
  const touch = [];
  for (const e of dump.elements) {
    const [x, y, w, h] = e.rect;
    if (fills(e.rect)) continue;
    if (x < left - 0.5 || y < top - 0.5 || x + w > dump.width - right + 0.5 || y + h > dump.height - bottom + 0.5)
      throw new Error(`${what}: ${e.path} "${e.text}" at [${e.rect}] leaves the safe area [${dump.safeArea}]`);
    if (e.touch && w > 0 && h > 0) touch.push(e);
  }
  for (let i = 0; i < touch.length; i++) {
    for (let j = i + 1; j < touch.length; j++) {
      const a = touch[i], b = touch[j];
      if (within(a.path, b.path) || within(b.path, a.path)) continue;
      const [ax, ay, aw, ah] = a.rect, [bx, by, bw, bh] = b.rect;
      if (ax < bx + bw - 0.5 && bx < ax + aw - 0.5 && ay < by + bh - 0.5 && by < ay + ah - 0.5)
        throw new Error(`${what}: ${a.path} and ${b.path} both take touches at [${a.rect}] and [${b.rect}]`);
    }
  }
}

