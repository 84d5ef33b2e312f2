// Starts Drive Time in the page: checks for WebGL 2, takes the origin's Web Lock (one copy of the
// game per origin, as one per data directory on the desktop), shows the download's progress,
// mounts the saved data from IndexedDB and then runs drivetime.js.
(function () {
  'use strict';
  // When each step of the start happened, from the page's start (ms): what the start-up figures of
  // docs/performance.md are made of. Kept short: the first lines of the log only.
  var timeline = window.drivetimeTimeline = [];
  function mark(what) {
    if (timeline.length < 200) timeline.push([Math.round(performance.now()), what]);
  }
  mark('loader started');
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var bar = document.getElementById('bar');
  var statusText = document.getElementById('status');
  var canvas = document.getElementById('canvas');

  function showMessage(text) {
    loading.hidden = true;
    document.getElementById('message-text').textContent = text;
    document.getElementById('message').hidden = false;
  }

  function setProgress(fraction, text) {
    var percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
    if (text) statusText.textContent = text;
  }

  function hasWebGL2() {
    try {
      var probe = document.createElement('canvas');
      return !!(window.WebGL2RenderingContext && probe.getContext('webgl2'));
    } catch (e) {
      return false;
    }
  }

  // Options a link may pass (tests and demos): only these, and only as the game's own options.
  function argumentsFromQuery() {
    var args = ['--assets', '/assets', '--data-dir', '/data'];
    var query = new URLSearchParams(window.location.search);
    if (query.has('autoplay')) args.push('--autoplay');
    var numeric = { 'autoplay-level': 1, 'autoplay-car': 1, 'seed': 1, 'frames': 1 };
    Object.keys(numeric).forEach(function (name) {
      var value = query.get(name);
      if (value !== null && /^[0-9]{1,9}$/.test(value)) args.push('--' + name, value);
    });
    var scene = query.get('scene');
    if (scene !== null && /^[A-Za-z]{1,40}$/.test(scene)) args.push('--scene', scene);
    return args;
  }

  function start() {
    var Module = {
      canvas: canvas,
      arguments: argumentsFromQuery(),
      preRun: [function () {
        mark('program and data ready');
        Module.drivetimeMountStorage('/data');
      }],
      print: function (text) { console.log(text); },
      printErr: function (text) {
        mark(text);
        if (window.drivetimeFirstFrameAt === undefined && /First frame drawn/.test(text)) {
          window.drivetimeFirstFrameAt = null;
          // The frame is on screen once the frame's callback has returned: counted from the page's
          // start (for docs/performance.md).
          setTimeout(function () {
            window.drivetimeFirstFrameAt = performance.now();
            mark('first frame on screen');
          }, 0);
          // The offline copy is made once the game is up, not while it downloads and starts.
          setTimeout(registerServiceWorker, 4000);
        } else if (/First frame of (?!SplashScreen)/.test(text)) {
          registerServiceWorker();
        }
        console.warn(text);
      },
      setStatus: function (text) {
        // emscripten reports "Downloading data... (loaded/total)" while the data file comes in.
        var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
        if (m) setProgress(parseFloat(m[1]) / Math.max(1, parseFloat(m[2])), 'Loading…');
        else if (text) statusText.textContent = text.replace(/\.\.\.$/, '…');
      },
      monitorRunDependencies: function (left) {
        if (left === 0) {
          mark('nothing more to wait for');
          setProgress(1, 'Starting…');
        }
      },
      onRuntimeInitialized: function () {
        mark('saved data read');
        loading.hidden = true;
        canvas.focus();
      },
      onAbort: function (what) {
        showMessage('Drive Time stopped with an error (' + what + '). Reload the page to try again.');
      },
      drivetimeLock: window.drivetimeLockState,
    };
    window.Module = Module;
    canvas.addEventListener('webglcontextlost', function (e) {
      e.preventDefault();
      showMessage('The graphics were lost. Reload the page to go on driving.');
    });
    var script = document.createElement('script');
    script.src = 'drivetime.js';
    mark('program requested');
    script.onerror = function () { showMessage('Drive Time could not be downloaded. Check the connection and reload.'); };
    document.body.appendChild(script);
  }

  var registered = false;
  function registerServiceWorker() {
    if (registered || !('serviceWorker' in navigator) || !window.isSecureContext) return;
    registered = true;
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('No offline start: ' + e); });
  }

  function portraitHint() {
    var rotate = document.getElementById('rotate');
    var update = function () { rotate.hidden = !(window.innerHeight > window.innerWidth); };
    window.addEventListener('resize', update);
    update();
  }

  var noWebGL2 = 'Drive Time needs WebGL 2, which this browser does not offer or has turned off. ' +
                 'Try an up-to-date browser, with hardware acceleration on.';
  function landscape() {
    // Landscape where the browser allows it (an installed app); a hint otherwise.
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
    portraitHint();
  }

  if (navigator.locks && navigator.locks.request) {
    // The lock is asked for first: the browser grants it while the WebGL 2 check below runs.
    var webgl2;
    navigator.locks.request('drivetime-data', { ifAvailable: true }, function (lock) {
      if (!webgl2) {
        showMessage(noWebGL2);
        return undefined;
      }
      if (!lock) {
        window.drivetimeLockState = 'taken';
        showMessage('Drive Time is already open in another tab or window of this browser. Close it there to play here.');
        return undefined;
      }
      window.drivetimeLockState = 'held';
      mark('lock taken');
      landscape();
      start();
      // Held for as long as the page lives.
      return new Promise(function () {});
    });
    webgl2 = hasWebGL2();
    mark('WebGL 2 checked');
  } else if (!hasWebGL2()) {
    showMessage(noWebGL2);
  } else {
    window.drivetimeLockState = 'unsupported';
    landscape();
    start();
  }
})();
