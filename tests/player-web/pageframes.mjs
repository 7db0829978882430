// Draws frames of a show's web page in headless Chromium and writes each as a PNG file:
//
//   node pageframes.mjs PAGE.html WIDTHxHEIGHT OUTDIR MS [MS ...]
//
// Each frame is the page opened as PAGE.html#frame-at=MS in a window of that size (one CSS
// pixel a pixel), read back from the page's canvas into OUTDIR/web-MS.png. A page that says why
// it cannot draw makes the script fail with that text.
import { writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { openChromium, openPage } from './chromium.mjs';

const [page, size, outDir, ...times] = process.argv.slice(2);
const match = /^(\d+)x(\d+)$/.exec(size || '');
if (!page || !match || !outDir || times.length === 0) {
  console.error('Usage: node pageframes.mjs PAGE.html WIDTHxHEIGHT OUTDIR MS [MS ...]');
  process.exit(2);
}
const width = Number(match[1]);
const height = Number(match[2]);
const address = pathToFileURL(resolve(page)).href;
const fail = (text) => {
  console.error(text);
  process.exit(1);
};
const { send, close } = openChromium(['--headless', '--disable-gpu', '--hide-scrollbars'],
  120000, fail);

try {
  for (const ms of times) {
    const url = `${address}#frame-at=${ms}`;
    const { targetId, sessionId } = await openPage(send, url, 'window.glimmerfoldFrame', width,
      height);
    const r = await send('Runtime.evaluate',
      { expression: 'window.glimmerfoldFrame', awaitPromise: true, returnByValue: true },
      sessionId);
    if (r.exceptionDetails) {
      const e = r.exceptionDetails.exception;
      throw new Error(`${url}: ${e && e.value !== undefined ? e.value : r.exceptionDetails.text}`);
    }
    const png = String(r.result.value).replace(/^data:image\/png;base64,/, '');
    writeFileSync(join(outDir, `web-${ms}.png`), Buffer.from(png, 'base64'));
    await send('Target.closeTarget', { targetId });
  }
  await close();
  process.exit(0);
} catch (e) {
  await close();
  fail(e.message);
}
