// Draws frames of a show's web page in headless Chromium and writes each as a PNG file:
//
//   node pageframes.mjs PAGE.html WIDTHxHEIGHT OUTDIR MS [MS ...]
//
// Each frame is the page opened as PAGE.html#frame-at=MS in a window of that size (one CSS
// pixel a pixel), read back from the page's canvas into OUTDIR/web-MS.png. Chromium is driven
// through its DevTools protocol on a pipe; every wait has a time limit, and a page that says
// why it cannot draw makes the script fail with that text.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [page, size, outDir, ...times] = process.argv.slice(2);
const match = /^(\d+)x(\d+)$/.exec(size || '');
if (!page || !match || !outDir || times.length === 0) {
  console.error('Usage: node pageframes.mjs PAGE.html WIDTHxHEIGHT OUTDIR MS [MS ...]');
  process.exit(2);
}
const width = Number(match[1]);
const height = Number(match[2]);
const address = pathToFileURL(resolve(page)).href;

const profile = mkdtempSync(join(tmpdir(), 'glimmerfold-chromium-'));
const browser = spawn(process.env.CHROMIUM || 'chromium', [
  '--headless', '--no-sandbox', '--disable-gpu', '--force-color-profile=srgb',
  '--hide-scrollbars', '--mute-audio', '--no-first-run', '--no-default-browser-check',
  `--user-data-dir=${profile}`, '--remote-debugging-pipe', 'about:blank',
], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let said = '';
browser.stdio[2].on('data', (d) => { said += d; });

let ended = false;
function end(code, text) {
  if (ended) return;
  ended = true;
  if (text) console.error(text);
  browser.kill('SIGKILL');
  rmSync(profile, { recursive: true, force: true });
  process.exit(code);
}
const limit = setTimeout(() => end(1, 'Chromium took longer than 120 s.\n' + said), 120000);
browser.on('exit', (code) => {
  if (!ended) end(1, `Chromium ended (${code}) before the frames were drawn.\n${said}`);
});

// The protocol: JSON messages ended by a zero byte, each answered by its id.
let nextId = 1;
const waiting = new Map();
let input = '';
browser.stdio[4].on('data', (d) => {
  input += d;
  for (let at; (at = input.indexOf('\0')) >= 0;) {
    const message = JSON.parse(input.slice(0, at));
    input = input.slice(at + 1);
    const call = waiting.get(message.id);
    if (!call) continue;
    waiting.delete(message.id);
    if (message.error) call.reject(new Error(message.error.message));
    else call.resolve(message.result);
  }
});
function send(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
}
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

async function frameAt(ms) {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  await send('Emulation.setDeviceMetricsOverride',
    { width, height, deviceScaleFactor: 1, mobile: false }, sessionId);
  const url = `${address}#frame-at=${ms}`;
  await send('Page.navigate', { url }, sessionId);
  // Until the page has loaded and its script has begun the frame.
  const ready = `location.href === ${JSON.stringify(url)} && !!window.glimmerfoldFrame`;
  for (let tries = 0; ; ++tries) {
    const r = await send('Runtime.evaluate', { expression: ready, returnByValue: true }, sessionId)
      .catch(() => null);
    if (r && r.result && r.result.value === true) break;
    if (tries > 1200) throw new Error(`${url} did not start drawing`);
    await pause(50);
  }
  const r = await send('Runtime.evaluate',
    { expression: 'window.glimmerfoldFrame', awaitPromise: true, returnByValue: true }, sessionId);
  if (r.exceptionDetails) {
    const e = r.exceptionDetails.exception;
    throw new Error(`${url}: ${e && e.value !== undefined ? e.value : r.exceptionDetails.text}`);
  }
  const png = Buffer.from(String(r.result.value).replace(/^data:image\/png;base64,/, ''), 'base64');
  writeFileSync(join(outDir, `web-${ms}.png`), png);
  await send('Target.closeTarget', { targetId });
}

try {
  for (const ms of times) await frameAt(ms);
  clearTimeout(limit);
  end(0);
} catch (e) {
  end(1, e.message);
}
