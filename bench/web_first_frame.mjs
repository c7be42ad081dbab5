// The page's first frame on a slow link: the site as built in build-web/site, served by the
// page's own server (precompressed), opened in Debian's chromium headless with its network
// emulation (by default 1.6 Mbps down, 750 kbps up, 300 ms of latency) and no cache: a new
// visitor. Prints the time from the start of navigation to the first frame drawn on the pitch
// for each round, their median, and what came over the wire before it (bytes as sent,
// compressed, headers included, per file).
//   node bench/web_first_frame.mjs [ROUNDS] [MBPS] [LATENCY_MS]
import { launchChromium, serveSite } from '../web/tests/chromium.mjs';

const rounds = Number(process.argv[2] ?? 5);
const mbps = Number(process.argv[3] ?? 1.6);
const latency = Number(process.argv[4] ?? 300);

const server = await serveSite();
const browser = await launchChromium();
const times = [];
let lastFiles = [];
try {
  for (let round = 0; round < rounds; ++round) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false,
      latency,
      downloadThroughput: (mbps * 1e6) / 8,
      uploadThroughput: (mbps * 1e6) / 16,
    });
    await page.goto(`${server.base}#seed=7`, { waitUntil: 'commit' });
    await page.waitForFunction(() => document.body?.dataset.firstFrameMs, null, { timeout: 60000, polling: 20 });
    const { first, files } = await page.evaluate(() => {
      const first = Number(document.body.dataset.firstFrameMs);
      const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
      return {
        first,
        files: entries
          .filter((e) => e.responseEnd <= first)
          .map((e) => ({ name: new URL(e.name).pathname, bytes: e.transferSize, body: e.encodedBodySize, end: e.responseEnd })),
      };
    });
    times.push(first);
    lastFiles = files;
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
const sorted = [...times].sort((a, b) => a - b);
const median = sorted[Math.floor(sorted.length / 2)];
console.log(`First frame at ${mbps} Mbps, ${latency} ms latency, no cache (${rounds} rounds):`);
console.log(`  each: ${times.map((t) => `${Math.round(t)} ms`).join(', ')}`);
console.log(`  median ${Math.round(median)} ms, least ${Math.round(sorted[0])} ms`);
const total = lastFiles.reduce((sum, f) => sum + f.bytes, 0);
console.log(`  before the first frame: ${total} bytes over the wire in ${lastFiles.length} files`);
for (const f of lastFiles.sort((a, b) => a.end - b.end))
  console.log(`    ${String(f.bytes).padStart(7)}  (body ${String(f.body).padStart(6)})  by ${String(Math.round(f.end)).padStart(5)} ms  ${f.name}`);
console.log(`first_frame_median_ms ${Math.round(median)} bytes_before_first_frame ${total}`);
