// Plays a show's web page in headless Chromium and works its controls as a viewer does, failing
// with what it saw when the page does not follow:
//
//   node pagecontrols.mjs PAGE.html
//
// The show has three scenes that each hold far longer than the script runs and music. The
// "Tap for sound" mark shows, and a tap takes it away; the right arrow brings the next scene, the
// left arrow the one before; a tap pauses the show and another goes on.
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { openChromium, openPage, pause } from './chromium.mjs';

const [page] = process.argv.slice(2);
if (!page) {
  console.error('Usage: node pagecontrols.mjs PAGE.html');
  process.exit(2);
}
const fail = (text) => {
  console.error(text);
  process.exit(1);
};
const { send, close } = openChromium(['--headless', '--hide-scrollbars',
  '--autoplay-policy=no-user-gesture-required'], 90000, fail);

try {
  const { sessionId } = await openPage(send, pathToFileURL(resolve(page)).href,
    'window.glimmerfoldStats', 320, 240);
  const value = async (expression) => (await send('Runtime.evaluate',
    { expression, returnByValue: true }, sessionId)).result.value;
  // Waits until `expression` is true; fails naming `what` after 20 s.
  const until = async (expression, what) => {
    for (let tries = 0; tries < 400; ++tries) {
      if (await value(expression)) return;
      await pause(50);
    }
    throw new Error(`${what}: not seen (scene ${await value('glimmerfoldStats.scene')})`);
  };
  const keyCodes = { ArrowLeft: 37, ArrowRight: 39 };
  const key = async (name) => {
    for (const type of ['rawKeyDown', 'keyUp'])
      await send('Input.dispatchKeyEvent',
        { type, key: name, code: name, windowsVirtualKeyCode: keyCodes[name] }, sessionId);
  };
  // The arrows are taken while a scene holds, not during its transition: pressed again until
  // the scene on screen is `scene`.
  const arrowUntil = async (name, scene, what) => {
    for (let tries = 0; tries < 100; ++tries) {
      if ((await value('glimmerfoldStats.scene')) === scene) return;
      await key(name);
      await pause(150);
    }
    throw new Error(`${what}: not seen (scene ${await value('glimmerfoldStats.scene')})`);
  };
  const tap = async () => {
    for (const type of ['mousePressed', 'mouseReleased'])
      await send('Input.dispatchMouseEvent',
        { type, x: 160, y: 160, button: 'left', clickCount: 1 }, sessionId);
  };
  const hidden = (id) => `document.getElementById('${id}').hidden`;

  await until('glimmerfoldStats.scene === 0', 'the first scene');
  await until(`!${hidden('sound')}`, 'the "Tap for sound" mark');
  await tap();
  await until(hidden('sound'), 'sound on after a tap');
  await until(hidden('paused'), 'the first tap turns the sound on, not a pause');
  await arrowUntil('ArrowRight', 1, 'the next scene after the right arrow');
  await arrowUntil('ArrowLeft', 0, 'the scene before after the left arrow');
  await tap();
  await until(`!${hidden('paused')}`, 'paused after a tap');
  await tap();
  await until(hidden('paused'), 'going on after another tap');
  await close();
  process.exit(0);
} catch (e) {
  await close();
  fail(e.message);
}
