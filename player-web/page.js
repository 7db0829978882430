// The page around the show: it hands the runtime the show's bytes, sizes the canvas to the
// screen's pixels, paces the frames by the page's clock and puts each changed part of the frame
// on the canvas. Opened as PAGE#frame-at=MS it draws the frame at MS ms of the show and holds it;
// window.glimmerfoldFrame then gives that frame as a PNG data address.
(function () {
  'use strict';
  var show = JSON.parse(document.getElementById('gf-show').textContent);
  var canvas = document.getElementById('show');
  var message = document.getElementById('message');
  var frameAt = /(?:^#|&)frame-at=(\d+)/.exec(location.hash);
  var frameDone = null;
  if (frameAt) {
    window.glimmerfoldFrame = new Promise(function (resolve, reject) {
      frameDone = { resolve: resolve, reject: reject };
    });
  }

  // The show's bytes lie in data elements as base64 text, `show.chunk` bytes each; a part is
  // decoded when the runtime asks for it, and the last few parts are kept.
  var parts = new Map();
  function part(k) {
    var bytes = parts.get(k);
    if (bytes) {
      parts.delete(k);
      parts.set(k, bytes);
      return bytes;
    }
    var element = document.getElementById('gf-data-' + k);
    if (!element) throw new Error('part ' + k + ' of the show is missing');
    var text = atob(element.textContent);
    bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    parts.set(k, bytes);
    if (parts.size > 24) parts.delete(parts.keys().next().value);
    return bytes;
  }
  function readPageData(offset, heap, at, n) {
    var done = 0;
    while (done < n) {
      var where = offset + done;
      var k = Math.floor(where / show.chunk);
      var bytes = part(k);
      var from = where - k * show.chunk;
      var count = Math.min(n - done, bytes.length - from);
      if (count <= 0) return -1;
      heap.set(bytes.subarray(from, from + count), at + done);
      done += count;
    }
    return done;
  }

  function say(text) {
    message.textContent = text || '';
    message.hidden = !text;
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

  function play(rt) {
    var size = screenSize();
    var seed = new Uint32Array(1);
    crypto.getRandomValues(seed);
    if (!rt._gf_start(size[0], size[1], clock.now(), seed[0])) throw new Error(text(rt, 0));
    // The next scene is made ready between frames while no transition runs, so each transition
    // keeps the screen's pace.
    var making = false;
    function makeNext() {
      making = false;
      if (rt._gf_make_asked() < 0) say(text(rt, 0));
    }
    function frame() {
      var size = screenSize();
      if (size[0] !== rt._gf_frame_width() || size[1] !== rt._gf_frame_height()) {
        if (!rt._gf_resize(size[0], size[1])) return say(text(rt, 0));
        paint(rt);
      }
      var changed = rt._gf_advance(clock.now());
      if (changed < 0) return say(text(rt, 0));
      if (changed > 0) paint(rt);
      var reports = text(rt, 6);
      if (reports) console.warn(reports);
      if (rt._gf_over()) return say(reports || 'No picture of this show can be shown.');
      if (!making && rt._gf_scene_asked() && !rt._gf_in_transition()) {
        making = true;
        setTimeout(makeNext, 0);
      }
      requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
  }

  // The runtime's WebAssembly, inflated from the page.
  function runtimeBinary() {
    var text = atob(document.getElementById('gf-runtime').textContent);
    var packed = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) packed[i] = text.charCodeAt(i);
    var inflated = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(inflated).arrayBuffer();
  }

  function start() {
    runtimeBinary().then(function (binary) {
      return glimmerfoldRuntime({ readPageData: readPageData, wasmBinary: new Uint8Array(binary) });
    }).then(function (rt) {
      var name = decodeURIComponent(location.pathname.split('/').pop() || 'show.html');
      var length = rt.lengthBytesUTF8(name) + 1;
      var at = rt._malloc(length);
      rt.stringToUTF8(name, at, length);
      var opened = rt._gf_open(show.size, at);
      rt._free(at);
      if (!opened) throw new Error(text(rt, 0));
      if (frameAt) drawFrameAt(rt, Number(frameAt[1]));
      else play(rt);
    }).catch(function (e) {
      var why = e && e.message ? e.message : String(e);
      say(why);
      if (frameDone) frameDone.reject(why);
    });
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
