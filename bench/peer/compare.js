// Lays the words of every map of a catalogue with the peer layout generator and compares the
// result with our map: words placed inside the 10 x 9 board, crossings per word, filled cells, time.
// Usage (run.sh does all of it):
//   node compare.js maps MAPS_DIR PEER_NODE_MODULES [OUR_MS_PER_MAP]
//       the words of each of our catalogue maps, laid again by the peer
//   node compare.js make-lists BANK_DIR OUT_DIR COUNT SIZE
//       COUNT random lists of SIZE bank words (fixed seed), as bank rows
//   node compare.js lists LISTS_DIR OUR_MAPS_DIR PEER_NODE_MODULES [OUR_MS_PER_MAP]
//       the same lists laid by both (ours with mapgen layout)
'use strict';
const fs = require('fs');
const path = require('path');

const BOARD_X = 10, BOARD_Y = 9;

// Figures of placed words given as {word: [letters], x, y, across}.
function measure(words) {
  const cells = new Map();
  for (const [i, w] of words.entries()) {
    w.word.forEach((ch, k) => {
      const key = w.across ? `${w.x + k},${w.y}` : `${w.x},${w.y + k}`;
      const c = cells.get(key) || { ch, across: -1, down: -1 };
      if (w.across) c.across = i; else c.down = i;
      cells.set(key, c);
    });
  }
  let crossings = 0;
  const parent = words.map((_, i) => i);
  const find = v => (parent[v] === v ? v : (parent[v] = find(parent[v])));
  for (const c of cells.values())
    if (c.across >= 0 && c.down >= 0) {
      crossings++;
      parent[find(c.across)] = find(c.down);
    }
  const groups = new Map();
  words.forEach((_, i) => groups.set(find(i), (groups.get(find(i)) || 0) + 1));
  const largest = Math.max(0, ...groups.values());
  return { words: words.length, crossings, filled: cells.size, largest,
           perWord: words.length ? (2 * crossings) / words.length : 0 };
}

// The peer lays words on a grid of its own size; keep the words that fit the best 10 x 9 window
// (either way round) and of those the largest connected group, which is all a map could use.
function fitToBoard(placed) {
  let best = [];
  for (const transpose of [false, true]) {
    const ws = placed.map(p => transpose ? { word: p.word, x: p.y, y: p.x, across: !p.across }
                                         : { ...p });
    const maxX = Math.max(...ws.map(w => w.x)), maxY = Math.max(...ws.map(w => w.y));
    for (let ox = 0; ox <= Math.max(0, maxX); ox++)
      for (let oy = 0; oy <= Math.max(0, maxY); oy++) {
        const inside = ws.filter(w => {
          const ex = w.across ? w.x + w.word.length - 1 : w.x, ey = w.across ? w.y : w.y + w.word.length - 1;
          return w.x >= ox && w.y >= oy && ex < ox + BOARD_X && ey < oy + BOARD_Y;
        }).map(w => ({ ...w, x: w.x - ox, y: w.y - oy }));
        const group = largestGroup(inside);
        if (group.length > best.length) best = group;
      }
  }
  return best;
}

function largestGroup(words) {
  if (words.length === 0) return [];
  const owner = new Map();
  const parent = words.map((_, i) => i);
  const find = v => (parent[v] === v ? v : (parent[v] = find(parent[v])));
  words.forEach((w, i) => w.word.forEach((_, k) => {
    const key = w.across ? `${w.x + k},${w.y}` : `${w.x},${w.y + k}`;
    if (owner.has(key)) parent[find(owner.get(key))] = find(i); else owner.set(key, i);
  }));
  const size = new Map();
  words.forEach((_, i) => size.set(find(i), (size.get(find(i)) || 0) + 1));
  let root = -1, n = 0;
  for (const [r, s] of size) if (s > n) { root = r; n = s; }
  return words.filter((_, i) => find(i) === root);
}

const placedOf = map => map.wordDatas.map(w => ({ word: [...w.word], x: w.x, y: w.y, across: w.direction === 1 }));

function runPeer(clg, answers) {
  const log = console.log;
  console.log = () => {};  // the peer prints a line per word it places
  const t0 = process.hrtime.bigint();
  const layout = clg.generateLayout(answers.map(a => ({ answer: a, clue: '' })));
  const ms = Number(process.hrtime.bigint() - t0) / 1e6;
  console.log = log;
  const placed = layout.result.filter(r => r.orientation === 'across' || r.orientation === 'down')
    .map(r => ({ word: [...r.answer], x: r.startx - 1, y: r.starty - 1, across: r.orientation === 'across' }));
  return { fitted: measure(fitToBoard(placed)), ms };
}

// cases: [{ answers, ours: placed words of our map }]
function compare(title, cases, clg, ourMs) {
  const ours = { words: 0, perWord: 0, filled: 0, full: 0 }, peer = { words: 0, perWord: 0, filled: 0, full: 0, ms: 0 };
  let given = 0;
  for (const c of cases) {
    const our = measure(c.ours);
    const { fitted, ms } = runPeer(clg, c.answers);
    given += c.answers.length;
    for (const [acc, m] of [[ours, our], [peer, fitted]]) {
      acc.words += m.words; acc.perWord += m.perWord; acc.filled += m.filled;
      if (m.words === c.answers.length) acc.full++;
    }
    peer.ms += ms;
  }
  const n = cases.length;
  const row = (name, a, b) => console.log(name.padEnd(28) + String(a).padStart(12) + String(b).padStart(16));
  console.log(`${title}: ${n} lists, ${given} words given (${(given / n).toFixed(2)} per list), board 10 x 9\n`);
  row('', 'ours', 'peer');
  row('words placed per map', (ours.words / n).toFixed(2), (peer.words / n).toFixed(2));
  row('maps with every word', ours.full, peer.full);
  row('crossings per word', (ours.perWord / n).toFixed(3), (peer.perWord / n).toFixed(3));
  row('filled cells of 90', (ours.filled / n).toFixed(1), (peer.filled / n).toFixed(1));
  row('ms per map', isNaN(ourMs) ? '-' : ourMs.toFixed(2), (peer.ms / n).toFixed(2));
  console.log(`\ncrossings per word, ours / peer: ${((ours.perWord / n) / (peer.perWord / n)).toFixed(2)}x\n`);
}

// A fixed-seed generator, so every run draws the same lists.
function mulberry32(a) {
  return () => {
    a |= 0; a = (a + 0x6D2B79F5) | 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const [mode, ...args] = process.argv.slice(2);
const jsonFiles = dir => fs.readdirSync(dir).filter(f => f.endsWith('.json')).sort();
if (mode === 'maps') {
  const [mapsDir, peerDir, ourMs] = args;
  const clg = require(path.join(peerDir, 'crossword-layout-generator'));
  const cases = jsonFiles(mapsDir).map(f => {
    const map = JSON.parse(fs.readFileSync(path.join(mapsDir, f), 'utf8'));
    return { answers: map.wordDatas.map(w => w.word), ours: placedOf(map) };
  });
  compare('our catalogue\'s word lists', cases, clg, Number(ourMs));
} else if (mode === 'make-lists') {
  const [bankDir, outDir, count, size] = args;
  const rows = [];
  for (const f of fs.readdirSync(bankDir).filter(f => f.endsWith('.tsv')).sort())
    for (const line of fs.readFileSync(path.join(bankDir, f), 'utf8').split(/\r?\n/))
      if (line && !line.startsWith('#')) rows.push(line);
  const rand = mulberry32(20260101);
  fs.mkdirSync(outDir, { recursive: true });
  for (let i = 0; i < Number(count); i++) {
    const pick = new Set();
    while (pick.size < Number(size)) pick.add(rows[Math.floor(rand() * rows.length)]);
    fs.writeFileSync(path.join(outDir, `${String(i + 1).padStart(4, '0')}.tsv`), [...pick].join('\n') + '\n');
  }
} else if (mode === 'lists') {
  const [listsDir, oursDir, peerDir, ourMs] = args;
  const clg = require(path.join(peerDir, 'crossword-layout-generator'));
  const cases = fs.readdirSync(listsDir).filter(f => f.endsWith('.tsv')).sort().map(f => {
    const answers = fs.readFileSync(path.join(listsDir, f), 'utf8').split('\n').filter(Boolean).map(l => l.split('\t')[0]);
    const map = JSON.parse(fs.readFileSync(path.join(oursDir, f.replace(/\.tsv$/, '.json')), 'utf8'));
    return { answers, ours: placedOf(map) };
  });
  compare('random bank word lists', cases, clg, Number(ourMs));
} else {
  console.error('usage: see the top of compare.js');
  process.exit(2);
}
