// The page around the show: it hands the runtime the show's bytes, sizes the canvas to the
// screen's pixels, paces the frames by the page's clock, puts each changed part of the frame on
// the canvas, plays the show's sounds and takes the viewer's taps, keys and swipes. Opened as
// PAGE#frame-at=MS it draws the frame at MS ms of the show and holds it; window.glimmerfoldFrame
// then gives that frame as a PNG data address.
(function () {
  'use strict';
  var show = JSON.parse(document.getElementById('gf-show').textContent);
  var canvas = document.getElementById('show');
  var message = document.getElementById('message');
  var element = function (id) { return document.getElementById(id); };
  var frameAt = /(?:^#|&)frame-at=(\d+)/.exec(location.hash);
  var frameDone = null;
  if (frameAt) {
    document.body.classList.add('still');
    window.glimmerfoldFrame = new Promise(function (resolve, reject) {
      frameDone = { resolve: resolve, reject: reject };
    });
  }

  // The show's bytes lie in data elements as base64 text, `show.chunk` bytes each; a part is
  // decoded when it is asked for, and the last few parts are kept.
  var parts = new Map();
  function part(k) {
    var bytes = parts.get(k);
    if (bytes) {
      parts.delete(k);
      parts.set(k, bytes);
      return bytes;
    }
    var data = element('gf-data-' + k);
    if (!data || (document.readyState === 'loading' && !data.nextSibling))
      throw new Error('part ' + k + ' of the show is missing');
    var text = atob(data.textContent);
    bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    parts.set(k, bytes);
    if (parts.size > 24) parts.delete(parts.keys().next().value);
    return bytes;
  }
  // Whether the parts holding n bytes from `offset` are in the page yet: a large page plays its
  // first scenes while the browser still reads the rest (the project and the first scenes'
  // pictures come first in the file).
  function partsHere(offset, n) {
    if (document.readyState !== 'loading') return true;
    var last = Math.floor((offset + Math.max(n, 1) - 1) / show.chunk);
    for (var k = Math.floor(offset / show.chunk); k <= last; ++k) {
      var data = element('gf-data-' + k);
      // Whole once the parser has gone past its end.
      if (!data || !data.nextSibling) return false;
    }
    return true;
  }
  function pieceHere(rt, role, index) {
    var offset = rt._gf_piece(role, index, 0);
    return offset < 0 || partsHere(offset, rt._gf_piece(role, index, 1));
  }
  var SCENE_PICTURE = 1, SPLASH = 2, BACKGROUND = 3;
  // Calls `then` once `ready` says yes, asking again every few milliseconds.
  function whenReady(ready, then) {
    if (ready()) return then();
    setTimeout(function () { whenReady(ready, then); }, 20);
  }

  // Copies n bytes of the show from `offset` into `target` at `at`; how many it copied.
  function copyShow(offset, target, at, n) {
    var done = 0;
    while (done < n) {
      var where = offset + done;
      var k = Math.floor(where / show.chunk);
      var bytes = part(k);
      var from = where - k * show.chunk;
      var count = Math.min(n - done, bytes.length - from);
      if (count <= 0) return -1;
      target.set(bytes.subarray(from, from + count), at + done);
      done += count;
    }
    return done;
  }

  function say(text) {
    message.textContent = text || '';
    message.hidden = !text;
  }

  // The show's sounds: channel 0 the music, 1 a scene's sound. They play silently until the
  // viewer asks for sound (browsers let a page sound only after a touch or a key).
  var soundOn = false;
  var paused = false;
  var audio = [null, null];
  var failures = ['', ''];
  function stopSound(channel) {
    var a = audio[channel];
    if (!a) return;
    a.pause();
    if (a.src) URL.revokeObjectURL(a.src);
    a.removeAttribute('src');
    a.load();
  }
  function playSound(channel, offset, size, mime) {
    stopSound(channel);
    var a = audio[channel] || (audio[channel] = new Audio());
    var bytes = new Uint8Array(size);
    if (copyShow(offset, bytes, 0, size) !== size) return false;
    failures[channel] = '';
    a.src = URL.createObjectURL(new Blob([bytes], { type: mime }));
    a.muted = !soundOn;
    a.onerror = function () { failures[channel] = 'The browser cannot play this sound.'; };
    var playing = a.play();
    if (playing) playing.catch(function (e) { failures[channel] = String(e && e.message || e); });
    return true;
  }
  function soundPlaying(channel) {
    var a = audio[channel];
    return !!(a && a.src && !a.ended && !failures[channel]);
  }
  function takeSoundFailure(channel) {
    var text = failures[channel];
    failures[channel] = '';
    return text;
  }
  function eachSound(f) {
    audio.forEach(function (a) { if (a && a.src && !a.ended) f(a); });
  }

  // The canvas in the screen's own pixels, so the show is sharp on every screen.
  function screenSize() {
    var ratio = window.devicePixelRatio || 1;
    return [Math.max(1, Math.round(canvas.clientWidth * ratio)),
            Math.max(1, Math.round(canvas.clientHeight * ratio))];
  }

  var context = null;
  // Puts the part of the frame that changed on the canvas.
  function paint(rt) {
    var w = rt._gf_frame_width(), h = rt._gf_frame_height();
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      context = null;
    }
    if (!context) context = canvas.getContext('2d', { alpha: false });
    var l = rt._gf_changed(0), t = rt._gf_changed(1), r = rt._gf_changed(2), b = rt._gf_changed(3);
    var pixels = rt._gf_pixels();
    var image = new ImageData(new Uint8ClampedArray(rt.HEAPU8.buffer, pixels, w * h * 4), w, h);
    context.putImageData(image, 0, 0, l, t, r - l, b - t);
  }

  function text(rt, which) {
    return rt.UTF8ToString(rt._gf_text(which));
  }

  function drawFrameAt(rt, ms) {
    var size = screenSize();
    if (!rt._gf_frame_at(size[0], size[1], ms)) throw new Error(text(rt, 0));
    paint(rt);
    var reports = text(rt, 6);
    if (reports) console.warn(reports);
    frameDone.resolve(canvas.toDataURL('image/png'));
  }

  // The show's clock: the page's, stopped while the show is paused.
  var clock = {
    pausedAt: -1,
    behind: 0,
    now: function () {
      return (this.pausedAt >= 0 ? this.pausedAt : performance.now()) - this.behind;
    },
    pause: function () {
      if (this.pausedAt < 0) this.pausedAt = performance.now();
    },
    resume: function () {
      if (this.pausedAt < 0) return;
      this.behind += performance.now() - this.pausedAt;
      this.pausedAt = -1;
    },
  };

  // The screen stays awake while the show plays, where the browser allows it.
  var wakeLock = null;
  function keepAwake(on) {
    if (!navigator.wakeLock) return;
    if (on && !wakeLock && document.visibilityState === 'visible') {
      navigator.wakeLock.request('screen').then(function (lock) {
        wakeLock = lock;
        lock.addEventListener('release', function () { wakeLock = null; });
      }).catch(function () {});
    } else if (!on && wakeLock) {
      wakeLock.release();
      wakeLock = null;
    }
  }

  function setPaused(on) {
    if (on === paused) return;
    paused = on;
    if (on) {
      clock.pause();
      eachSound(function (a) { a.pause(); });
    } else {
      clock.resume();
      eachSound(function (a) { a.play().catch(function () {}); });
    }
    element('paused').hidden = !on;
    keepAwake(!on);
  }

  function turnSoundOn() {
    soundOn = true;
    element('sound').hidden = true;
    eachSound(function (a) {
      a.muted = false;
      if (!paused) a.play().catch(function () {});
    });
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }

  // The buttons show while the pointer moves, and fade after a few seconds.
  var controls = element('controls');
  var hideControls = 0;
  function showControls() {
    controls.classList.add('shown');
    clearTimeout(hideControls);
    hideControls = setTimeout(function () { controls.classList.remove('shown'); }, 3000);
  }

  function showAbout(rt) {
    element('about-name').textContent = text(rt, 1);
    element('about-author').textContent = text(rt, 2);
    element('about-company').textContent = text(rt, 3);
    var site = text(rt, 4);
    var link = element('about-website');
    link.textContent = site;
    if (/^https?:\/\//i.test(site)) link.href = site;
    else link.removeAttribute('href');
    element('about-readme').textContent = text(rt, 5);
    element('about').hidden = false;
    element('about-close').focus();
  }

  function takeInput(rt) {
    var skip = function (back) { rt._gf_skip(clock.now(), back ? 1 : 0); };
    var about = element('about');
    document.addEventListener('keydown', function (e) {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      if (!about.hidden) {
        if (e.key === 'Escape') about.hidden = true;
        return;
      }
      if (!soundOn && rt._gf_has_sound()) turnSoundOn();
      switch (e.key) {
        case 'ArrowRight': case 'ArrowDown': case 'PageDown': skip(false); break;
        case 'ArrowLeft': case 'ArrowUp': case 'PageUp': skip(true); break;
        case ' ': setPaused(!paused); break;
        case 'f': case 'F': toggleFullScreen(); break;
        case 'Escape': if (document.fullscreenElement) document.exitFullscreen(); break;
        default: return;
      }
      e.preventDefault();
    });
    // A tap pauses or goes on; a swipe to the left goes to the next scene, to the right back.
    var down = null;
    canvas.addEventListener('pointerdown', function (e) { down = { x: e.clientX, y: e.clientY }; });
    canvas.addEventListener('pointerup', function (e) {
      if (!down) return;
      var dx = e.clientX - down.x, dy = e.clientY - down.y;
      down = null;
      showControls();
      if (Math.abs(dx) > 40 && Math.abs(dx) > Math.abs(dy)) return skip(dx > 0);
      if (!soundOn && rt._gf_has_sound()) return turnSoundOn();
      setPaused(!paused);
    });
    document.addEventListener('pointermove', showControls);
    element('sound').addEventListener('click', turnSoundOn);
    element('fullscreen').addEventListener('click', toggleFullScreen);
    element('about-button').addEventListener('click', function () { showAbout(rt); });
    element('about-close').addEventListener('click', function () { about.hidden = true; });
    document.addEventListener('visibilitychange', function () { keepAwake(!paused); });
    element('sound').hidden = !rt._gf_has_sound();
    showControls();
  }

  // A photo's width and height from its JPEG header (the first frame marker); null when the
  // bytes are no JPEG or it cannot be read.
  function jpegSize(bytes) {
    if (bytes.length < 4 || bytes[0] !== 0xff || bytes[1] !== 0xd8) return null;
    for (var i = 2; i + 9 < bytes.length;) {
      if (bytes[i] !== 0xff) return null;
      var marker = bytes[i + 1];
      if (marker === 0xff) { ++i; continue; }
      if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 &&
          marker !== 0xcc)
        return [(bytes[i + 7] << 8) | bytes[i + 8], (bytes[i + 5] << 8) | bytes[i + 6]];
      i += 2 + ((bytes[i + 2] << 8) | bytes[i + 3]);
    }
    return null;
  }

  // The browser decodes a scene's JPEG photo beside the page (reduced as far as it still covers
  // the screen, in eighths as the players' decoder reduces it) and hands it to the runtime,
  // which then makes the scene ready from it. A photo stored sideways, and every other picture,
  // the runtime decodes itself. Resolves once done, either way.
  function decodeInBrowser(rt, scene) {
    if (typeof createImageBitmap !== 'function') return Promise.resolve();
    var offset = rt._gf_piece(SCENE_PICTURE, scene, 0);
    var size = rt._gf_piece(SCENE_PICTURE, scene, 1);
    if (offset < 0 || rt._gf_scene_orientation(scene) !== 1) return Promise.resolve();
    var bytes = new Uint8Array(size);
    if (copyShow(offset, bytes, 0, size) !== size) return Promise.resolve();
    var full = jpegSize(bytes);
    if (!full) return Promise.resolve();
    var boxW = rt._gf_frame_width(), boxH = rt._gf_frame_height();
    var fit = Math.min(boxW / full[0], boxH / full[1]);
    var eighths = 8;
    while (eighths > 1 && Math.ceil(full[0] * (eighths - 1) / 8) >= Math.ceil(full[0] * fit) &&
           Math.ceil(full[1] * (eighths - 1) / 8) >= Math.ceil(full[1] * fit))
      --eighths;
    var w = Math.ceil(full[0] * eighths / 8), h = Math.ceil(full[1] * eighths / 8);
    var options = { colorSpaceConversion: 'none', premultiplyAlpha: 'none' };
    if (eighths < 8) {
      options.resizeWidth = w;
      options.resizeHeight = h;
      options.resizeQuality = 'high';
    }
    return createImageBitmap(new Blob([bytes], { type: 'image/jpeg' }), options)
      .then(function (bitmap) {
        if (bitmap.width !== w || bitmap.height !== h) return;
        var surface = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(w, h)
          : Object.assign(document.createElement('canvas'), { width: w, height: h });
        var drawing = surface.getContext('2d');
        drawing.drawImage(bitmap, 0, 0);
        bitmap.close();
        var pixels = drawing.getImageData(0, 0, w, h).data;
        var at = rt._malloc(pixels.length);
        if (!at) return;
        rt.HEAPU8.set(pixels, at);
        rt._gf_give_picture(scene, at, w, h);
        rt._free(at);
      }).catch(function () {});
  }

  // What the page measures of itself, for tests and benchmarks: the scene on screen, when the
  // first scene came (ms from the page's opening), and the frames drawn during transitions with
  // the time between them.
  var stats = window.glimmerfoldStats = {
    scene: -1,
    firstSceneMs: -1,
    transitionFrames: 0,
    transitionMs: 0,
    longestTransitionFrameMs: 0,
  };

  function play(rt) {
    var size = screenSize();
    var seed = new Uint32Array(1);
    crypto.getRandomValues(seed);
    if (!rt._gf_start(size[0], size[1], clock.now(), seed[0])) return say(text(rt, 0));
    takeInput(rt);
    keepAwake(true);
    // The next scene is made ready between frames while no transition runs, so each transition
    // keeps the screen's pace.
    var making = false;
    function makeNext() {
      making = false;
      if (!paused && rt._gf_make_asked() < 0) say(text(rt, 0));
    }
    var lastFrame = -1;
    function frame() {
      // The moment this frame is drawn (a callback's own time stamp may lie before work that
      // ran between frames).
      var now = performance.now();
      if (lastFrame >= 0 && !paused && rt._gf_in_transition()) {
        stats.transitionFrames += 1;
        stats.transitionMs += now - lastFrame;
        stats.longestTransitionFrameMs = Math.max(stats.longestTransitionFrameMs, now - lastFrame);
      }
      lastFrame = now;
      var size = screenSize();
      if (size[0] !== rt._gf_frame_width() || size[1] !== rt._gf_frame_height()) {
        if (!rt._gf_resize(size[0], size[1])) return say(text(rt, 0));
        paint(rt);
      }
      if (!paused) {
        var changed = rt._gf_advance(clock.now());
        if (changed < 0) return say(text(rt, 0));
        if (changed > 0) paint(rt);
        stats.scene = rt._gf_current_scene();
        if (stats.firstSceneMs < 0 && stats.scene >= 0) stats.firstSceneMs = now;
        var reports = text(rt, 6);
        if (reports) console.warn(reports);
        if (rt._gf_over()) return say(reports || 'No picture of this show can be shown.');
        var asked = rt._gf_scene_asked();
        if (!making && asked >= 0 && !rt._gf_in_transition() &&
            pieceHere(rt, SCENE_PICTURE, asked)) {
          making = true;
          decodeInBrowser(rt, asked).then(function () { setTimeout(makeNext, 0); });
        }
      }
      requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
  }

  // The runtime's WebAssembly, inflated from the page.
  function runtimeBinary() {
    var text = atob(element('gf-runtime').textContent);
    var packed = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) packed[i] = text.charCodeAt(i);
    var inflated = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(inflated).arrayBuffer();
  }

  function start() {
    runtimeBinary().then(function (binary) {
      return glimmerfoldRuntime({
        wasmBinary: new Uint8Array(binary),
        readPageData: function (offset, heap, at, n) { return copyShow(offset, heap, at, n); },
        playSound: playSound,
        stopSound: stopSound,
        soundPlaying: soundPlaying,
        takeSoundFailure: takeSoundFailure,
      });
    }).then(function (rt) {
      var name = decodeURIComponent(location.pathname.split('/').pop() || 'show.html');
      var length = rt.lengthBytesUTF8(name) + 1;
      var at = rt._malloc(length);
      rt.stringToUTF8(name, at, length);
      // The project and the fonts come first in the page; while it still loads, a part they
      // need may not be there yet: asked again shortly.
      var opened = false;
      whenReady(function () {
        opened = rt._gf_open(show.size, at);
        return opened || document.readyState !== 'loading';
      }, function () {
        rt._free(at);
        if (!opened) return say(text(rt, 0));
        if (frameAt) {
          whenReady(function () { return document.readyState !== 'loading'; }, function () {
            try {
              drawFrameAt(rt, Number(frameAt[1]));
            } catch (e) {
              say(e.message);
              frameDone.reject(e.message);
            }
          });
          return;
        }
        whenReady(function () {
          return pieceHere(rt, SPLASH, 0) && pieceHere(rt, BACKGROUND, 0);
        }, function () { play(rt); });
      });
    }).catch(function (e) {
      var why = e && e.message ? e.message : String(e);
      say(why);
      if (frameDone) frameDone.reject(why);
    });
  }

  // At once, while the browser still reads the show's data after this script.
  start();
})();
