// Plays a show's web page in a Chromium window on $DISPLAY (an X server, such as Xvfb) for
// SECONDS and prints what the page measured of itself (window.glimmerfoldStats): the frames a
// second during transitions, the longest frame then, and when the first scene came after the
// page was opened. webpage_show.sh runs it on a private Xvfb of 1920 x 1080.
//
//   node webpage_show.mjs PAGE.html SECONDS [WIDTHxHEIGHT]   (the window; 1920x1080 by default)
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { openChromium, openPage, pause } from '../tests/player-web/chromium.mjs';

const [page, seconds, size = '1920x1080'] = process.argv.slice(2);
if (!page || !(Number(seconds) > 0)) {
  console.error('Usage: node webpage_show.mjs PAGE.html SECONDS [WIDTHxHEIGHT]');
  process.exit(2);
}
const fail = (text) => {
  console.error(text);
  process.exit(1);
};
const { send, close } = openChromium(
  ['--kiosk', '--window-position=0,0', `--window-size=${size.replace('x', ',')}`, '--disable-gpu'],
  (Number(seconds) + 120) * 1000, fail);
try {
  const url = pathToFileURL(resolve(page)).href;
  const { sessionId } = await openPage(send, url, 'window.glimmerfoldStats');
  await pause(Number(seconds) * 1000);
  const r = await send('Runtime.evaluate', {
    expression: 'JSON.stringify([window.glimmerfoldStats, innerWidth, innerHeight, ' +
      'devicePixelRatio, document.getElementById("message").textContent])',
    returnByValue: true,
  }, sessionId);
  const [stats, w, h, ratio, said] = JSON.parse(r.result.value);
  if (said) console.log(`the page says: ${said}`);
  const fps = stats.transitionMs > 0 ? (1000 * stats.transitionFrames) / stats.transitionMs : 0;
  console.log(`window ${w}x${h} at ${ratio} pixels a CSS pixel`);
  console.log(`first scene on screen ${stats.firstSceneMs.toFixed(0)} ms after the page opened`);
  console.log(`transitions: ${fps.toFixed(1)} frames a second (${stats.transitionFrames} frames ` +
    `in ${(stats.transitionMs / 1000).toFixed(1)} s), longest frame ` +
    `${stats.longestTransitionFrameMs.toFixed(1)} ms`);
  await close();
  process.exit(0);
} catch (e) {
  await close();
  fail(e.message);
}
