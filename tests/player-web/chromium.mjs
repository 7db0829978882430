// Chromium driven through its DevTools protocol on a pipe (--remote-debugging-pipe): JSON
// messages ended by a zero byte, each answered by its id. Every wait has a time limit, and the
// browser and its profile folder go when it is closed (or the limit passes).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// Starts Chromium with `flags` (headless or on $DISPLAY) for at most `limitMs`. `onFail` hears
// why it stopped early (it ended, or the limit passed). `close()` is awaited.
export function openChromium(flags, limitMs, onFail) {
  const profile = mkdtempSync(join(tmpdir(), 'glimmerfold-chromium-'));
  const browser = spawn(process.env.CHROMIUM || 'chromium', [
    '--no-sandbox', '--force-color-profile=srgb', '--no-first-run', '--no-default-browser-check',
    '--password-store=basic', '--mute-audio', `--user-data-dir=${profile}`,
    '--remote-debugging-pipe', ...flags, 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let said = '';
  browser.stdio[2].on('data', (d) => { said += d; });
  const exited = new Promise((resolve) => browser.on('exit', resolve));
  let closed = false;
  // Asks the browser to close, waits for it (its own processes write into the profile until
  // they end), then removes the profile.
  const close = async () => {
    if (closed) return;
    closed = true;
    clearTimeout(limit);
    if (browser.exitCode === null && browser.signalCode === null) {
      send('Browser.close').catch(() => {});
      await Promise.race([exited, pause(5000)]);
      browser.kill('SIGKILL');
      await Promise.race([exited, pause(5000)]);
    }
    try {
      rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    } catch (e) {
      // Left in the temporary folder when something still holds it.
    }
  };
  const limit = setTimeout(async () => {
    await close();
    onFail(`Chromium took longer than ${limitMs} ms.\n${said}`);
  }, limitMs);
  browser.on('exit', async (code) => {
    if (closed) return;
    await close();
    onFail(`Chromium ended (${code}) early.\n${said}`);
  });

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
  const send = (method, params = {}, sessionId = undefined) => {
    const id = nextId++;
    browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
  };
  return { send, close };
}


// Opens `url` in a new tab of `width` x `height` CSS pixels (when given) and waits until
// `ready` (an expression) is true in it. Returns the tab's target and session.
export async function openPage(send, url, ready, width = 0, height = 0) {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  if (width > 0)
    await send('Emulation.setDeviceMetricsOverride',
      { width, height, deviceScaleFactor: 1, mobile: false }, sessionId);
  await send('Page.navigate', { url }, sessionId);
  const check = `location.href === ${JSON.stringify(url)} && !!(${ready})`;
  for (let tries = 0; ; ++tries) {
    const r = await send('Runtime.evaluate', { expression: check, returnByValue: true }, sessionId)
      .catch(() => null);
    if (r && r.result && r.result.value === true) break;
    if (tries > 1200) throw new Error(`${url} did not get ready`);
    await pause(50);
  }
  return { targetId, sessionId };
}
