// The page's side of the browser build, run before the game starts (emcc --pre-js): the saves'
// persistent storage, audio on the first touch, the Back gesture as pause, the pixel ratio kept
// within a frame-time budget, and a few hooks the page's tests read (hsFrames, hsQuery).

var Module = typeof Module !== 'undefined' ? Module : {};

// --- The command line: ?scene=NAME opens a scene directly, as --scene does ----------------------
(function () {
  if (typeof location === 'undefined') return;
  var query = new URLSearchParams(location.search);
  var args = [];
  if (query.get('scene')) args.push('--scene', query.get('scene'));
  if (args.length) Module.arguments = (Module.arguments || []).concat(args);
})();

// --- Saves: the data folder lives in IndexedDB -------------------------------------------------
// The prefs store's file and the log are in the game's default data folder (its HOME is
// /home/web_user). It is read back from IndexedDB before main runs, and written back after
// every save (engine/runtime/browser.h). A store that IndexedDB cannot give back starts fresh,
// as a missing file does; a damaged file is the store's to move aside, as on a desktop.
var HS_DATA_FOLDER = '/home/web_user/.local/share/hordesmash';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdirTree(HS_DATA_FOLDER);
  FS.mount(IDBFS, {}, HS_DATA_FOLDER);
  addRunDependency('hs-storage');
  FS.syncfs(true, function (err) {
    if (err) console.warn('hordesmash: the saved data could not be read back; starting fresh: ' + (err.message || err.errno || err));
    removeRunDependency('hs-storage');
  });
});

(function () {
  var syncing = false;
  var again = false;
  Module.hsSyncStorage = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('hordesmash: the saves could not be stored in the browser: ' + (err.message || err.errno || err));
      Module.hsSyncs = (Module.hsSyncs || 0) + 1;
      if (again) {
        again = false;
        Module.hsSyncStorage();
      }
    });
  };
})();

// --- The tests' hooks ------------------------------------------------------------------------
// hsFrames counts the frames drawn; hsFirstFrameMs is when the first one was, from the page's start.
Module.hsFrames = 0;
Module.hsQuery = function (expression) {
  if (!Module.hsEngine) return '';
  var bytes = lengthBytesUTF8(expression) + 1;
  var text = _malloc(bytes);
  stringToUTF8(expression, text, bytes);
  var result = Module._hs_query(Module.hsEngine, text);
  _free(text);
  var value = UTF8ToString(result);
  _free(result);
  return value;
};

// --- Pixel ratio within a frame budget ---------------------------------------------------------
// The canvas starts at the device's pixel ratio. When frames take longer than the budget for a
// while, the ratio comes down a step (never below 1) and SDL resizes the canvas to it. Never
// under a finger, though: the game counts touches in the canvas's pixels, so a resize would move
// every finger on the screen at once (a pinch would read as a drag); the step waits until the
// fingers are off.
(function () {
  var kBudgetMs = 1000 / 45;
  var kWindow = 90;  // frames averaged before a step
  var kStep = 0.25;
  var device = (typeof window !== 'undefined' && window.devicePixelRatio) || 1;
  var ratio = device;
  if (typeof window !== 'undefined') {
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get: function () { return ratio; }
    });
  }
  Module.hsPixelRatio = function () { return ratio; };
  var fingers = 0;
  if (typeof document !== 'undefined') {
    ['touchstart', 'touchend', 'touchcancel'].forEach(function (type) {
      document.addEventListener(type, function (event) { fingers = event.touches.length; },
                                { capture: true, passive: true });
    });
  }
  var last = 0;
  var sum = 0;
  var count = 0;
  Module.postMainLoop = function () {
    var now = performance.now();
    Module.hsFrames++;
    if (Module.hsFrames === 1) Module.hsFirstFrameMs = now;
    // A hidden page's frames are slow because the browser holds them back; they do not count.
    if (last && document.visibilityState === 'visible') {
      sum += now - last;
      count++;
    }
    last = now;
    if (count < kWindow || fingers > 0) return;
    var mean = sum / count;
    sum = 0;
    count = 0;
    if (mean > kBudgetMs && ratio > 1) {
      ratio = Math.max(1, ratio - kStep);
      console.log('hordesmash: frames take ' + mean.toFixed(1) + ' ms; pixel ratio ' + ratio);
      window.dispatchEvent(new Event('resize'));
    }
  };
})();

// --- Audio starts on the first touch ---------------------------------------------------------
// Browsers keep a page's audio suspended until the player touches it; a touch's end (not its
// start) is what counts as the player's gesture.
(function () {
  function resume() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resume, { capture: true, passive: true });
  });
})();

// --- Tilt: the device's motion, where the browser gives it -----------------------------------
// Readings go to the game as an accelerometer's (engine/runtime/browser.h), with the screen's
// turn whenever it changes. Some browsers (iOS) give motion only after the player allows it, and
// ask only from within a touch: the page asks at the end of each touch until the player has
// answered (a refusal leaves the tilt scheme steering straight). Elsewhere there is nothing to ask.
(function () {
  if (typeof window === 'undefined' || !('DeviceMotionEvent' in window)) return;
  var lastAngle = -1;
  window.addEventListener('devicemotion', function (event) {
    var g = event.accelerationIncludingGravity;
    if (!g || g.x === null || !Module._hs_device_motion || !Module.hsEngine) return;
    var angle = screen.orientation ? screen.orientation.angle : (window.orientation || 0);
    angle = ((angle % 360) + 360) % 360;
    Module._hs_device_motion(g.x, g.y, g.z, angle === lastAngle ? -1 : angle);
    lastAngle = angle;
  });
  if (typeof DeviceMotionEvent.requestPermission !== 'function') return;
  var asking = false;
  function ask() {
    if (asking) return;
    asking = true;
    var answer;
    try {
      answer = Promise.resolve(DeviceMotionEvent.requestPermission());
    } catch (error) {
      answer = Promise.reject(error);
    }
    answer.then(function (state) {
      document.removeEventListener('touchend', ask, true);
      console.log('hordesmash: motion ' + state + ' by the player');
    }, function (error) {
      // Not taken as the player's gesture, or no answer yet: the next touch asks again.
      console.log('hordesmash: motion not given yet: ' + ((error && error.message) || error));
    }).then(function () { asking = false; });
  }
  document.addEventListener('touchend', ask, true);
})();

// --- The Back gesture pauses -----------------------------------------------------------------
// A phone's Back (and the browser's back button) leaves the page's one history entry; it is
// put back and handed to the game as Escape, which is Back there (pause in a level, close a
// panel in the menus).
(function () {
  if (typeof history === 'undefined' || !history.pushState) return;
  function key(type) {
    window.dispatchEvent(new KeyboardEvent(type, {
      key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true, cancelable: true
    }));
  }
  Module.hsBack = function () {
    key('keydown');
    setTimeout(function () { key('keyup'); }, 50);
  };
  window.addEventListener('load', function () { history.pushState({ hordesmash: true }, ''); });
  window.addEventListener('popstate', function () {
    history.pushState({ hordesmash: true }, '');
    Module.hsBack();
  });
})();
