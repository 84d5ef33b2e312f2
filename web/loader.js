// Starts Drive Time in the page: downloads the program and its data (compiling the program as it
// arrives) while it checks for WebGL 2 on the game's canvas and takes the origin's Web Lock (one
// copy of the game per origin, as one per data directory on the desktop); once both allow it,
// reads the saved data from IndexedDB, shows the download's progress and runs drivetime.js.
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

  // The check asks the game's own canvas for the context the game draws with: a canvas has one
  // context, so the game's GL set-up later gets this one back instead of making a second (with a
  // just-started browser, the first context also waits for the GPU process). The attributes are
  // what the game's GL context asks for (no alpha, a depth buffer, no stencil, no multisampling).
  var contextAttributes = { alpha: false, depth: true, stencil: false, antialias: false };
  function hasWebGL2() {
    try {
      var gl = window.WebGL2RenderingContext && canvas.getContext('webgl2', contextAttributes);
      if (!gl) return false;
      // The program enables no WebGL extensions by itself (each is a round trip to the GPU process
      // at start-up): half-float render targets are the one the renderer can ask for.
      gl.getExtension('EXT_color_buffer_float');
      return true;
    } catch (e) {
      return false;
    }
  }

  // The drawing size the game gives its canvas (its CSS size times the device-pixel ratio, as
  // SDL works it out), set before the check makes the context: the context is made at that size
  // instead of being made at the default size and reallocated when the game starts
  // (library_drivetime.js).
  function sizeCanvas() {
    var rect = canvas.getBoundingClientRect();
    var ratio = Math.fround(window.devicePixelRatio || 1);
    var width = Math.trunc(rect.width * ratio);
    var height = Math.trunc(rect.height * ratio);
    if (width > 0 && height > 0) {
      canvas.width = width;
      canvas.height = height;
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

  // The saved data, read from IndexedDB while the program downloads and compiles; library_drivetime.js
  // puts it in the data directory before main runs. The database is opened as soon as the WebGL 2
  // check has passed, while the lock's answer is still on its way (opening is most of the read's
  // time), and read only once the lock is held, so no other tab writes it meanwhile; without the
  // lock the connection is closed unread. The layout is emscripten's IDBFS one (a database named
  // after the directory, at IDBFS's version, one store of entries keyed by path): the library
  // checks it against the IDBFS it was built with and reads the data itself when they differ, or
  // when this read fails (null).
  var savedData = { name: '/data', version: 21, store: 'FILE_DATA' };
  function openSavedData() {
    return new Promise(function (resolve) {
      var open;
      try {
        open = indexedDB.open(savedData.name, savedData.version);
      } catch (e) {
        resolve(null);
        return;
      }
      open.onupgradeneeded = function () {
        var db = open.result;
        var store = db.objectStoreNames.contains(savedData.store)
          ? open.transaction.objectStore(savedData.store) : db.createObjectStore(savedData.store);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      open.onerror = function (e) {
        e.preventDefault();
        resolve(null);
      };
      open.onsuccess = function () { resolve(open.result); };
    });
  }

  function readSavedData(opened) {
    return opened.then(function (db) {
      if (!db) return null;
      return new Promise(function (resolve) {
        try {
          var tx = db.transaction([savedData.store], 'readonly');
          var keys = tx.objectStore(savedData.store).getAllKeys();
          var values = tx.objectStore(savedData.store).getAll();
          tx.oncomplete = function () {
            mark('saved data read');
            resolve({ name: savedData.name, version: savedData.version, store: savedData.store, db: db,
                      keys: keys.result, values: values.result });
          };
          tx.onabort = function () {
            db.close();
            resolve(null);
          };
        } catch (e) {
          db.close();
          resolve(null);
        }
      });
    });
  }

  // The download's progress: the program (when its size is known) and the data together.
  var progress = { wasm: [0, 0], data: [0, 0] };
  function showProgress() {
    var total = progress.wasm[1] + progress.data[1];
    if (total > 0) setProgress((progress.wasm[0] + progress.data[0]) / total, 'Loading…');
  }

  // The program, fetched at the page's start, beside drivetime.js rather than after it; compiled
  // from the stream as it arrives (compiled only: nothing of it runs before start()).
  function compileProgram() {
    return fetch('drivetime.wasm', { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw { download: 'HTTP ' + response.status };
      var size = Number(response.headers.get('Content-Length'));
      // Counted on a copy of the stream (the compile keeps the response itself, which the browser
      // may cache compiled code for); a compressed transfer's length is not the program's, and a
      // page the service worker serves has it at once.
      if (size > 0 && !response.headers.get('Content-Encoding') && response.body &&
          !(navigator.serviceWorker && navigator.serviceWorker.controller)) {
        progress.wasm = [0, size];
        var reader = response.clone().body.getReader();
        var pump = function () {
          return reader.read().then(function (chunk) {
            if (chunk.done) return undefined;
            progress.wasm[0] += chunk.value.length;
            showProgress();
            return pump();
          });
        };
        pump().catch(function () {});
      }
      if (WebAssembly.compileStreaming && /^application\/wasm\b/.test(response.headers.get('Content-Type') || '')) {
        return WebAssembly.compileStreaming(response);
      }
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    });
  }

  // The data file, fetched at the page's start and counted as it comes in; drivetime.js takes it
  // from here (getPreloadedPackage) instead of asking for it once it runs.
  function fetchData() {
    return fetch('drivetime.data', { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw { download: 'HTTP ' + response.status };
      var size = Number(response.headers.get('Content-Length'));
      if (!(size > 0) || response.headers.get('Content-Encoding') || !response.body) return response.arrayBuffer();
      progress.data = [0, size];
      var chunks = [];
      var reader = response.body.getReader();
      var pump = function () {
        return reader.read().then(function (chunk) {
          if (chunk.done) return undefined;
          chunks.push(chunk.value);
          progress.data[0] += chunk.value.length;
          showProgress();
          return pump();
        });
      };
      return pump().then(function () {
        var bytes = new Uint8Array(progress.data[0]);
        var at = 0;
        chunks.forEach(function (c) {
          bytes.set(c, at);
          at += c.length;
        });
        return bytes.buffer;
      });
    });
  }

  // Everything the game downloads starts at once, before the WebGL 2 check and the lock are known
  // (a browser without WebGL 2 is rare, and a second tab is served from the cache): the game itself
  // starts only in start(). drivetime.js is fetched as a preload, which runs nothing.
  var downloads = (function () {
    var preload = document.createElement('link');
    preload.rel = 'preload';
    preload.as = 'script';
    preload.href = 'drivetime.js';
    document.head.appendChild(preload);
    var d = { program: compileProgram(), data: fetchData() };
    // A failed download is shown when the game would start, not before the check's own message.
    d.program.catch(function () {});
    d.data.catch(function () {});
    return d;
  })();
  mark('downloads started');

  var downloadFailed = 'Drive Time could not be downloaded. Check the connection and reload.';
  function start(savedDataOpened) {
    var savedDataRead = readSavedData(savedDataOpened);
    var program = downloads.program;
    var Module = {
      canvas: canvas,
      arguments: argumentsFromQuery(),
      preRun: [function () {
        mark('program and data ready');
        Module.drivetimeMountStorage('/data');
      }],
      drivetimeSavedData: savedDataRead,
      instantiateWasm: function (imports, receive) {
        program.then(function (module) {
          mark('program compiled');
          return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
        }).catch(function (e) {
          // fetch fails with a TypeError (no network, or a connection dropped on the way).
          showMessage(e && (e.download || e instanceof TypeError) ? downloadFailed
            : 'Drive Time could not start (' + e + '). Reload the page to try again.');
        });
        return {};
      },
      print: function (text) { console.log(text); },
      printErr: function (text) {
        mark(text);
        // The game's own figure, counted from the page's start as the desktop's is from the
        // program's (docs/performance.md).
        var first = /First frame drawn (\d+) ms after start/.exec(text);
        if (first && window.drivetimeFirstFrameAt === undefined) {
          window.drivetimeFirstFrameAt = Number(first[1]);
          // The offline copy is made once the game is up, not while it downloads and starts.
          setTimeout(registerServiceWorker, 4000);
        } else if (/First frame of (?!SplashScreen)/.test(text)) {
          registerServiceWorker();
        }
        console.warn(text);
      },
      monitorRunDependencies: function (left) {
        if (left === 0) {
          mark('nothing more to wait for');
          setProgress(1, 'Starting…');
        }
      },
      onRuntimeInitialized: function () {
        mark('saved data in place');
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
    downloads.data.then(function (data) {
      mark('data downloaded');
      Module.getPreloadedPackage = function () {
        var bytes = data;
        data = null;  // handed over once: the file system keeps its own copy
        return bytes;
      };
      var script = document.createElement('script');
      script.src = 'drivetime.js';
      mark('program requested');
      script.onerror = function () { showMessage(downloadFailed); };
      document.body.appendChild(script);
    }, function (e) {
      showMessage(e && (e.download || e instanceof TypeError) ? downloadFailed
        : 'Drive Time could not start (' + e + '). Reload the page to try again.');
    });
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
    var savedDataOpened;
    navigator.locks.request('drivetime-data', { ifAvailable: true }, function (lock) {
      if (!webgl2) {
        showMessage(noWebGL2);
        return undefined;
      }
      if (!lock) {
        savedDataOpened.then(function (db) { if (db) db.close(); });
        window.drivetimeLockState = 'taken';
        showMessage('Drive Time is already open in another tab or window of this browser. Close it there to play here.');
        return undefined;
      }
      window.drivetimeLockState = 'held';
      mark('lock taken');
      landscape();
      start(savedDataOpened);
      // Held for as long as the page lives.
      return new Promise(function () {});
    });
    sizeCanvas();
    webgl2 = hasWebGL2();
    mark('WebGL 2 checked');
    // Opened only where the game can run: a browser without WebGL 2 gets no database.
    if (webgl2) savedDataOpened = openSavedData();
  } else if (sizeCanvas(), !hasWebGL2()) {
    showMessage(noWebGL2);
  } else {
    window.drivetimeLockState = 'unsupported';
    landscape();
    start(openSavedData());
  }
})();
